// A DLL planted beside a program under a system DLL's name: loading it
// leaves QM_PLANTED_<name> in the process's environment.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) SetEnvironmentVariableW(L"QM_PLANTED_" QM_PLANTED_NAME, L"1");
  return TRUE;
}
