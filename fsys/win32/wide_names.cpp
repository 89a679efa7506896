#include "fsys/win32/wide_names.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>

namespace fsys::win32 {
namespace {

void PutUtf8(uint32_t c, std::string& out) {
  if (c == static_cast<unsigned char>(kWideMark) || c == static_cast<unsigned char>(kWideEnd)) {
    // In two bytes, so that a marked run never holds a mark's own byte.
    out += '\xC0';
    out += static_cast<char>(0x80 | c);
  } else if (c < 0x80) {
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

namespace {

// A letter's bytes in the code page when they give it back exactly and
// can never be taken for a mark or, inside a double-byte letter, for a
// separator; nothing otherwise (best fit and "?" would name another file).
bool LetterBytes(const wchar_t* letter, int len, std::string& out) {
  char bytes[8];
  const int n = WideCharToMultiByte(CP_ACP, 0, letter, len, bytes, sizeof bytes, nullptr, nullptr);
  if (n <= 0) return false;
  for (int k = 0; k < n; ++k) {
    const char b = bytes[k];
    if (b == kWideMark || b == kWideEnd || b == '\0' || (n > 1 && (b == '\\' || b == '/'))) return false;
  }
  wchar_t back[4];
  const int m = MultiByteToWideChar(CP_ACP, 0, bytes, n, back, 4);
  if (m != len || std::wmemcmp(back, letter, len) != 0) return false;
  out.append(bytes, n);
  return true;
}

}  // namespace

std::string CoreText(const std::wstring& text) {
  if (text.empty()) return {};
  // Most texts lie within the code page, one byte a letter: one conversion
  // each way.
  const int len = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), len, nullptr, 0, nullptr, nullptr);
  if (n == len) {
    std::string narrow(n, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), len, narrow.data(), n, nullptr, nullptr);
    if (narrow.find_first_of(std::string("\x01\x02\0", 3)) == std::string::npos && FromCodePage(narrow) == text)
      return narrow;
  }
  // Letter by letter: letters the code page cannot give back go into
  // marked runs, each run as long as such letters follow one another.
  std::string out, bytes;
  bool inRun = false;
  for (size_t i = 0; i < text.size();) {
    const size_t at = i;
    const uint32_t c = NextCodePoint(text, i);
    bytes.clear();
    if (LetterBytes(text.data() + at, static_cast<int>(i - at), bytes)) {
      if (inRun) out += kWideEnd;
      inRun = false;
      out += bytes;
    } else {
      if (!inRun) out += kWideMark;
      inRun = true;
      PutUtf8(c, out);
    }
  }
  if (inRun) out += kWideEnd;
  return out;
}

uint32_t NextCodePoint(const std::wstring& text, size_t& i) {
  const wchar_t u = text[i++];
  if (IsHigh(u) && i < text.size() && IsLow(text[i]))
    return 0x10000 + ((uint32_t(u) - 0xD800) << 10) + (uint32_t(text[i++]) - 0xDC00);
  return u;
}

namespace {

// Decodes the marked run that starts at `at` (its mark) into `out`; the
// position after its end mark, or npos when the run is malformed.
size_t DecodeRun(const std::string& text, size_t at, std::wstring& out) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = at + 1; i < n;) {
    const unsigned char b = s[i];
    if (b == static_cast<unsigned char>(kWideEnd)) return i + 1;
    const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + extra >= n) return std::string::npos;
    uint32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return std::string::npos;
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
  return std::string::npos;
}

}  // namespace

std::wstring WideText(const std::string& text) {
  std::wstring out;
  size_t plain = 0;  // start of the code page's bytes not yet converted
  for (size_t at = text.find(kWideMark); at != std::string::npos; at = text.find(kWideMark, at)) {
    std::wstring run;
    const size_t end = DecodeRun(text, at, run);
    if (end == std::string::npos) {
      ++at;  // not a run: the mark stays a byte of the code page
      continue;
    }
    out += FromCodePage(text.substr(plain, at - plain));
    out += run;
    plain = at = end;
  }
  out += FromCodePage(text.substr(plain));
  return out;
}

}  // namespace fsys::win32
