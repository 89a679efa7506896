// Qt Widgets backend: the artwork built into the program (res/, embedded
// under ":/quillmoss/").
// Implements: the pictures of the picture boxes, the hand cursor, and icon
// groups as QIcons whose engine draws each size from the artwork. Leaves
// out: the Windows resources (.bmp, .cur, .ico), which the Win32 backend
// loads.
#pragma once

#include <string>

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace forms::qt {

// The picture <name> at `side` pixels square: ":/quillmoss/<name>.png" at
// 24 pixels, "<name>-36.png" and "<name>-48.png" at 36 and 48; a size
// between them from the next larger art scaled down. Null when it is
// missing.
QPixmap Picture(const std::string& name, int side = 24);

// The hand of the link label, hot spot 12,9; the style's pointing hand
// when the picture is missing.
QCursor HandCursor();

// The icon group as the embedded pictures ":/quillmoss/<group>-<size>.png",
// offered at the style's large and small icon sizes; each size in device
// pixels comes from the picture of that size, or from a larger one scaled
// down. Null when the group is missing. One icon per group for the life of
// the program.
QIcon GroupIcon(const std::string& group);

}  // namespace forms::qt
