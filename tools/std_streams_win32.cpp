// Windows: no SIGPIPE; a console is told from a device such as NUL, which
// the C library also takes for a terminal.
#include <windows.h>

#include "tools/std_streams.h"

namespace tools {

int PrepareStandardStreams() { return 0; }

bool OutputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

}  // namespace tools
