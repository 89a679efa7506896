// The system calls under the Windows file code's loops, called through
// pointers so that tests can put faults beneath those loops.
#pragma once

#include <windows.h>

namespace fsys::win32 {

struct SysCalls {
  BOOL(WINAPI* readFile)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);
  BOOL(WINAPI* writeFile)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
  BOOL(WINAPI* getFileSizeEx)(HANDLE, PLARGE_INTEGER);
  BOOL(WINAPI* setFilePointerEx)(HANDLE, LARGE_INTEGER, PLARGE_INTEGER, DWORD);
  BOOL(WINAPI* setEndOfFile)(HANDLE);
};

// The calls in use; the system's own unless a test swapped them.
SysCalls& Calls();

}  // namespace fsys::win32
