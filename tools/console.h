// Standard output and error on a console.
#pragma once

namespace tools {

// Windows: when standard output or error is a console, what the tool
// writes there reaches it through WriteConsoleW, converted from the ANSI
// code page, so "ü" shows as "ü" whatever the console's code page; a pipe
// or a file still gets the code page's bytes. Elsewhere it does nothing.
// Call first thing in main.
void UseConsoleText();

}  // namespace tools
