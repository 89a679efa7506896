/*
 * Loads DLLs from the system folder only, building the full path itself when the search flag is
 * refused; SystemOleacc loads oleacc.dll once and keeps its two entry points in a static record,
 * or null if either is missing.
 */
#include "forms/win32/dlls.h"

#include <string>

namespace forms::win32 {

HMODULE LoadSystemDll(const wchar_t* name) {
  if (HMODULE m = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) return m;
  // Windows 7 without its loader update knows no search flags: name the
  // file in the system folder itself.
  if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
  wchar_t dir[MAX_PATH];
  const UINT n = GetSystemDirectoryW(dir, MAX_PATH);
  // On failure n is 0; if the buffer is too small n is the size needed, so no cut-off path is
  // built.
  if (n == 0 || n >= MAX_PATH) return nullptr;
  return LoadLibraryW((std::wstring(dir, n) + L"\\" + name).c_str());
}

const Oleacc* SystemOleacc() {
  static const Oleacc* const oleacc = []() -> const Oleacc* {
    HMODULE m = LoadSystemDll(L"oleacc.dll");
    if (!m) return nullptr;
    static Oleacc calls;
    calls.createStdAccessibleObject = reinterpret_cast<decltype(calls.createStdAccessibleObject)>(
        reinterpret_cast<void (*)()>(GetProcAddress(m, "CreateStdAccessibleObject")));
    calls.lresultFromObject = reinterpret_cast<decltype(calls.lresultFromObject)>(
        reinterpret_cast<void (*)()>(GetProcAddress(m, "LresultFromObject")));
    // A null result is kept as well, so a failed load is not retried.
    if (!calls.createStdAccessibleObject || !calls.lresultFromObject) return nullptr;
    return &calls;
  }();
  return oleacc;
}

}  // namespace forms::win32
