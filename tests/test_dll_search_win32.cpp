// DLLs planted beside the program under the names of system DLLs that are
// no KnownDLLs never run: the start-up limits every search by name to the
// system folder. Wine is told to prefer a DLL found on the search path over
// its own, as Windows would; test_dll_search_control_win32.cpp shows that
// it then loads them where nothing limits the search.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "forms/win32/dlls.h"
#include "planted.h"

namespace {

TEST(DllSearch, PlantedDllsNeverRun) {
  for (const wchar_t* name : {L"msimg32", L"oleacc"}) {
    ASSERT_TRUE(qmtest::IsPlanted(name)) << "the planted DLL is missing";
    // A plain search by name, as the shell and COM make.
    HMODULE m = LoadLibraryW((std::wstring(name) + L".dll").c_str());
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(qmtest::PlantedRan(name));
    EXPECT_TRUE(qmtest::InSystemFolder(m));
    FreeLibrary(m);
  }
  // What the window loads when a screen reader first asks.
  EXPECT_NE(forms::win32::SystemOleacc(), nullptr);
  EXPECT_FALSE(qmtest::PlantedRan(L"oleacc"));
}

}  // namespace
