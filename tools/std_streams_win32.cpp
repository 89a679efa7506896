// Windows: no SIGPIPE; a console is told from a device such as NUL, which
// the C library also takes for a terminal.
#include <windows.h>

#include <cerrno>

#include "tools/std_streams.h"

namespace tools {

int PrepareStandardStreams() { return 0; }

bool OutputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

// The C library calls a pipe whose reader has gone EINVAL.
int OutputWriteError() {
  const int err = errno;
  const DWORD last = GetLastError();
  if (err == EINVAL && (last == ERROR_NO_DATA || last == ERROR_BROKEN_PIPE)) return EPIPE;
  return err;
}

}  // namespace tools
