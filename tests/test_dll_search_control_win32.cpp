// The control of the planted-DLL test, in a process that does not start
// as the programs do: a search by name loads the planted msimg32.dll, so
// the test that it never runs can fail; oleacc, loaded as the window
// loads it, still comes from the system folder.
#include <gtest/gtest.h>
#include <windows.h>

#include "forms/win32/dlls.h"
#include "planted.h"

TEST(DllSearchControl, OnlyTheSearchFlagKeepsThePlantedDllOut) {
  const forms::win32::Oleacc* acc = forms::win32::SystemOleacc();
  ASSERT_NE(acc, nullptr);
  EXPECT_FALSE(qmtest::PlantedRan(L"oleacc"));
  HMODULE loaded = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCWSTR>(acc->createStdAccessibleObject), &loaded));
  EXPECT_TRUE(qmtest::InSystemFolder(loaded));

  ASSERT_TRUE(qmtest::IsPlanted(L"msimg32"));
  HMODULE m = LoadLibraryW(L"msimg32.dll");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(qmtest::PlantedRan(L"msimg32"));
  EXPECT_FALSE(qmtest::InSystemFolder(m));
  FreeLibrary(m);
}
