// Qt Widgets backend: the display check of the program's start.
// Implements: an X display is opened and closed again through XCB, as Qt's
// xcb platform would open it; a Wayland display counts when its
// compositor takes a connection. Leaves out: the platforms QT_QPA_PLATFORM
// names other than xcb, which Qt judges itself.
#include "forms/qt/qt_display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "forms/texts.h"

namespace forms::qt {

namespace {

std::string_view Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Whether a compositor listens where libwayland would look for it: the
// socket WAYLAND_DISPLAY names, under XDG_RUNTIME_DIR unless absolute.
bool WaylandAnswers(std::string_view name) {
  std::string path(name);
  if (path.front() != '/') path = std::string(Env("XDG_RUNTIME_DIR")) + "/" + path;
  sockaddr_un addr{};
  if (path.size() >= sizeof addr.sun_path) return false;
  addr.sun_family = AF_UNIX;
  path.copy(addr.sun_path, path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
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
  const std::string_view wayland = Env("WAYLAND_DISPLAY");
  if (platform.empty() && !wayland.empty() && WaylandAnswers(wayland)) return true;

  const std::string_view display = Env("DISPLAY");
  if (display.empty()) {
    if (!platform.empty())
      problem = texts::kNoXDisplaySet;
    else if (!wayland.empty())
      problem = texts::WaylandDoesNotAnswer(std::string(wayland));
    else
      problem = texts::kNoDisplaySet;
    return false;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const bool ok = xcb_connection_has_error(c) == 0;
  xcb_disconnect(c);
  if (!ok) problem = texts::CannotOpenDisplay(std::string(display));
  return ok;
}

}  // namespace forms::qt
