// Windows: the signal that a console control event stands for, as
// forms/stop_win32.cpp raises it.
#pragma once

namespace forms {

// SIGINT for Ctrl+C, SIGBREAK for Ctrl+Break, SIGTERM for the console
// closed, logoff and shutdown.
int ConsoleEventSignal(unsigned long event);

}  // namespace forms
