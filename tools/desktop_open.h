// Hands a file to the desktop's program for it: xdg-open on Linux, the
// shell's "open" verb on Windows. The backend is picked in CMake.
#pragma once

#include <string>

namespace tools {

// True when the desktop took the file; otherwise `reason` says why not.
bool OpenWithDesktop(const std::string& path, std::string& reason);

}  // namespace tools
