// The user32 calls that give a window its icons, as one small interface.
#pragma once

#include <cstdint>

namespace forms {

using Hwnd = void*;

constexpr uint32_t kGwOwner = 4;
constexpr int kSmCxIcon = 11;
constexpr int kSmCyIcon = 12;
constexpr int kSmCxSmIcon = 49;
constexpr int kSmCySmIcon = 50;
constexpr uint32_t kImageIcon = 1;
constexpr uint32_t kLrShared = 0x8000;
constexpr uint32_t kWmSetIcon = 0x0080;
constexpr intptr_t kIconSmall = 0;
constexpr intptr_t kIconBig = 1;

class IconApi {
 public:
  virtual ~IconApi() = default;
  virtual Hwnd GetWindow(Hwnd hwnd, uint32_t cmd) = 0;
  virtual int GetSystemMetrics(int index) = 0;
  // The program's own module, whose resources hold the icon groups.
  virtual void* ModuleHandle() = 0;
  virtual void* LoadImageA(void* module, const char* name, uint32_t type, int cx, int cy, uint32_t flags) = 0;
  virtual intptr_t SendMessageA(Hwnd hwnd, uint32_t msg, intptr_t wParam, intptr_t lParam) = 0;
};

}  // namespace forms
