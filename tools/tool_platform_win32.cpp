// Windows: console control events, the wide command line, and the rule
// by which a backslash before a quote keeps that quote.
#include "tools/tool_platform.h"

#include <windows.h>
#include <shellapi.h>

#include <csignal>

#include "fsys/win32/wide_names.h"

namespace tools {

const char* StopStatusHelp() {
  return "  130  Ctrl+C stopped the run\n"
         "  149  Ctrl+Break stopped the run\n"
         "  143  closing the console, logging off or shutting down stopped the run\n"
         "      After a stop the master file is cut back to its length before the\n"
         "      article it was on.\n";
}

std::string StopCause(int sig) {
  if (sig == SIGINT) return "Ctrl+C";
  if (sig == SIGBREAK) return "Ctrl+Break";
  return "the console's close, a logoff or a shutdown";
}

// The C library's argv comes through the code page, which turns a
// fullwidth hyphen into "-" (an option) and a fullwidth quote into '"',
// which then splits the argument. The wide command line, split by the
// same rules, keeps every letter; each argument takes the core's form.
std::vector<std::string> Arguments(int argc, char** argv) {
  int n = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  args.reserve(n);
  for (int i = 0; i < n; ++i) args.push_back(fsys::win32::CoreText(wide[i]));
  LocalFree(wide);
  return args;
}

// cmd "C:\In\" C:\Out\ gives one argument, C:\In" C:\Out\ : the quote
// after a backslash is kept, and the backslash goes.
std::string QuoteHint(const std::string& arg) {
  const auto at = arg.find("\" ");
  if (at == std::string::npos) return {};
  const std::string folder = arg.substr(0, at);
  return "note: in '" + arg +
         "' a backslash just before a closing quote kept that quote, so the arguments after it ran together; "
         "write the folder without its last backslash (\"" + folder + "\") or with it doubled (\"" + folder +
         "\\\\\")";
}

}  // namespace tools
