// Windows listing: implements fsys::Lister with FindFirstFileW,
// FindNextFileW and FindClose, over paths and names in the core's form of
// wide_names.h, so every folder and article keeps its real name.
#include <windows.h>

#include <cstring>
#include <vector>

#include "fsys/lister.h"
#include "fsys/win32/wide_names.h"

namespace fsys {
namespace {

using win32::CoreText;
using win32::FromCodePage;

void Copy(const WIN32_FIND_DATAW& w, FindData& data) {
  data.attributes = w.dwFileAttributes;
  // The name and its NUL; the old tail stays, as the A record keeps it.
  const std::string name = CoreText(w.cFileName);
  static_assert(sizeof data.name >= 3 * (MAX_PATH - 1) + 3, "a wide-form name fits");
  memcpy(data.name, name.c_str(), name.size() + 1);
}

// A sort key byte by byte: 0xFF, the one byte the keys below start with,
// is followed by 1 for the code page's own 0xFF and by 2 and the code point
// (three bytes) for a letter the code page lacks. So names within the code
// page keep their order, and other letters follow all of its letters.
void PutKeyBytes(const std::string& bytes, std::string& key) {
  for (const char c : bytes) {
    key += c;
    if (static_cast<unsigned char>(c) == 0xFF) key += '\x01';
  }
}

std::string FoldCodePage(const std::string& s) {
  // Through UTF-16, so that a trail byte of a double-byte character is
  // never taken for a letter.
  if (s.empty()) return s;
  const int n = MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  if (n <= 0) return s;
  std::vector<wchar_t> w(n);
  MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  CharLowerBuffW(w.data(), n);
  const int m = WideCharToMultiByte(CP_ACP, 0, w.data(), n, nullptr, 0, nullptr, nullptr);
  if (m <= 0) return s;
  std::string out(m, '\0');
  WideCharToMultiByte(CP_ACP, 0, w.data(), n, out.data(), m, nullptr, nullptr);
  return out;
}

std::string FoldWide(std::wstring w) {
  if (!w.empty()) CharLowerBuffW(w.data(), static_cast<DWORD>(w.size()));
  std::string key;
  for (size_t i = 0; i < w.size();) {
    const size_t at = i;
    const uint32_t c = win32::NextCodePoint(w, i);
    const std::wstring letter = w.substr(at, i - at);
    const std::string bytes = win32::ToCodePage(letter);
    if (!bytes.empty() && FromCodePage(bytes) == letter) {
      PutKeyBytes(bytes, key);
      continue;
    }
    key += '\xFF';
    key += '\x02';
    key += static_cast<char>(c >> 16);
    key += static_cast<char>((c >> 8) & 0xFF);
    key += static_cast<char>(c & 0xFF);
  }
  return key;
}

class WinLister final : public Lister {
 public:
  Handle FindFirst(const std::string& pattern, FindData& data) override {
    WIN32_FIND_DATAW w;
    HANDLE h = FindFirstFileW(win32::WideText(pattern).c_str(), &w);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    Copy(w, data);
    return h;
  }
  bool FindNext(Handle handle, FindData& data) override {
    WIN32_FIND_DATAW w;
    if (!FindNextFileW(static_cast<HANDLE>(handle), &w)) return false;
    Copy(w, data);
    return true;
  }
  void FindClose(Handle handle) override { ::FindClose(static_cast<HANDLE>(handle)); }
  char Separator() const override { return '\\'; }
  // The ordinary path rules drop trailing dots and spaces from a name;
  // "." and ".." name folders.
  std::string OpenedName(const std::string& typed) const override {
    if (typed == "." || typed == "..") return typed;
    const auto end = typed.find_last_not_of(". ");
    return end == std::string::npos ? std::string() : typed.substr(0, end + 1);
  }
  bool NamesMayEndInSpaces() const override { return false; }
  std::string FoldCase(const std::string& s) const override {
    if (win32::HasWide(s)) return FoldWide(win32::WideText(s));
    std::string key;
    PutKeyBytes(FoldCodePage(s), key);
    return key;
  }
};

}  // namespace

Lister& SystemLister() {
  static WinLister lister;
  return lister;
}

}  // namespace fsys
