// Qt Widgets backend: the folder picker on QFileDialog and the window
// icons from the embedded artwork.
#pragma once

#include <optional>
#include <string>

#include <QIcon>

namespace forms::qt {

// The confirmed folder, or nothing on cancel, for a path that is not
// local, or for one longer than the platform's longest path.
std::optional<std::string> PickFolderWithDialog(const std::string& title, const std::string& startFolder);

// The icon group as the embedded pictures ":/quillmoss/<group>-<size>.png",
// at the style's large and small icon sizes; null when the group is
// missing. One icon per group for the life of the program.
QIcon GroupIcon(const std::string& group);

}  // namespace forms::qt
