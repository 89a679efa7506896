/*
 * Shows the folder picker through the Picker interface, opened at a start folder. BrowseForFolder
 * copies the start path into a fixed block whose address travels in bi.lParam. Once the picker is
 * up, BrowseCallback hands that address back as a selection message. It finds the picker through
 * the thread-local g_current, which Current sets for the call and restores afterwards, so nested
 * pickers each reach their own.
 */
#include "fsys/picker.h"

#include <vector>

namespace fsys {
namespace {

// The picker of the call in progress, for BrowseCallback. Pickers nest
// when the other "..." button is clicked while one is open.
thread_local Picker* g_current = nullptr;

class Current {
 public:
  explicit Current(Picker& p) : saved_(g_current) { g_current = &p; }
  ~Current() { g_current = saved_; }

 private:
  Picker* saved_;
};

}  // namespace

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

int32_t BrowseCallback(Hwnd hwnd, uint32_t msg, intptr_t, intptr_t data) {
  // The wParam of -1 is nonzero, so the block is read as a path.
  if (msg == kBffmInitialized && g_current != nullptr) g_current->SendMessageA(hwnd, kBffmSetSelectionA, -1, data);
  return 0;
}

std::string BrowseForFolder(const std::string& startFolder, const std::string& prompt, Picker& picker) {
  Current current(picker);
  std::string start = startFolder;
  // Only one separator is dropped: "C:\data\" becomes "C:\data".
  if (!start.empty() && start.back() == picker.Separator()) start.pop_back();
  const std::string title = prompt.empty() ? "Please, Select a folder." : prompt;

  BrowseInfo bi;
  bi.lpszTitle = title.c_str();
  bi.lpfn = ProcAddress(&BrowseCallback);

  // The callback reads this block while SHBrowseForFolderA runs, so it is freed only after the
  // picker has closed.
  void* block = picker.LocalAlloc(kLmemFixed, start.size() + 1);
  if (block == nullptr) return {};
  picker.RtlMoveMemory(block, start.c_str(), start.size() + 1);
  bi.lParam = reinterpret_cast<intptr_t>(block);

  std::string result;
  if (void* item = picker.SHBrowseForFolderA(bi)) {
    // One byte beyond PathBufferSize, zero-filled, keeps the result NUL-terminated.
    std::vector<char> buffer(picker.PathBufferSize() + 1, '\0');
    if (picker.SHGetPathFromIDListA(item, buffer.data())) result = buffer.data();
    picker.CoTaskMemFree(item);
  }
  picker.LocalFree(block);
  return result;
}

}  // namespace fsys
