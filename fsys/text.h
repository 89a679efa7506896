// Text as the core holds it, where it leaves the program other than as a
// path. On Windows a text from the window or the command line may hold
// names in the wide form of fsys/win32/wide_names.h; on Linux text is
// bytes and passes as it is.
#pragma once

#include <string>

namespace fsys {

// The separator's bytes for the master: in the ANSI code page, with the
// platform's default conversion for letters the code page lacks.
std::string SeparatorBytes(const std::string& text);

// A text for a stream that takes the code page's bytes (the tool's
// output): each letter the code page lacks as "?", which no Windows name
// holds, so the line never names another file.
std::string ReadableText(const std::string& text);

}  // namespace fsys
