// Windows: no SIGPIPE; a console is told from a device such as NUL, which
// the C library also takes for a terminal, and its text goes out as UTF-16.
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "tools/console_win32.h"
#include "tools/std_streams.h"

namespace tools {
namespace {
bool consoleOutput = false;
}  // namespace

// Whether standard output is a console is asked before the console's text
// is relayed, which puts a pipe in its place.
int PrepareStandardStreams() {
  DWORD mode = 0;
  consoleOutput = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
  UseConsoleText();
  return 0;
}

bool OutputIsTerminal() { return consoleOutput; }

// Through the C library, which keeps text mode. It calls a pipe whose
// reader has gone EINVAL.
int WriteOutput(const char* data, size_t size) {
  errno = 0;
  if (std::fwrite(data, 1, size, stdout) == size && std::fflush(stdout) == 0) return 0;
  const int err = errno;
  const DWORD last = GetLastError();
  if (err == EINVAL && (last == ERROR_NO_DATA || last == ERROR_BROKEN_PIPE)) return EPIPE;
  return err ? err : EIO;
}

}  // namespace tools
