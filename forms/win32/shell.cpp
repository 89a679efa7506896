// The shell and user32 calls behind the folder picker and the window icons
// on Win32: SHBrowseForFolderA and its helpers, and GetWindow,
// GetSystemMetrics, LoadImageA and SendMessageA, each passed straight on.
#include "forms/win32/backend.h"

#include <objbase.h>
#include <shlobj.h>

// The picker's member of that name is meant below, not the macro.
#undef RtlMoveMemory

#include <cstring>

namespace forms::win32 {
namespace {

class Win32IconApi final : public IconApi {
 public:
  explicit Win32IconApi(HINSTANCE instance) : instance_(instance) {}
  Hwnd GetWindow(Hwnd hwnd, uint32_t cmd) override { return ::GetWindow(static_cast<HWND>(hwnd), cmd); }
  int GetSystemMetrics(int index) override { return ::GetSystemMetrics(index); }
  void* ModuleHandle() override { return instance_; }
  void* LoadImageA(void* module, const char* name, uint32_t type, int cx, int cy, uint32_t flags) override {
    return ::LoadImageA(static_cast<HINSTANCE>(module), name, type, cx, cy, flags);
  }
  intptr_t SendMessageA(Hwnd hwnd, uint32_t msg, intptr_t wParam, intptr_t lParam) override {
    return ::SendMessageA(static_cast<HWND>(hwnd), msg, static_cast<WPARAM>(wParam), lParam);
  }

 private:
  HINSTANCE instance_;
};

// The picker's callback is the core's plain function; the shell calls a
// CALLBACK one, so a small one of ours passes the call on. The record's
// lParam stays the start-folder block; the core's callback of the picker
// that is open waits here (pickers nest, one per "..." button).
thread_local fsys::BrowseCallbackProc g_proc = nullptr;

int CALLBACK BrowseTrampoline(HWND hwnd, UINT msg, LPARAM lParam, LPARAM data) {
  return g_proc ? g_proc(hwnd, msg, lParam, data) : 0;
}

class Win32Picker final : public fsys::Picker {
 public:
  // The shell's picker wants COM in this (apartment) thread.
  Win32Picker() : com_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~Win32Picker() override {
    if (com_) CoUninitialize();
  }
  void* LocalAlloc(uint32_t flags, size_t size) override { return ::LocalAlloc(flags, size); }
  void RtlMoveMemory(void* dest, const void* src, size_t size) override { std::memmove(dest, src, size); }
  void* SHBrowseForFolderA(fsys::BrowseInfo& bi) override {
    const fsys::BrowseCallbackProc saved = g_proc;
    g_proc = bi.lpfn;
    BROWSEINFOA info{};
    info.hwndOwner = static_cast<HWND>(bi.hwndOwner);
    info.pidlRoot = static_cast<PCIDLIST_ABSOLUTE>(bi.pidlRoot);
    info.pszDisplayName = bi.pszDisplayName;
    info.lpszTitle = bi.lpszTitle;
    info.ulFlags = bi.ulFlags;
    info.lpfn = BrowseTrampoline;
    info.lParam = bi.lParam;
    PIDLIST_ABSOLUTE item = ::SHBrowseForFolderA(&info);
    g_proc = saved;
    bi.iImage = info.iImage;
    return item;
  }
  bool SHGetPathFromIDListA(void* item, char* buffer) override {
    return ::SHGetPathFromIDListA(static_cast<PCIDLIST_ABSOLUTE>(item), buffer) != FALSE;
  }
  void CoTaskMemFree(void* item) override { ::CoTaskMemFree(item); }
  void LocalFree(void* block) override { ::LocalFree(block); }
  intptr_t SendMessageA(fsys::Hwnd hwnd, uint32_t msg, intptr_t wParam, intptr_t lParam) override {
    return ::SendMessageA(static_cast<HWND>(hwnd), msg, static_cast<WPARAM>(wParam), lParam);
  }
  // SHGetPathFromIDListA writes up to MAX_PATH characters.
  size_t PathBufferSize() const override { return MAX_PATH; }
  char Separator() const override { return '\\'; }

 private:
  bool com_;
};

}  // namespace

Win32Runtime::~Win32Runtime() = default;

IconApi* Win32Runtime::WindowIcons() {
  if (!icons_) icons_ = std::make_unique<Win32IconApi>(instance_);
  return icons_.get();
}

fsys::Picker* Win32Runtime::FolderPicker() {
  if (!picker_) picker_ = std::make_unique<Win32Picker>();
  return picker_.get();
}

}  // namespace forms::win32
