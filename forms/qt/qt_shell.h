// Qt Widgets backend: the folder picker (fsys::Picker on QFileDialog) and
// the window-icon calls (forms::IconApi on QWidget::setWindowIcon).
#pragma once

#include <QString>

#include "forms/icons.h"
#include "fsys/picker.h"

namespace forms::qt {

class QtPicker final : public fsys::Picker {
 public:
  void* LocalAlloc(uint32_t flags, size_t size) override;
  void RtlMoveMemory(void* dest, const void* src, size_t size) override;
  void* SHBrowseForFolderA(fsys::BrowseInfo& bi) override;
  bool SHGetPathFromIDListA(void* item, char* buffer) override;
  void CoTaskMemFree(void* item) override;
  void LocalFree(void* block) override;
  intptr_t SendMessageA(fsys::Hwnd hwnd, uint32_t msg, intptr_t wParam, intptr_t lParam) override;
  size_t PathBufferSize() const override { return 4096; }
  char Separator() const override { return '/'; }
};

// Windows have no owners here; icon groups are the embedded pictures
// ":/quillmoss/<name>-<size>.png".
class QtIcons final : public IconApi {
 public:
  Hwnd GetWindow(Hwnd hwnd, uint32_t cmd) override;
  int GetSystemMetrics(int index) override;
  void* ModuleHandle() override;
  void* LoadImageA(void* module, const char* name, uint32_t type, int cx, int cy, uint32_t flags) override;
  intptr_t SendMessageA(Hwnd hwnd, uint32_t msg, intptr_t wParam, intptr_t lParam) override;
};

}  // namespace forms::qt
