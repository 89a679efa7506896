// A folder picker that records what it was handed and answers as the test
// says.
#pragma once

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fsys/picker.h"

namespace qmtest {

// Each call that hands out a resource is counted or recorded, and each call that frees one checks
// it against that record, so a test can see leaks and double frees.
class FakePicker : public fsys::Picker {
 public:
  enum class Reply { Cancel, Path, NoFileSystemPath };
  explicit FakePicker(char sep) : sep_(sep) {}

  // What the next picker does.
  Reply reply = Reply::Cancel;
  std::string path;

  // What the last picker saw.
  fsys::BrowseInfo seen;
  std::string title;
  std::string selected;  // selected by the callback on BFFM_INITIALIZED
  int32_t callbackResult = -1;
  std::set<void*> blocks;  // allocated and not yet freed
  int items = 0;           // item lists not yet freed
  int opened = 0;
  std::function<void()> whileOpen;

  // Every block is kept in `blocks` until LocalFree, which lets SendMessageA check that a
  // selection still points at live memory.
  void* LocalAlloc(uint32_t flags, size_t size) override {
    EXPECT_EQ(flags, fsys::kLmemFixed);
    void* b = ::operator new(size);
    blocks.insert(b);
    return b;
  }
  void RtlMoveMemory(void* dest, const void* src, size_t size) override { std::memcpy(dest, src, size); }
  void* SHBrowseForFolderA(fsys::BrowseInfo& bi) override {
    ++opened;
    seen = bi;
    title = bi.lpszTitle ? bi.lpszTitle : "<null>";
    selected.clear();
    // The callback runs before `whileOpen` and the reply, as when the dialog opens; its
    // SendMessageA fills `selected`.
    callbackResult = bi.lpfn(&window_, fsys::kBffmInitialized, 0, bi.lParam);
    if (whileOpen) whileOpen();
    if (reply == Reply::Cancel) return nullptr;
    // CoTaskMemFree takes this back, so a nonzero `items` after a run means an item list was never
    // freed.
    ++items;
    return &item_;
  }
  bool SHGetPathFromIDListA(void* item, char* buffer) override {
    EXPECT_EQ(item, &item_);
    if (reply == Reply::NoFileSystemPath) return false;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
  }
  void CoTaskMemFree(void* item) override {
    EXPECT_EQ(item, &item_);
    --items;
  }
  void LocalFree(void* block) override {
    // erase returns 1 only for a live block, so a second free or a foreign pointer fails.
    EXPECT_EQ(blocks.erase(block), 1u) << "freed a block that was not allocated";
    ::operator delete(block);
  }
  intptr_t SendMessageA(fsys::Hwnd hwnd, uint32_t msg, intptr_t wParam, intptr_t lParam) override {
    EXPECT_EQ(hwnd, &window_);
    EXPECT_EQ(msg, fsys::kBffmSetSelectionA);
    EXPECT_EQ(wParam, -1);
    selected = reinterpret_cast<const char*>(lParam);
    EXPECT_TRUE(blocks.count(reinterpret_cast<void*>(lParam))) << "selection from a freed block";
    return 1;
  }
  size_t PathBufferSize() const override { return 260; }
  char Separator() const override { return sep_; }

 private:
  char sep_;
  // Only their addresses matter: they serve as the window handle and the item list.
  int window_ = 0;
  int item_ = 0;
};

}  // namespace qmtest
