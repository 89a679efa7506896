// What only Windows names can do: device names that bear "*.txt".
#include <gtest/gtest.h>
#include <windows.h>

#include "file_loops.h"
#include "fsys/file_list.h"
#include "fsys/files.h"
#include "fsys/win32/syscalls.h"
#include "fsys/text.h"
#include "fsys/win32/wide_names.h"
#include "tmpdir.h"
#include "wide_file.h"

namespace {

// The bytes of an article as a run opens and reads it.
std::string ReadArticle(const std::string& path) {
  fsys::OpenArticleResult r;
  std::string reason;
  auto f = fsys::SystemFileSystem().OpenArticle(path, r, reason);
  if (!f) {
    ADD_FAILURE() << path << ": " << reason;
    return {};
  }
  char buf[64];
  size_t got = 0;
  EXPECT_TRUE(f->Read(buf, sizeof buf, got)) << path;
  f->Close();
  return std::string(buf, got);
}

TEST(FilesWin32, DeviceNamedArticleIsReadAsAFile) {
  qmtest::TempDir dir;
  const std::string path = "\\\\?\\" + dir.Path("aux.txt");
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "dev", 3, &n, nullptr));
  CloseHandle(h);

  EXPECT_EQ(ReadArticle(dir.Path("aux.txt")), "dev");
  DeleteFileA(path.c_str());
}

TEST(FilesWin32, DevicesAreNotArticles) {
  fsys::OpenArticleResult r;
  std::string reason;
  EXPECT_FALSE(fsys::SystemFileSystem().OpenArticle("\\\\.\\NUL", r, reason));
  EXPECT_EQ(r, fsys::OpenArticleResult::Failed);
}

TEST(FilesWin32, FoldCaseOfTheCodePage) {
  EXPECT_EQ(fsys::SystemLister().FoldCase("MASTER.Txt"), "master.txt");
}

}  // namespace

namespace {

// Names outside ASCII cross as bytes of the ANSI code page: listed, sorted
// and opened under the same bytes.
TEST(FilesWin32, AnsiNamesRoundTrip) {
  qmtest::TempDir dir;
  const std::string name = "caf\xE9.txt";  // "café" in the usual Western code page
  const std::string path = dir.Path(name);
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "\xE9", 1, &n, nullptr));
  CloseHandle(h);
  dir.Write("B.txt", "b");

  EXPECT_EQ(fsys::ListArticles(dir.Folder()), (std::vector<std::string>{"B.txt", name}));
  EXPECT_EQ(ReadArticle(path), "\xE9");
}

}  // namespace

namespace {

using fsys::win32::Calls;
using qmtest::loops::Script;
using qmtest::loops::Step;

// The system's texts as the file code gives them, without the line break
// and the full stop that end them; a code with no text gives its number.
// Wine words them otherwise than Windows does.
struct Reason {
  DWORD code;
  const char* wine;
  const char* windows;
};
const Reason kReasons[] = {
    {ERROR_LOCK_VIOLATION, "Lock violation",
     "The process cannot access the file because another process has locked a portion of the file"},
    {ERROR_DISK_FULL, "Disk full", "There is not enough space on the disk"},
    {ERROR_ACCESS_DENIED, "Access denied", "Access is denied"},
    {ERROR_WRITE_PROTECT, "Write protected", "The media is write protected"},
    {0x2000FFFF, "error 536936447", "error 536936447"},
};

bool UnderWine() { return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr; }

std::string ReasonFor(DWORD code) {
  for (const Reason& r : kReasons)
    if (r.code == code) return UnderWine() ? r.wine : r.windows;
  ADD_FAILURE() << "no reason written down for " << code;
  return {};
}

Script script;
int calls = 0;
DWORD readFailure = ERROR_LOCK_VIOLATION;

// The next step of the script, or the real call once it is used up; a
// short write reports success, as Wine does. `failure` is the error that
// a failing step gives.
template <class Real, class Buf>
BOOL Scripted(Real real, DWORD failure, HANDLE h, Buf buf, DWORD size, LPDWORD done, LPOVERLAPPED o) {
  ++calls;
  if (script.empty()) return real(h, buf, size, done, o);
  const Step s = script.front();
  script.pop_front();
  *done = 0;
  if (s.kind == Step::Interrupted) ADD_FAILURE() << "no Windows call is interrupted";
  if (s.kind != Step::Bytes) {
    SetLastError(failure);
    return FALSE;
  }
  if (s.bytes == 0) return TRUE;
  return real(h, buf, std::min<DWORD>(size, static_cast<DWORD>(s.bytes)), done, o);
}
BOOL WINAPI FakeRead(HANDLE h, LPVOID b, DWORD n, LPDWORD done, LPOVERLAPPED o) {
  return Scripted(ReadFile, readFailure, h, b, n, done, o);
}
BOOL WINAPI FakeWrite(HANDLE h, LPCVOID b, DWORD n, LPDWORD done, LPOVERLAPPED o) {
  return Scripted(WriteFile, ERROR_DISK_FULL, h, b, n, done, o);
}
BOOL WINAPI FailSize(HANDLE, PLARGE_INTEGER) {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}
BOOL WINAPI FailEnd(HANDLE) {
  SetLastError(ERROR_WRITE_PROTECT);
  return FALSE;
}

// The script under ReadFile and WriteFile; a read fails with a lock
// violation, a write with a full disk.
class Win32Calls {
 public:
  static constexpr bool kInterrupts = false;
  static constexpr bool kShortWriteReturns = true;

  Win32Calls() : saved_(Calls()) {
    script.clear();
    calls = 0;
    readFailure = ERROR_LOCK_VIOLATION;
    Calls().readFile = FakeRead;
    Calls().writeFile = FakeWrite;
  }
  ~Win32Calls() { Calls() = saved_; }
  Win32Calls(const Win32Calls&) = delete;
  Win32Calls& operator=(const Win32Calls&) = delete;

  void Load(const Script& s) {
    script = s;
    calls = 0;
  }
  int CallsMade() const { return calls; }
  std::string ReadFailure() const { return ReasonFor(readFailure); }
  std::string WriteFailure() const { return ReasonFor(ERROR_DISK_FULL); }

  void FailLengthAndTruncate() {
    Calls().getFileSizeEx = FailSize;
    Calls().setEndOfFile = FailEnd;
  }
  std::string LengthFailure() const { return ReasonFor(ERROR_ACCESS_DENIED); }
  std::string TruncateFailure() const { return ReasonFor(ERROR_WRITE_PROTECT); }

 private:
  fsys::win32::SysCalls saved_;
};

class FilesWin32Loops : public qmtest::loops::FileLoops<Win32Calls> {
 protected:
  void SetUp() override {
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) != LANG_ENGLISH)
      GTEST_SKIP() << "the system's reasons are written down in English";
  }
};

TEST_F(FilesWin32Loops, ReadLoop) { ReadLoop(); }
TEST_F(FilesWin32Loops, WriteThatComesUpShortOrFails) { WriteLoop(); }
TEST_F(FilesWin32Loops, LengthAndTruncateFailures) { LengthAndTruncateFailures(); }

// Each reason is the system's text without its end, whatever the error.
TEST_F(FilesWin32Loops, ReasonsAreTheSystemsTextsWithoutTheirEnd) {
  for (const Reason& r : kReasons) {
    auto f = Article("0123456789");
    ASSERT_TRUE(f);
    readFailure = r.code;
    calls_.Load({qmtest::loops::kFails});
    char buf[16];
    size_t got = 0;
    EXPECT_EQ(f->Read(buf, 10, got).reason, UnderWine() ? r.wine : r.windows) << r.code;
    f->Close();
  }
}

}  // namespace

namespace {

using qmtest::WriteWide;

// Cyrillic, Polish and an emoji beside names of the Western code page: each
// is listed under a name that opens it, in order without regard to case,
// the code page's own names first at every letter; a message shows the
// letters the code page lacks as "?".
TEST(FilesWin32, NamesOutsideTheCodePage) {
  if (GetACP() != 1252) GTEST_SKIP() << "expects the Western code page, not " << GetACP();
  qmtest::TempDir dir;
  const struct {
    std::wstring name;
    std::string text, shown;
  } files[] = {
      {L"a.txt", "a", "a.txt"},
      {L"B.txt", "b", "B.txt"},
      {L"caf\u00E9.txt", "c", "caf\xE9.txt"},
      {L"z.txt", "z", "z.txt"},
      {L"Za\u017C\u00F3\u0142\u0107.txt", "pl", "Za?\xF3??.txt"},
      {L"\u041F\u0440\u0438\u0432\u0435\u0442.txt", "ru", "??????.txt"},
      {L"\U0001F600.txt", "emoji", "?"},
  };
  for (size_t i = std::size(files); i-- > 0;) WriteWide(dir.Folder(), files[i].name, files[i].text);

  const std::vector<std::string> names = fsys::ListArticles(dir.Folder());
  ASSERT_EQ(names.size(), std::size(files));
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string path = dir.Path(names[i]);
    EXPECT_EQ(ReadArticle(path), files[i].text) << i;
    const std::string shown = fsys::ReadableText(path);
    if (files[i].shown == "?")  // one "?" or two for the surrogate pair
      EXPECT_TRUE(shown == dir.Path("?.txt") || shown == dir.Path("??.txt")) << shown;
    else
      EXPECT_EQ(shown, dir.Path(files[i].shown)) << i;
  }
  EXPECT_EQ(names[2], "caf\xE9.txt");  // names of the code page stay as they were

  // The master, found by its identity among such names.
  dir.Write("Master.txt", "m");
  fsys::FileSystem& fs = fsys::SystemFileSystem();
  EXPECT_FALSE(fs.SameFile(dir.Path(names[5]), dir.Path("Master.txt")));
  EXPECT_TRUE(fs.SameFile(dir.Path("master.TXT"), dir.Path("Master.txt")));
}

// An article deep in folders, its path past any fixed buffer, opens under
// its name in either form.
TEST(FilesWin32, ArticlesBeyondTheOrdinaryPathLength) {
  qmtest::TempDir dir;
  std::string folder = dir.Folder();
  while (folder.size() < 700) {
    folder += std::string(60, 'd') + "\\";
    const std::wstring wide = L"\\\\?\\" + std::wstring(folder.begin(), folder.end());
    ASSERT_TRUE(CreateDirectoryW(wide.c_str(), nullptr));
  }
  const std::wstring ru = L"\u041F.txt";
  WriteWide("\\\\?\\" + folder, ru, "deep");
  WriteWide("\\\\?\\" + folder, L"a.txt", "a");
  EXPECT_EQ(ReadArticle(folder + fsys::win32::CoreText(ru)), "deep");
  EXPECT_EQ(ReadArticle(folder + "a.txt"), "a");
  // The temporary folder's own removal stops at the ordinary length.
  const std::wstring deep = L"\\\\?\\" + std::wstring(folder.begin(), folder.end());
  DeleteFileW((deep + ru).c_str());
  DeleteFileW((deep + L"a.txt").c_str());
  for (std::wstring d = deep; d.size() > 4 + dir.Folder().size(); d.resize(d.find_last_of(L'\\', d.size() - 2) + 1))
    RemoveDirectoryW(d.c_str());
}

// Every text comes back from the form the core holds, whatever the code
// page: the code page's own names as its bytes, the rest in the wide form,
// names with the marks' own letters and lone surrogates among them, the
// last and first code points of each length in UTF-8, one component or a
// whole path of them.
TEST(FilesWin32, CoreTextGivesTheTextBack) {
  using namespace fsys::win32;
  const std::wstring names[] = {L"a.txt", L"caf\u00E9.txt", L"\u041F\u0440\u0438.txt", L"\U0001F600.txt",
                                L"\x01x.txt", L"\x02", L"\xD800.txt", L"\xDC00\xD83D.txt", L"\u00FF\u0178.txt",
                                L"\x7F\x80.txt", L"\u07FF\u0800.txt", L"\xFFFF.txt", L"\U00010000.txt",
                                L"\u0141\u00F3d\u017A in", L"\uFF0Dm", L"\uFF02x", L"\u6771\u4EAC"};
  for (const std::wstring& name : names) {
    const std::string core = CoreText(name);
    const bool plain = FromCodePage(core) == name && core.find_first_of("\x01\x02") == std::string::npos;
    EXPECT_EQ(HasWide(core), !plain) << core;
    EXPECT_EQ(core.find_first_of("\\/"), std::string::npos) << core;
    // What the core splits and compares stays bytes: the extension, and a
    // letter of the code page.
    if (name.size() > 4 && name.substr(name.size() - 4) == L".txt") {
      EXPECT_EQ(core.substr(core.size() - 4), ".txt");
    }
    EXPECT_EQ(WideText("C:\\In\\" + core), L"C:\\In\\" + name) << core;
    EXPECT_EQ(WideText(core + " already exists"), name + L" already exists") << core;
    const std::wstring path = L"C:\\" + name + L"\\x/" + name + L"\\";
    EXPECT_EQ(WideText(CoreText(path)), path) << core;
  }
  EXPECT_EQ(CoreText(L"C:\\In\\a.txt"), "C:\\In\\a.txt");
  // A mark's byte that begins no run stays a byte.
  EXPECT_EQ(WideText("a\x01" "b"), L"a\x01" L"b");
}

// The separator takes the code page's default conversion, and the tool's
// output a "?" for each letter the code page lacks; text within the code
// page passes unchanged.
TEST(FilesWin32, SeparatorAndOutputConversions) {
  if (GetACP() != 1252) GTEST_SKIP() << "expects the Western code page, not " << GetACP();
  using fsys::win32::CoreText;
  const std::string lodz = CoreText(L"\u0141\u00F3d\u017A");
  EXPECT_EQ(fsys::SeparatorBytes("%BREAK%"), "%BREAK%");
  EXPECT_EQ(fsys::SeparatorBytes("caf\xE9"), "caf\xE9");
  EXPECT_EQ(fsys::SeparatorBytes("<" + lodz + ">"), "<L\xF3" "dz>");
  EXPECT_EQ(fsys::ReadableText("in " + lodz + "\\x"), "in ?\xF3" "d?\\x");
}

// Sort keys: letters the code page lacks follow all of its letters, 0xFF
// among them, and order among themselves by code point, case folded.
TEST(FilesWin32, FoldCaseOrdersWideNamesAfterTheCodePage) {
  if (GetACP() != 1252) GTEST_SKIP() << "expects the Western code page, not " << GetACP();
  fsys::Lister& l = fsys::SystemLister();
  const std::string ru = "\x01\xD0\x9F\x02.txt", ruLower = "\x01\xD0\xBF\x02.txt",
                    emoji = "\x01\xF0\x9F\x98\x80\x02.txt";
  EXPECT_LT(l.FoldCase("\xFF.txt"), l.FoldCase(ru));
  EXPECT_LT(l.FoldCase("\xFFz.txt"), l.FoldCase(ru));
  EXPECT_LT(l.FoldCase(ru), l.FoldCase(emoji));
  EXPECT_EQ(l.FoldCase(ru), l.FoldCase(ruLower));
  EXPECT_EQ(l.FoldCase("\x01Z\x02.txt"), l.FoldCase("z.txt"));
}

}  // namespace
