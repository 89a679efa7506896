#include "fsys/win32/wide_names.h"

#include <windows.h>

#include <cstdint>

namespace fsys::win32 {
namespace {

void PutUtf8(uint32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsHigh(wchar_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(wchar_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::wstring FromCodePage(const std::string& text) {
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string ToCodePage(const std::wstring& text) {
  if (text.empty()) return {};
  // Best fit would show "l" for "ł", a letter the name does not hold.
  const DWORD flags = GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int len = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(CP_ACP, flags, text.data(), len, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(n, '\0');
  WideCharToMultiByte(CP_ACP, flags, text.data(), len, out.data(), n, nullptr, nullptr);
  return out;
}

std::string CoreName(const wchar_t* name) {
  const std::wstring wide(name);
  if (wide.empty()) return {};
  if (wide[0] != static_cast<wchar_t>(kWideMark)) {
    // Only a conversion that gives the name back exactly will do: best fit
    // and "?" would open another file, or none.
    const int len = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), len, nullptr, 0, nullptr, nullptr);
    if (n > 0) {
      std::string narrow(n, '\0');
      WideCharToMultiByte(CP_ACP, 0, wide.data(), len, narrow.data(), n, nullptr, nullptr);
      if (FromCodePage(narrow) == wide) return narrow;
    }
  }
  std::string out(1, kWideMark);
  for (size_t i = 0; i < wide.size();) PutUtf8(NextCodePoint(wide, i), out);
  return out;
}

uint32_t NextCodePoint(const std::wstring& text, size_t& i) {
  const wchar_t u = text[i++];
  if (IsHigh(u) && i < text.size() && IsLow(text[i]))
    return 0x10000 + ((uint32_t(u) - 0xD800) << 10) + (uint32_t(text[i++]) - 0xDC00);
  return u;
}

bool DecodeWide(const std::string& name, std::wstring& out) {
  out.clear();
  if (name.empty() || name[0] != kWideMark) return false;
  const auto* s = reinterpret_cast<const unsigned char*>(name.data());
  const size_t n = name.size();
  for (size_t i = 1; i < n;) {
    const unsigned char b = s[i];
    const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + extra >= n) return false;
    uint32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      c = (c << 6) | (s[i + k] & 0x3F);
    }
    i += 1 + extra;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<wchar_t>(0xD800 + (c >> 10));
      out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<wchar_t>(c);
    }
  }
  return true;
}

std::wstring WidePath(const std::string& path) {
  const auto cut = path.find_last_of("\\/");
  const size_t start = cut == std::string::npos ? 0 : cut + 1;
  std::wstring name;
  if (!DecodeWide(path.substr(start), name)) return FromCodePage(path);
  return FromCodePage(path.substr(0, start)) + name;
}

}  // namespace fsys::win32
