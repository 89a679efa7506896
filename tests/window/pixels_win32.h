// Win32 tests: what a window shows on the screen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace qmtest {

// The client area's pixels of `h` as the screen shows them, row by row,
// 0x00RRGGBB.
std::vector<uint32_t> ClientPixels(HWND h);

}  // namespace qmtest
