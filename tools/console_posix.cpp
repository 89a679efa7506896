// A terminal takes the tool's bytes as they are.
#include "tools/console.h"

namespace tools {

void UseConsoleText() {}

}  // namespace tools
