// POSIX: SIGPIPE ignored, closed descriptors 0 to 2 taken by /dev/null.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "tools/std_streams.h"

namespace tools {

int PrepareStandardStreams() {
  std::signal(SIGPIPE, SIG_IGN);
  int stdoutError = 0;
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free number, which is this one.
    if (open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd) continue;
    if (fd == 1) stdoutError = EBADF;
  }
  return stdoutError;
}

bool OutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

int OutputWriteError() { return errno; }

}  // namespace tools
