// Both Windows programs: before anything else runs, DLLs loaded from then
// on (by the shell's folder picker, COM, our own oleacc) come from the
// system folder only, never from the program's folder or the current one,
// where a planted DLL would run inside the program.
#include <windows.h>

namespace {

struct LimitDllSearch {
  LimitDllSearch() {
    // Resolved at run time: Windows 7 has it only with its loader update.
    using Fn = BOOL(WINAPI*)(DWORD);
    const auto set = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (set && set(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
    SetDllDirectoryW(L"");  // at least not the current folder
  }
};

// Runs before every other static constructor of the program.
const LimitDllSearch limitDllSearch __attribute__((init_priority(101)));

}  // namespace
