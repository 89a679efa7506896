// A request to end the program at once, from outside the window: SIGINT,
// SIGTERM or SIGHUP on Linux; a console control event (Ctrl+C, Ctrl+Break,
// the console closed, logoff, shutdown) on Windows; the end of the session
// for the Windows window. Whoever receives one only raises the flag; a run
// sees it at its next pump or piece, cuts the master back to its length
// before the article and ends.
#pragma once

#include <atomic>

namespace forms {

// The signal number of the request (SIGINT, SIGTERM ...), 0 while none
// has come. Process-wide, as signals are: one flag for every caller, set
// up before the program runs, so that a signal handler may store into it.
inline std::atomic<int>& StopFlag() {
  static constinit std::atomic<int> flag{0};
  return flag;
}
inline int StopSignal() { return StopFlag().load(std::memory_order_relaxed); }

// Catches the platform's requests from now on. A signal that the program
// was started with set to be ignored (nohup, a background job) stays
// ignored.
void CatchStopSignals();

// Linux: a descriptor that becomes readable when a request comes, for an
// event loop to wake on; -1 before CatchStopSignals and on Windows.
int StopWakeDescriptor();

}  // namespace forms
