// DLLs that are not on the system's KnownDLLs list come from the system
// folder only, and only when needed, so that a DLL planted beside the
// program (in Downloads, say) never runs inside it.
#pragma once

#include <windows.h>
#include <oleacc.h>

namespace forms::win32 {

// oleacc.dll's calls that the screen-reader names use.
struct Oleacc {
  decltype(&::CreateStdAccessibleObject) createStdAccessibleObject;
  decltype(&::LresultFromObject) lresultFromObject;
};

// oleacc.dll from the system folder, loaded at the first call and kept;
// null when it cannot be had.
const Oleacc* SystemOleacc();

// A system DLL by name, from the system folder only.
HMODULE LoadSystemDll(const wchar_t* name);

}  // namespace forms::win32
