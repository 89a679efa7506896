// What only Windows names can do: device names that bear "*.txt".
#include <gtest/gtest.h>
#include <windows.h>

#include "fsys/file_list.h"
#include "fsys/files.h"
#include "tmpdir.h"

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

