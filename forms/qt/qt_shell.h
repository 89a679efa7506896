// Qt Widgets backend: the folder picker and the icon groups.
// Implements: the picker on QFileDialog, and icon groups as QIcons made
// from the embedded artwork. Leaves out: the shell's record, block and
// callback, which have no Qt counterpart.
#pragma once

#include <optional>
#include <string>

#include <QIcon>

namespace forms::qt {

// The confirmed folder, or nothing on cancel, for a path that is not
// local, or for one longer than the platform's longest path.
std::optional<std::string> PickFolderWithDialog(const std::string& title, const std::string& startFolder);

// Cancels every picker that is open, as when the main window closes.
void CloseFolderPickers();

// The icon group as the embedded pictures ":/quillmoss/<group>-<size>.png",
// offered at the style's large and small icon sizes; each size in device
// pixels comes from the picture of that size, or from a larger one scaled
// down. Null when the group is missing. One icon per group for the life of
// the program.
QIcon GroupIcon(const std::string& group);

}  // namespace forms::qt
