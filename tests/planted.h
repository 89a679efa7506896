// Helpers of the planted-DLL tests: the DLLs of planted_dll.cpp lie
// beside the test program.
#pragma once

#include <windows.h>

#include <string>

namespace qmtest {

inline std::wstring FolderOf(HMODULE m) {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(m, path, MAX_PATH);
  const std::wstring p(path, n);
  return p.substr(0, p.find_last_of(L'\\') + 1);
}

inline bool IsPlanted(const std::wstring& name) {
  return GetFileAttributesW((FolderOf(nullptr) + name + L".dll").c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline bool PlantedRan(const std::wstring& name) {
  return GetEnvironmentVariableW((L"QM_PLANTED_" + name).c_str(), nullptr, 0) != 0;
}

inline bool InSystemFolder(HMODULE m) {
  wchar_t dir[MAX_PATH];
  const UINT n = GetSystemDirectoryW(dir, MAX_PATH);
  return _wcsicmp(FolderOf(m).c_str(), (std::wstring(dir, n) + L"\\").c_str()) == 0;
}

}  // namespace qmtest
