// Qt Widgets backend: whether the program can reach a display before Qt
// tries, since Qt aborts without one.
#pragma once

#include <string>

namespace forms::qt {

// True when a window can be shown, or when the platform that
// QT_QPA_PLATFORM names (offscreen, say), a Wayland display or Qt's own
// -platform and -display options are Qt's to judge. Otherwise false, and
// `problem` names the display that is missing.
bool DisplayAvailable(int argc, char** argv, std::string& problem);

}  // namespace forms::qt
