// How quillmoss-run ends after a stop request (forms/stop.h): one line on
// standard error, and the status a shell gives a program that the signal
// ended, 128 + its number.
#pragma once

#include <cstdio>

#include "forms/stop.h"

namespace tools {

inline int StoppedStatus(const char* program) {
  const int sig = forms::StopSignal();
  std::fprintf(stderr, "%s: stopped by signal %d; the master file holds whole blocks only\n", program, sig);
  return 128 + sig;
}

}  // namespace tools
