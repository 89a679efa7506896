// The runtime of the backend that this build was configured with; each
// backend library defines it.
#pragma once

#include <memory>

#include "forms/forms.h"

namespace forms {

// Null when the program cannot show its window (no display); the backend
// has then said why on standard error.
std::unique_ptr<Runtime> CreatePlatformRuntime(int& argc, char** argv);

}  // namespace forms
