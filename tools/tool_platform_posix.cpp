// Linux: signals, and the arguments as the shell gave them.
#include "tools/tool_platform.h"

namespace tools {

const char* StopStatusHelp() {
  return "  128+N  SIGINT, SIGTERM or SIGHUP (signal N) stopped the run; the master\n"
         "      file is cut back to its length before the article it was on\n";
}

std::string StopCause(int sig) { return "signal " + std::to_string(sig); }

std::vector<std::string> Arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

// A POSIX shell passes quotes on only when they are escaped, on purpose.
std::string QuoteHint(const std::string&) { return {}; }

}  // namespace tools
