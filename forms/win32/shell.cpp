// Win32 backend: the folder picker and the window icons.
// Implements: the picker (the BROWSEINFOW record field by field, the
// start-folder block of UTF-16 from LocalAlloc, the callback that selects it on
// BFFM_INITIALIZED, the frees on every path, the cancel of every open
// picker when the window closes) and the icons (the walk up the
// owner chain, GetSystemMetrics sizes, LoadImageA with LR_SHARED,
// WM_SETICON big and then small, topmost owner first).
// Leaves out: COM set-up, which the runtime does before the first picker,
// and checks of results that the program does not examine.
#include "forms/win32/shell.h"

#include <cstring>

#include "fsys/win32/wide_names.h"

namespace forms::win32 {
namespace {

class SystemCalls final : public ShellApi {
 public:
  HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) override { return ::LocalAlloc(flags, bytes); }
  PIDLIST_ABSOLUTE SHBrowseForFolderW(BROWSEINFOW* info) override { return ::SHBrowseForFolderW(info); }
  BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE item, LPWSTR path) override {
    return ::SHGetPathFromIDListW(item, path);
  }
  void CoTaskMemFree(LPVOID item) override { ::CoTaskMemFree(item); }
  HLOCAL LocalFree(HLOCAL block) override { return ::LocalFree(block); }
  LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
    return ::SendMessageA(hwnd, msg, wParam, lParam);
  }
  HWND GetWindow(HWND hwnd, UINT cmd) override { return ::GetWindow(hwnd, cmd); }
  int GetSystemMetrics(int index) override { return ::GetSystemMetrics(index); }
  HANDLE LoadImageA(HINSTANCE module, LPCSTR name, UINT type, int cx, int cy, UINT flags) override {
    return ::LoadImageA(module, name, type, cx, cy, flags);
  }
};

// A picker that is open: its calls and block, for its callback, and its
// window, once the callback has seen it, for a close of the main window.
// The window opens one picker at a time; the chain does not count on it.
struct OpenPicker {
  ShellApi* api;
  LPARAM block;
  HWND window;
  OpenPicker* outer;
};
thread_local OpenPicker* g_open = nullptr;

}  // namespace

ShellApi& SystemShellApi() {
  static SystemCalls calls;
  return calls;
}

int CALLBACK BrowseCallback(HWND hwnd, UINT msg, LPARAM, LPARAM data) {
  if (msg != BFFM_INITIALIZED) return 0;
  for (OpenPicker* p = g_open; p != nullptr; p = p->outer) {
    if (p->block != data) continue;
    p->window = hwnd;
    p->api->SendMessageA(hwnd, BFFM_SETSELECTIONW, -1, data);
    break;
  }
  return 0;
}

void CloseFolderPickers() {
  for (OpenPicker* p = g_open; p != nullptr; p = p->outer)
    if (p->window != nullptr) p->api->SendMessageA(p->window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

std::optional<std::string> ShowFolderPicker(const std::string& title, const std::string& startFolder, ShellApi& api) {
  const std::wstring wideTitle = fsys::win32::WideText(title);
  const std::wstring start = fsys::win32::WideText(startFolder);
  BROWSEINFOW info{};
  info.hwndOwner = nullptr;
  info.pidlRoot = nullptr;
  info.pszDisplayName = nullptr;
  info.lpszTitle = wideTitle.c_str();
  info.ulFlags = 0;
  info.lpfn = BrowseCallback;
  info.iImage = 0;

  const SIZE_T size = (start.size() + 1) * sizeof(wchar_t);
  HLOCAL block = api.LocalAlloc(LMEM_FIXED, size);
  if (block == nullptr) return std::nullopt;
  std::memcpy(block, start.c_str(), size);
  info.lParam = reinterpret_cast<LPARAM>(block);

  OpenPicker open{&api, info.lParam, nullptr, g_open};
  g_open = &open;
  PIDLIST_ABSOLUTE item = api.SHBrowseForFolderW(&info);
  g_open = open.outer;

  std::optional<std::string> result;
  if (item != nullptr) {
    // SHGetPathFromIDListW writes up to MAX_PATH characters.
    wchar_t path[MAX_PATH + 1] = {};
    if (api.SHGetPathFromIDListW(item, path) && path[0] != L'\0') result = fsys::win32::CoreText(path);
    api.CoTaskMemFree(item);
  }
  api.LocalFree(block);
  return result;
}

void SetWindowIcons(HWND window, const std::string& iconName, bool alsoOwner, HINSTANCE module, ShellApi& api) {
  HWND top = window;
  if (alsoOwner) {
    for (HWND cur = window; cur != nullptr;) {
      cur = api.GetWindow(cur, GW_OWNER);
      if (cur != nullptr) top = cur;
    }
  }
  struct Kind {
    int cx, cy;
    WPARAM which;
  };
  for (const Kind k : {Kind{SM_CXICON, SM_CYICON, ICON_BIG}, Kind{SM_CXSMICON, SM_CYSMICON, ICON_SMALL}}) {
    const int w = api.GetSystemMetrics(k.cx);
    const int h = api.GetSystemMetrics(k.cy);
    const auto icon = reinterpret_cast<LPARAM>(api.LoadImageA(module, iconName.c_str(), IMAGE_ICON, w, h, LR_SHARED));
    if (alsoOwner) api.SendMessageA(top, WM_SETICON, k.which, icon);
    api.SendMessageA(window, WM_SETICON, k.which, icon);
  }
}

}  // namespace forms::win32
