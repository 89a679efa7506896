// Windows tests: a file under a name in any script, as a phone or another
// locale leaves it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace qmtest {

// Writes `bytes` to `folder` (ASCII, or a \\?\ path) + the wide `name`.
inline void WriteWide(const std::string& folder, const std::wstring& name, const std::string& bytes) {
  const std::wstring path = std::wstring(folder.begin(), folder.end()) + name;
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr));
  CloseHandle(h);
}

}  // namespace qmtest
