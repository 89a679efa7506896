// The folder picker behind the two "..." buttons, written once over a
// small interface shaped like the shell's calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fsys {

using Hwnd = void*;

constexpr uint32_t kBffmInitialized = 1;
constexpr uint32_t kBffmSetSelectionA = 0x400 + 102;  // WM_USER + 102
constexpr uint32_t kLmemFixed = 0;

using BrowseCallbackProc = int32_t (*)(Hwnd hwnd, uint32_t msg, intptr_t lParam, intptr_t data);

// The picker record, field for field as the shell takes it.
struct BrowseInfo {
  Hwnd hwndOwner = nullptr;
  const void* pidlRoot = nullptr;
  char* pszDisplayName = nullptr;
  const char* lpszTitle = nullptr;  // in the narrow encoding
  uint32_t ulFlags = 0;
  BrowseCallbackProc lpfn = nullptr;
  intptr_t lParam = 0;
  int iImage = 0;
};

class Picker {
 public:
  virtual ~Picker() = default;
  virtual void* LocalAlloc(uint32_t flags, size_t size) = 0;
  virtual void RtlMoveMemory(void* dest, const void* src, size_t size) = 0;
  // Shows the picker; the item of the confirmed folder, or null on cancel.
  // Calls bi.lpfn with kBffmInitialized once the picker is up.
  virtual void* SHBrowseForFolderA(BrowseInfo& bi) = 0;
  // Writes the item's path and its NUL into `buffer` of PathBufferSize()
  // bytes; false when the item has no file-system path.
  virtual bool SHGetPathFromIDListA(void* item, char* buffer) = 0;
  virtual void CoTaskMemFree(void* item) = 0;
  virtual void LocalFree(void* block) = 0;
  // kBffmSetSelectionA with wParam true selects the folder whose path the
  // block holds.
  virtual intptr_t SendMessageA(Hwnd hwnd, uint32_t msg, intptr_t wParam, intptr_t lParam) = 0;
  // The platform's longest path and its NUL.
  virtual size_t PathBufferSize() const = 0;
  // '\\' on Windows, '/' on POSIX.
  virtual char Separator() const = 0;
};

// The confirmed folder's path, or "" on cancel or for an item without a
// file-system path. One final separator of `startFolder` is dropped.
std::string BrowseForFolder(const std::string& startFolder, const std::string& prompt, Picker& picker);

// On kBffmInitialized, selects the start folder whose block `data` names.
int32_t BrowseCallback(Hwnd hwnd, uint32_t msg, intptr_t lParam, intptr_t data);

// Hands an address on unchanged.
inline BrowseCallbackProc ProcAddress(BrowseCallbackProc proc) { return proc; }

// Removes leading and trailing spaces (U+0020 only).
std::string Trim(const std::string& s);

}  // namespace fsys
