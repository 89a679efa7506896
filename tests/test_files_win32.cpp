// What only Windows names can do: device names that bear "*.txt".
#include <gtest/gtest.h>
#include <windows.h>

#include "fsys/file_list.h"
#include "fsys/files.h"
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

#include <deque>

#include "fsys/win32/syscalls.h"

namespace {

using fsys::win32::Calls;

// What the swapped calls do, one entry per call in order: at most this
// many bytes (the real call then runs with that size, and a short write
// reports success, as Wine does), or, below 0, a failure with that error
// code negated. When the script is used up the real call runs.
std::deque<long> script;
int calls = 0;

template <class Real, class Buf>
BOOL Scripted(Real real, HANDLE h, Buf buf, DWORD size, LPDWORD done, LPOVERLAPPED o) {
  ++calls;
  if (script.empty()) return real(h, buf, size, done, o);
  const long s = script.front();
  script.pop_front();
  *done = 0;
  if (s < 0) {
    SetLastError(static_cast<DWORD>(-s));
    return FALSE;
  }
  if (s == 0) return TRUE;
  return real(h, buf, std::min<DWORD>(size, static_cast<DWORD>(s)), done, o);
}
BOOL WINAPI FakeRead(HANDLE h, LPVOID b, DWORD n, LPDWORD done, LPOVERLAPPED o) {
  return Scripted(ReadFile, h, b, n, done, o);
}
BOOL WINAPI FakeWrite(HANDLE h, LPCVOID b, DWORD n, LPDWORD done, LPOVERLAPPED o) {
  return Scripted(WriteFile, h, b, n, done, o);
}
BOOL WINAPI FailSize(HANDLE, PLARGE_INTEGER) {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}
BOOL WINAPI FailEnd(HANDLE) {
  SetLastError(ERROR_WRITE_PROTECT);
  return FALSE;
}

class FilesWin32Loops : public ::testing::Test {
 protected:
  FilesWin32Loops() : saved_(Calls()) {
    script.clear();
    calls = 0;
    Calls().readFile = FakeRead;
    Calls().writeFile = FakeWrite;
  }
  ~FilesWin32Loops() override { Calls() = saved_; }

  std::unique_ptr<fsys::File> Master() {
    fsys::Status st;
    auto f = fsys::SystemFileSystem().OpenMaster(dir_.Path("m.txt"), st);
    EXPECT_TRUE(f) << st.reason;
    return f;
  }
  static std::string Reason(DWORD code) {
    // The system's text, as the file code gives it: no final full stop.
    char* text = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string out = text ? text : "";
    if (text) LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
      out.pop_back();
    return out;
  }

  qmtest::TempDir dir_;

 private:
  fsys::win32::SysCalls saved_;
};

// The read loop: short reads are read on, a read of 0 bytes is the end of
// the file (the caller compares), a failure gives the system's reason.
TEST_F(FilesWin32Loops, ReadLoop) {
  struct {
    const char* what;
    std::deque<long> script;
    bool ok;
    std::string got;
    DWORD error;
    int calls;
  } cases[] = {
      {"short reads", {3, 3, 3}, true, "0123456789", 0, 4},
      {"a read of 0 bytes", {4, 0}, true, "0123", 0, 2},
      {"a failure", {4, -static_cast<long>(ERROR_LOCK_VIOLATION)}, false, "0123", ERROR_LOCK_VIOLATION, 2},
  };
  for (const auto& c : cases) {
    dir_.Write("a.txt", "0123456789");
    fsys::OpenArticleResult r;
    std::string reason;
    auto f = fsys::SystemFileSystem().OpenArticle(dir_.Path("a.txt"), r, reason);
    ASSERT_TRUE(f) << reason;
    script = c.script;
    calls = 0;
    char buf[16] = {};
    size_t got = 99;
    const fsys::Status st = f->Read(buf, 10, got);
    EXPECT_EQ(st.ok, c.ok) << c.what;
    if (!c.ok) {
      EXPECT_EQ(st.reason, Reason(c.error)) << c.what;
    }
    EXPECT_EQ(std::string(buf, got), c.got) << c.what;
    EXPECT_EQ(calls, c.calls) << c.what;
    f->Close();
  }
}

// The write: a write that comes up short and reports success returns what
// it wrote (the caller writes the rest); a failure gives the reason.
TEST_F(FilesWin32Loops, WriteThatComesUpShortOrFails) {
  struct {
    const char* what;
    std::deque<long> script;
    bool ok;
    std::string master;
  } cases[] = {
      {"whole", {}, true, "0123456789"},
      {"short, reported as success", {4}, true, "0123"},
      {"nothing, reported as success", {0}, true, ""},
      {"a full disk", {-static_cast<long>(ERROR_DISK_FULL)}, false, ""},
  };
  for (const auto& c : cases) {
    DeleteFileA(dir_.Path("m.txt").c_str());
    auto f = Master();
    script = c.script;
    size_t written = 99;
    const fsys::Status st = f->Append("0123456789", 10, written);
    EXPECT_EQ(st.ok, c.ok) << c.what;
    if (!c.ok) {
      EXPECT_EQ(st.reason, Reason(ERROR_DISK_FULL)) << c.what;
    }
    EXPECT_EQ(written, c.master.size()) << c.what;
    EXPECT_TRUE(f->Close()) << c.what;
    EXPECT_EQ(qmtest::TempDir::ReadFile(dir_.Path("m.txt")), c.master) << c.what;
  }
}

// The length and the cut back report the system's reason.
TEST_F(FilesWin32Loops, LengthAndTruncateFailures) {
  auto f = Master();
  size_t written = 0;
  ASSERT_TRUE(f->Append("abc", 3, written));
  Calls().getFileSizeEx = FailSize;
  Calls().setEndOfFile = FailEnd;
  int64_t length = 0;
  EXPECT_EQ(f->Length(length).reason, Reason(ERROR_ACCESS_DENIED));
  EXPECT_EQ(f->Truncate(0).reason, Reason(ERROR_WRITE_PROTECT));
  EXPECT_TRUE(f->Close());
  EXPECT_EQ(qmtest::TempDir::ReadFile(dir_.Path("m.txt")), "abc");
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
    const std::string shown = fsys::ShownPath(path);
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
  EXPECT_EQ(ReadArticle(folder + fsys::win32::CoreName(ru.c_str())), "deep");
  EXPECT_EQ(ReadArticle(folder + "a.txt"), "a");
  // The temporary folder's own removal stops at the ordinary length.
  const std::wstring deep = L"\\\\?\\" + std::wstring(folder.begin(), folder.end());
  DeleteFileW((deep + ru).c_str());
  DeleteFileW((deep + L"a.txt").c_str());
  for (std::wstring d = deep; d.size() > 4 + dir.Folder().size(); d.resize(d.find_last_of(L'\\', d.size() - 2) + 1))
    RemoveDirectoryW(d.c_str());
}

// Every name comes back from the form the core holds, whatever the code
// page: the code page's own names as its bytes, the rest in the wide form,
// a name that starts with the mark's byte and a lone surrogate among them.
TEST(FilesWin32, CoreNamesGiveTheNameBack) {
  using namespace fsys::win32;
  const std::wstring names[] = {L"a.txt", L"caf\u00E9.txt", L"\u041F\u0440\u0438.txt", L"\U0001F600.txt",
                                L"\x01x.txt", L"\xD800.txt", L"\xDC00\xD83D.txt", L"\u00FF\u0178.txt"};
  for (const std::wstring& name : names) {
    const std::string core = CoreName(name.c_str());
    EXPECT_EQ(WidePath("C:\\In\\" + core), L"C:\\In\\" + name) << core;
    const bool plain = FromCodePage(core) == name && core[0] != kWideMark;
    EXPECT_EQ(core[0] == kWideMark, !plain) << core;
  }
  EXPECT_EQ(CoreName(L"a.txt"), "a.txt");
}

// Sort keys: letters the code page lacks follow all of its letters, 0xFF
// among them, and order among themselves by code point, case folded.
TEST(FilesWin32, FoldCaseOrdersWideNamesAfterTheCodePage) {
  if (GetACP() != 1252) GTEST_SKIP() << "expects the Western code page, not " << GetACP();
  fsys::Lister& l = fsys::SystemLister();
  const std::string ru = "\x01\xD0\x9F.txt", ruLower = "\x01\xD0\xBF.txt", emoji = "\x01\xF0\x9F\x98\x80.txt";
  EXPECT_LT(l.FoldCase("\xFF.txt"), l.FoldCase(ru));
  EXPECT_LT(l.FoldCase("\xFFz.txt"), l.FoldCase(ru));
  EXPECT_LT(l.FoldCase(ru), l.FoldCase(emoji));
  EXPECT_EQ(l.FoldCase(ru), l.FoldCase(ruLower));
  EXPECT_EQ(l.FoldCase("\x01Z.txt"), l.FoldCase("z.txt"));
}

}  // namespace
