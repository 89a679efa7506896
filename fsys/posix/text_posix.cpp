// POSIX: implements fsys/text.h. Text is bytes here, and passes as it is.
#include "fsys/text.h"

namespace fsys {

std::string SeparatorBytes(const std::string& text) { return text; }
std::string ReadableText(const std::string& text) { return text; }

}  // namespace fsys
