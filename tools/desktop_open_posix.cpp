// xdg-open, waited for: it hands the file on and returns, and a handler
// that runs in the terminal gets the terminal before the tool exits.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "tools/desktop_open.h"

extern char** environ;

namespace tools {

bool OpenWithDesktop(const std::string& path, std::string& reason) {
  // A relative path that starts with '-' must not read as an option.
  std::string program = "xdg-open", file = path.rfind('-', 0) == 0 ? "./" + path : path;
  char* argv[] = {program.data(), file.data(), nullptr};
  // The tool ignores SIGPIPE; the desktop's program gets the default back.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &pipe);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  pid_t pid;
  const int err = posix_spawnp(&pid, argv[0], nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (err != 0) {
    reason = "xdg-open: " + std::string(std::strerror(err));
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      reason = "xdg-open: " + std::string(std::strerror(errno));
      return false;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (WIFEXITED(status))
    reason = "xdg-open exited with status " + std::to_string(WEXITSTATUS(status));
  else
    reason = "xdg-open was ended by signal " + std::to_string(WTERMSIG(status));
  return false;
}

}  // namespace tools
