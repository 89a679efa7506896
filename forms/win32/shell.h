// Win32 backend: the call sequences behind the folder picker and the
// window icons, over one small interface of the calls they make, so that
// tests can record them.
// Implements: the interface, the system's own calls and the two sequences.
// Leaves out: COM, which the runtime sets up.
#pragma once

#include "forms/win32/win32.h"

#include <shlobj.h>

#include <optional>
#include <string>

namespace forms::win32 {

class ShellApi {
 public:
  virtual ~ShellApi() = default;
  // The picker.
  virtual HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) = 0;
  virtual PIDLIST_ABSOLUTE SHBrowseForFolderW(BROWSEINFOW* info) = 0;
  virtual BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE item, LPWSTR path) = 0;
  virtual void CoTaskMemFree(LPVOID item) = 0;
  virtual HLOCAL LocalFree(HLOCAL block) = 0;
  // The picker's callback and the icons.
  virtual LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
  // The icons.
  virtual HWND GetWindow(HWND hwnd, UINT cmd) = 0;
  virtual int GetSystemMetrics(int index) = 0;
  virtual HANDLE LoadImageA(HINSTANCE module, LPCSTR name, UINT type, int cx, int cy, UINT flags) = 0;
};

// The system's own calls.
ShellApi& SystemShellApi();

// The last hop of Runtime::PickFolder (runtime.cpp), over `api`'s
// SHBrowseForFolderW. Fills the picker record, hands it the start folder
// in a LocalAlloc block, shows it, takes the confirmed item's path, and
// frees the item and the block on every path. Nothing on cancel or for an
// item without a file-system path. The W calls, so that the title, the
// start folder and the path keep every letter; texts in the core's form.
std::optional<std::string> ShowFolderPicker(const std::string& title, const std::string& startFolder, ShellApi& api);

// The picker's callback: on BFFM_INITIALIZED it selects the folder whose
// path the block in `data` holds, through the calls of the picker that
// handed it that block. Always 0.
int CALLBACK BrowseCallback(HWND hwnd, UINT msg, LPARAM lParam, LPARAM data);

// Cancels every picker that is open, as when the main window closes.
void CloseFolderPickers();

// Gives `window`, and with `alsoOwner` the last window of its owner chain,
// the large and then the small icon of the group `iconName` in `module`,
// each loaded shared at the system's size for it.
void SetWindowIcons(HWND window, const std::string& iconName, bool alsoOwner, HINSTANCE module, ShellApi& api);

}  // namespace forms::win32
