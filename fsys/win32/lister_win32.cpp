// Windows listing: implements fsys::Lister with FindFirstFileA,
// FindNextFileA and FindClose; names are in the ANSI code page.
#include <windows.h>

#include <cstring>
#include <vector>

#include "fsys/lister.h"

namespace fsys {
namespace {

void Copy(const WIN32_FIND_DATAA& w, FindData& data) {
  data.attributes = w.dwFileAttributes;
  static_assert(sizeof data.name == sizeof w.cFileName);
  memcpy(data.name, w.cFileName, sizeof data.name);
}

class WinLister final : public Lister {
 public:
  Handle FindFirst(const std::string& pattern, FindData& data) override {
    WIN32_FIND_DATAA w;
    memcpy(w.cFileName, data.name, sizeof w.cFileName);
    HANDLE h = FindFirstFileA(pattern.c_str(), &w);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    Copy(w, data);
    return h;
  }
  bool FindNext(Handle handle, FindData& data) override {
    WIN32_FIND_DATAA w;
    memcpy(w.cFileName, data.name, sizeof w.cFileName);
    if (!FindNextFileA(static_cast<HANDLE>(handle), &w)) return false;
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
};

}  // namespace

Lister& SystemLister() {
  static WinLister lister;
  return lister;
}

}  // namespace fsys
