// What the tool says and reads differently on each platform. The backend is
// picked in CMake.
#pragma once

#include <string>
#include <vector>

namespace tools {

// The --help lines on the statuses of a run that a stop request ended.
const char* StopStatusHelp();
// What the stop request with signal number `sig` was, for people.
std::string StopCause(int sig);

// The arguments, the program's name first, each exactly as it was given:
// on Windows from the wide command line, so that no letter is swapped for
// a look-alike of the code page.
std::vector<std::string> Arguments(int argc, char** argv);

// A note for an argument that a shell's quoting has run together with the
// next ones, or "" when there is nothing to say.
std::string QuoteHint(const std::string& arg);

}  // namespace tools
