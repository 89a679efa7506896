// Windows: implements fsys/text.h over the core's form of wide_names.h. A
// text without a marked run is already the code page's bytes.
#include <windows.h>

#include "fsys/text.h"
#include "fsys/win32/wide_names.h"

namespace fsys {

std::string SeparatorBytes(const std::string& text) {
  if (!win32::HasWide(text)) return text;
  const std::wstring wide = win32::WideText(text);
  const int len = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), len, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(n, '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), len, out.data(), n, nullptr, nullptr);
  return out;
}

std::string ReadableText(const std::string& text) {
  if (!win32::HasWide(text)) return text;
  return win32::ToCodePage(win32::WideText(text));
}

}  // namespace fsys
