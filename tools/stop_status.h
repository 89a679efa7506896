// How quillmoss-run ends after a stop request (forms/stop.h): one line on
// standard error, and the status a shell gives a program that the signal
// ended, 128 + its number.
#pragma once

#include <cstdio>

#include "forms/stop.h"
#include "tools/tool_platform.h"

namespace tools {

// What a master that another program shortened during the run may hold.
inline constexpr char kMasterChanged[] = "the master file was changed by another program; its end may hold a partial block";

inline int StoppedStatus(const char* program, bool masterChanged) {
  const int sig = forms::StopSignal();
  std::fprintf(stderr, "%s: stopped by %s; %s\n", program, StopCause(sig).c_str(),
               masterChanged ? kMasterChanged : "the master file holds whole blocks only");
  return 128 + sig;
}

}  // namespace tools
