// Stop requests on Windows, for a console program: each console control
// event raises the flag under the number of the signal that stands for it
// (Ctrl+C SIGINT, Ctrl+Break SIGBREAK, the console closed, logoff and
// shutdown SIGTERM). The window learns of the end of the session from its
// own messages instead.
#include <windows.h>

#include <csignal>

#include "forms/stop.h"
#include "forms/stop_win32.h"

namespace forms {

int ConsoleEventSignal(unsigned long event) {
  if (event == CTRL_C_EVENT) return SIGINT;
  if (event == CTRL_BREAK_EVENT) return SIGBREAK;
  return SIGTERM;
}

namespace {

BOOL WINAPI OnConsoleEvent(DWORD event) {
  const int sig = ConsoleEventSignal(event);
  StopFlag().store(sig, std::memory_order_relaxed);
  // After a close, logoff or shutdown handler returns, Windows ends the
  // process: this one waits instead, so that the run cuts the master back
  // and the program exits by itself (or Windows ends it after its
  // timeout, as it would any program).
  if (sig == SIGTERM) Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void CatchStopSignals() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

int StopWakeDescriptor() { return -1; }

}  // namespace forms
