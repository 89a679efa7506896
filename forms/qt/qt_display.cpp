// Qt Widgets backend: the display check of the program's start.
// Implements: an X display is opened and closed again through XCB, as Qt's
// xcb platform would open it. Leaves out: Wayland and the platforms
// QT_QPA_PLATFORM names other than xcb, which Qt judges itself.
#include "forms/qt/qt_display.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace forms::qt {

namespace {

std::string_view Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

bool DisplayAvailable(int argc, char** argv, std::string& problem) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-platform" || arg == "--platform" || arg == "-display" || arg == "--display") return true;
  }
  // "offscreen", "xcb:option", ...: the plugin's name comes before a colon.
  std::string_view platform = Env("QT_QPA_PLATFORM");
  platform = platform.substr(0, platform.find(':'));
  if (!platform.empty() && platform != "xcb") return true;
  if (platform.empty() && !Env("WAYLAND_DISPLAY").empty()) return true;

  const std::string_view display = Env("DISPLAY");
  if (display.empty()) {
    problem = platform.empty() ? "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"
                               : "no display: DISPLAY is not set";
    return false;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const bool ok = xcb_connection_has_error(c) == 0;
  xcb_disconnect(c);
  if (!ok) problem = "cannot open display '" + std::string(display) + "'";
  return ok;
}

}  // namespace forms::qt
