// The tool's standard streams as the platform gives them. The backend is
// picked in CMake.
#pragma once

#include <cstddef>

namespace tools {

// Readies the standard streams first thing in main: a broken pipe becomes
// a write error instead of ending the process, and a standard descriptor
// that was closed is held by the null device, so that no file of the run
// can take its number; on Windows a console's text goes out through
// WriteConsoleW. Returns the error that writing to standard output will
// meet (it was closed), or 0.
int PrepareStandardStreams();

// True when standard output is an interactive terminal (a console on
// Windows, as it was before PrepareStandardStreams), where each line
// should show as it is written.
bool OutputIsTerminal();

// Writes all of `data` to standard output. Returns 0, or the errno of the
// write that failed: EPIPE for a closed pipe in both builds. Once a stop
// has been requested a write never waits for long: one that a reader
// holds up ends with EINTR.
int WriteOutput(const char* data, size_t size);

}  // namespace tools
