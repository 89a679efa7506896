// The Win32 call sequences of the folder picker and the window icons,
// against a fake of the calls that records them in order.
#include "forms/win32/shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fsys/win32/wide_names.h"

namespace {

using Calls = std::vector<std::string>;
using forms::win32::BrowseCallback;
using forms::win32::CloseFolderPickers;
using forms::win32::SetWindowIcons;
using forms::win32::ShowFolderPicker;

// Turns a small integer into a distinct non-null window handle that is only compared and named,
// never used as a window.
HWND Fake(int n) { return reinterpret_cast<HWND>(static_cast<INT_PTR>(n)); }

// Each call appends one text line to calls, so a test compares whole sequences in order. The
// blocks and item lists the fake hands out are counted, so a test can see each one given back.
class FakeShell : public forms::win32::ShellApi {
 public:
  // Cancel returns no item, Path returns an item whose path is `path`, and NoFileSystemPath
  // returns an item that SHGetPathFromIDListW then fails on.
  enum class Reply { Cancel, Path, NoFileSystemPath };

  // What the picker does.
  Reply reply = Reply::Cancel;
  std::string path;
  // Runs while the picker is up, after its callback saw BFFM_INITIALIZED.
  std::function<void()> whileOpen;
  // Windows: owner of each, and whether the icon group loads.
  std::map<HWND, HWND> owners;
  // When false, LoadImageA returns null at both sizes.
  bool haveGroup = true;

  Calls calls;
  BROWSEINFOW seen{};
  std::string title;
  std::wstring titleWide;
  std::string blockText;        // what the block held when the picker opened
  std::wstring blockWide;       // the same, as the shell reads it
  std::string selected;         // the path that BFFM_SETSELECTIONW named
  std::vector<UINT> selectedIn;  // the message the callback handled as it selected
  std::vector<int> callbackResults;
  std::set<HLOCAL> blocks;      // allocated and not yet freed
  int items = 0;                // item lists not yet freed

  // Records the flags and size as asked, but allocates fixed memory with the real LocalAlloc, so
  // the block can be read through lParam and freed for real.
  HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) override {
    calls.push_back("LocalAlloc " + std::to_string(flags) + " " + std::to_string(bytes));
    HLOCAL b = ::LocalAlloc(LMEM_FIXED, bytes);
    blocks.insert(b);
    return b;
  }
  // Acts out an open picker: copies the record, reads the title and the wide start folder that
  // lParam points to, calls the callback with BFFM_INITIALIZED then BFFM_SELCHANGED, runs
  // whileOpen, and only then answers.
  PIDLIST_ABSOLUTE SHBrowseForFolderW(BROWSEINFOW* info) override {
    calls.push_back("SHBrowseForFolderW");
    seen = *info;
    titleWide = info->lpszTitle ? info->lpszTitle : L"<null>";
    title = Core(titleWide.c_str());
    blockWide = reinterpret_cast<const wchar_t*>(info->lParam);
    blockText = Core(blockWide.c_str());
    // The shell's order: initialized, then the selection that follows.
    for (UINT msg : {BFFM_INITIALIZED, BFFM_SELCHANGED}) {
      // Lets SendMessageA note which message the callback was handling when it selected; a send
      // from anywhere else records 0.
      handling_ = msg;
      callbackResults.push_back(info->lpfn(kPicker, msg, 0, info->lParam));
      handling_ = 0;
    }
    if (whileOpen) whileOpen();
    // A cancel hands out no item. items counts the item lists handed out and not yet passed to
    // CoTaskMemFree, so 0 at the end means each was freed once.
    if (reply == Reply::Cancel) return nullptr;
    ++items;
    return reinterpret_cast<PIDLIST_ABSOLUTE>(&item_);
  }
  // Checks that it was given the very item the picker returned, then writes the wide form of path
  // with its NUL into out.
  BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE item, LPWSTR out) override {
    calls.push_back("SHGetPathFromIDListW");
    EXPECT_EQ(item, reinterpret_cast<PCIDLIST_ABSOLUTE>(&item_));
    if (reply == Reply::NoFileSystemPath) return FALSE;
    const std::wstring wide = fsys::win32::WideText(path);
    std::memcpy(out, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    return TRUE;
  }
  void CoTaskMemFree(LPVOID item) override {
    calls.push_back("CoTaskMemFree");
    EXPECT_EQ(item, &item_);
    --items;
  }
  // erase gives 1 only for a block that is allocated and not yet freed, so a second free or a
  // foreign handle fails the test.
  HLOCAL LocalFree(HLOCAL block) override {
    calls.push_back("LocalFree");
    EXPECT_EQ(blocks.erase(block), 1u) << "freed a block that was not allocated";
    return ::LocalFree(block);
  }
  // A selection's lParam must be a live block, the start folder the code allocated. WM_COMMAND is
  // the cancel that closes a picker, and any other message is an icon send named by its lParam.
  LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == BFFM_SETSELECTIONW) {
      calls.push_back("SendMessageA " + Name(hwnd) + " BFFM_SETSELECTIONW " + std::to_string(static_cast<int>(wp)));
      EXPECT_TRUE(blocks.count(reinterpret_cast<HLOCAL>(lp))) << "selection from a block not allocated";
      selected = Core(reinterpret_cast<const wchar_t*>(lp));
      selectedIn.push_back(handling_);
      return 1;
    }
    if (msg == WM_COMMAND) {
      calls.push_back("SendMessageA " + Name(hwnd) + " WM_COMMAND " +
                      (wp == MAKEWPARAM(IDCANCEL, BN_CLICKED) ? "IDCANCEL" : std::to_string(wp)));
      return 0;
    }
    const auto icon = reinterpret_cast<HANDLE>(lp);
    calls.push_back("SendMessageA " + Name(hwnd) + " " + std::to_string(msg) + " " + std::to_string(wp) + " " +
                    (icon == kBig ? "big" : icon == kSmall ? "small" : icon == nullptr ? "null" : "?"));
    return 0;
  }
  // Answers from owners, and gives null for a window without an entry, so an owner walk ends at
  // the first window missing from the map.
  HWND GetWindow(HWND hwnd, UINT cmd) override {
    calls.push_back("GetWindow " + Name(hwnd) + " " + std::to_string(cmd));
    auto it = owners.find(hwnd);
    return it == owners.end() ? nullptr : it->second;
  }
  // Gives 32 for SM_CXICON and SM_CYICON, 11 and 12 in the expected lines, and 16 for any other
  // index, the small icon's 49 and 50 among them. LoadImageA then tells the two requests apart by
  // width.
  int GetSystemMetrics(int index) override {
    calls.push_back("GetSystemMetrics " + std::to_string(index));
    return (index == SM_CXICON || index == SM_CYICON) ? 32 : 16;
  }
  HANDLE LoadImageA(HINSTANCE module, LPCSTR name, UINT type, int cx, int cy, UINT flags) override {
    EXPECT_EQ(module, kModule);
    calls.push_back("LoadImageA " + std::string(name) + " " + std::to_string(type) + " " + std::to_string(cx) + "x" +
                    std::to_string(cy) + " " + std::to_string(flags));
    if (!haveGroup) return nullptr;
    return cx == 32 ? kBig : kSmall;
  }

  static inline const HWND kPicker = Fake(0x100);
  static inline const HWND kWindow = Fake(0x200), kA = Fake(0x300), kB = Fake(0x400);
  static inline const HINSTANCE kModule = reinterpret_cast<HINSTANCE>(Fake(0x500));
  static inline const HANDLE kBig = Fake(0x600), kSmall = Fake(0x700);

 private:
  static std::string Core(const wchar_t* text) { return fsys::win32::CoreText(text); }
  static std::string Name(HWND h) {
    return h == kPicker ? "picker" : h == kWindow ? "W" : h == kA ? "A" : h == kB ? "B" : h ? "?" : "null";
  }
  int item_ = 0;
  UINT handling_ = 0;
};

TEST(FolderPicker, RecordFieldByField) {
  FakeShell shell;
  EXPECT_EQ(ShowFolderPicker("Select Input Folder", "C:\\Work\\In", shell), std::nullopt);
  EXPECT_EQ(shell.seen.hwndOwner, nullptr);
  EXPECT_EQ(shell.seen.pidlRoot, nullptr);
  EXPECT_EQ(shell.seen.pszDisplayName, nullptr);
  EXPECT_EQ(shell.title, "Select Input Folder");
  EXPECT_EQ(shell.seen.ulFlags, 0u);
  EXPECT_EQ(shell.seen.lpfn, &BrowseCallback);
  // lParam carries the block from LocalAlloc: C:\Work\In is 10 letters, or 11 UTF-16 units with
  // its NUL, hence 22 bytes in the first recorded call.
  EXPECT_NE(shell.seen.lParam, 0);
  EXPECT_EQ(shell.seen.iImage, 0);
  // The block: the start folder and its NUL in UTF-16, fixed memory.
  EXPECT_EQ(shell.calls.front(), "LocalAlloc 0 22");
  EXPECT_EQ(shell.blockText, "C:\\Work\\In");
  // Only BFFM_INITIALIZED selects, with wParam -1 (a path), and the
  // callback always answers 0.
  EXPECT_EQ(shell.selected, "C:\\Work\\In");
  // The fake also sends BFFM_SELCHANGED, yet the selection was sent once, from inside
  // BFFM_INITIALIZED.
  EXPECT_EQ(shell.selectedIn, std::vector<UINT>{BFFM_INITIALIZED});
  EXPECT_EQ(shell.callbackResults, (std::vector<int>{0, 0}));
}

// Every reply ends with the block freed last, and any returned item is freed before it, even when
// the item has no file-system path.
TEST(FolderPicker, ResultAndFreesOnEveryPath) {
  // The calls every case opens with: C:\Start is 8 letters, 9 UTF-16 units with its NUL, so 18
  // bytes.
  const Calls opened = {"LocalAlloc 0 18", "SHBrowseForFolderW", "SendMessageA picker BFFM_SETSELECTIONW -1"};
  auto with = [&](Calls tail) {
    Calls all = opened;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  struct {
    FakeShell::Reply reply;
    const char* path;
    std::optional<std::string> result;
    Calls calls;
  } cases[] = {
      {FakeShell::Reply::Cancel, "", std::nullopt, with({"LocalFree"})},
      {FakeShell::Reply::Path, "C:\\Work\\Out", "C:\\Work\\Out",
       with({"SHGetPathFromIDListW", "CoTaskMemFree", "LocalFree"})},
      {FakeShell::Reply::Path, "D:\\", "D:\\", with({"SHGetPathFromIDListW", "CoTaskMemFree", "LocalFree"})},
      {FakeShell::Reply::NoFileSystemPath, "", std::nullopt,
       with({"SHGetPathFromIDListW", "CoTaskMemFree", "LocalFree"})},
  };
  for (const auto& c : cases) {
    FakeShell shell;
    shell.reply = c.reply;
    shell.path = c.path;
    EXPECT_EQ(ShowFolderPicker("p", "C:\\Start", shell), c.result) << c.path;
    EXPECT_EQ(shell.calls, c.calls) << c.path;
    EXPECT_TRUE(shell.blocks.empty()) << c.path;
    EXPECT_EQ(shell.items, 0) << c.path;
  }
}

// Names the code page lacks, or would swap for a look-alike, reach the
// shell and come back letter for letter.
TEST(FolderPicker, NamesOutsideTheCodePageCrossExactly) {
  using fsys::win32::CoreText;
  FakeShell shell;
  shell.reply = FakeShell::Reply::Path;
  // Cyrillic letters and a character outside the Basic Multilingual Plane, which takes two UTF-16
  // units, given in the narrow form that CoreText produces.
  shell.path = CoreText(L"C:\\q\\\u041F\u0440\u0438\u0432\u0435\u0442 \U0001F600");
  const std::string start = CoreText(L"C:\\q\\\u0141\u00F3d\u017A in");
  EXPECT_EQ(ShowFolderPicker(CoreText(L"\u6771\u4EAC"), start, shell), shell.path);
  EXPECT_EQ(shell.blockWide, L"C:\\q\\\u0141\u00F3d\u017A in");
  EXPECT_EQ(shell.titleWide, L"\u6771\u4EAC");
  EXPECT_EQ(shell.selected, start);
}

TEST(FolderPicker, CallbackSelectsOnlyInsideItsOwnPicker) {
  // Outside any picker the callback sends nothing anywhere.
  EXPECT_EQ(BrowseCallback(FakeShell::kPicker, BFFM_INITIALIZED, 0, 0), 0);

  // A picker opened while another is up (the other "..." button): each
  // callback reaches the calls of its own picker, also after the inner
  // one has closed.
  FakeShell outer, inner;
  inner.reply = FakeShell::Reply::Path;
  inner.path = "C:\\B";
  std::optional<std::string> innerResult;
  outer.whileOpen = [&] {
    innerResult = ShowFolderPicker("inner", "C:\\Inner", inner);
    // Sent after the inner picker has closed, with the outer's lParam, so this selection lands in
    // outer's calls and not in inner's.
    EXPECT_EQ(BrowseCallback(FakeShell::kPicker, BFFM_INITIALIZED, 0, outer.seen.lParam), 0);
  };
  ShowFolderPicker("outer", "C:\\Outer", outer);
  EXPECT_EQ(innerResult, "C:\\B");
  EXPECT_EQ(inner.selected, "C:\\Inner");
  // Two selections reach the outer shell: one from its own BFFM_INITIALIZED and one from the call
  // in whileOpen.
  EXPECT_EQ(std::count(outer.calls.begin(), outer.calls.end(), "SendMessageA picker BFFM_SETSELECTIONW -1"), 2);
  // The outer selection still names the outer start folder, so the inner picker's block did not
  // take its place.
  EXPECT_EQ(outer.selected, "C:\\Outer");
}

// A close of the main window cancels every picker that is open, the inner
// one and the one it was opened over, and nothing once they have closed.
TEST(FolderPicker, WindowCloseCancelsEveryOpenPicker) {
  const std::string cancel = "SendMessageA picker WM_COMMAND IDCANCEL";
  FakeShell outer, inner;
  outer.whileOpen = [&] { ShowFolderPicker("inner", "C:\\Inner", inner); };
  inner.whileOpen = [&] { CloseFolderPickers(); };
  ShowFolderPicker("outer", "C:\\Outer", outer);
  EXPECT_EQ(std::count(inner.calls.begin(), inner.calls.end(), cancel), 1);
  EXPECT_EQ(std::count(outer.calls.begin(), outer.calls.end(), cancel), 1);

  // Both pickers have returned by now, so a second close finds none open and sends nothing.
  outer.calls.clear();
  CloseFolderPickers();
  EXPECT_TRUE(outer.calls.empty());
}

// With alsoOwner, the owner chain is walked with GetWindow until it gives null. Each icon goes to
// the topmost owner and then to the window, so the middle owner A gets none, and a window without
// an owner gets each icon twice. The big icon comes before the small, each after its two metric
// calls.
TEST(WindowIcons, CallSequences) {
  struct {
    const char* what;
    bool alsoOwner;
    bool chain;
    bool haveGroup;
    Calls expect;
  } cases[] = {
      {"flag false: two messages to the window", false, true, true,
       {"GetSystemMetrics 11", "GetSystemMetrics 12", "LoadImageA AAA 1 32x32 32768", "SendMessageA W 128 1 big",
        "GetSystemMetrics 49", "GetSystemMetrics 50", "LoadImageA AAA 1 16x16 32768", "SendMessageA W 128 0 small"}},
      {"no owner: the window is its own topmost owner", true, false, true,
       {"GetWindow W 4", "GetSystemMetrics 11", "GetSystemMetrics 12", "LoadImageA AAA 1 32x32 32768",
        "SendMessageA W 128 1 big", "SendMessageA W 128 1 big", "GetSystemMetrics 49", "GetSystemMetrics 50",
        "LoadImageA AAA 1 16x16 32768", "SendMessageA W 128 0 small", "SendMessageA W 128 0 small"}},
      {"chain W, A, B: B and the window, A nothing", true, true, true,
       {"GetWindow W 4", "GetWindow A 4", "GetWindow B 4", "GetSystemMetrics 11", "GetSystemMetrics 12",
        "LoadImageA AAA 1 32x32 32768", "SendMessageA B 128 1 big", "SendMessageA W 128 1 big",
        "GetSystemMetrics 49", "GetSystemMetrics 50", "LoadImageA AAA 1 16x16 32768", "SendMessageA B 128 0 small",
        "SendMessageA W 128 0 small"}},
      {"missing group: null handles sent", false, false, false,
       {"GetSystemMetrics 11", "GetSystemMetrics 12", "LoadImageA AAA 1 32x32 32768", "SendMessageA W 128 1 null",
        "GetSystemMetrics 49", "GetSystemMetrics 50", "LoadImageA AAA 1 16x16 32768", "SendMessageA W 128 0 null"}},
  };
  for (const auto& c : cases) {
    FakeShell shell;
    // W is owned by A and A by B. B has no entry, so GetWindow on B gives null and ends the walk.
    if (c.chain) shell.owners = {{FakeShell::kWindow, FakeShell::kA}, {FakeShell::kA, FakeShell::kB}};
    shell.haveGroup = c.haveGroup;
    // kModule has to reach LoadImageA unchanged, as the fake checks there.
    SetWindowIcons(FakeShell::kWindow, "AAA", c.alsoOwner, FakeShell::kModule, shell);
    EXPECT_EQ(shell.calls, c.expect) << c.what;
  }
}

}  // namespace
