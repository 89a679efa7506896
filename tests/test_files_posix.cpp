// The POSIX file code's own loops, with faults put beneath them: reads and
// writes that come up short, EINTR, a read of 0 bytes, and calls that fail.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "fsys/files.h"
#include "fsys/posix/syscalls.h"
#include "tmpdir.h"

namespace {

using fsys::posix::Calls;

// What the swapped calls do, one entry per call in order: a number of
// bytes at most (the real call then runs with that size), or an errno to
// fail with. When the script is used up the real call runs.
struct Step {
  long bytes;  // < 0: fail with -bytes as errno
};
std::deque<Step> script;
int calls = 0;

template <class Real, class Buf>
ssize_t Scripted(Real real, int fd, Buf buf, size_t size) {
  ++calls;
  if (script.empty()) return real(fd, buf, size);
  const Step s = script.front();
  script.pop_front();
  if (s.bytes < 0) {
    errno = static_cast<int>(-s.bytes);
    return -1;
  }
  if (s.bytes == 0) return 0;
  return real(fd, buf, std::min(size, static_cast<size_t>(s.bytes)));
}

ssize_t FakeRead(int fd, void* b, size_t n) { return Scripted(::read, fd, b, n); }
ssize_t FakeWrite(int fd, const void* b, size_t n) { return Scripted(::write, fd, b, n); }
int FailTruncate(int, off_t) {
  errno = EROFS;
  return -1;
}
int FailStat(int, struct stat*) {
  errno = EIO;
  return -1;
}

class FilesPosix : public ::testing::Test {
 protected:
  FilesPosix() : saved_(Calls()) {
    script.clear();
    calls = 0;
    Calls().read = FakeRead;
    Calls().write = FakeWrite;
  }
  ~FilesPosix() override { Calls() = saved_; }

  std::unique_ptr<fsys::File> Article(const std::string& bytes) {
    dir_.Write("a.txt", bytes);
    fsys::OpenArticleResult r;
    std::string reason;
    auto f = fsys::SystemFileSystem().OpenArticle(dir_.Path("a.txt"), r, reason);
    EXPECT_TRUE(f) << reason;
    return f;
  }
  std::unique_ptr<fsys::File> Master() {
    fsys::Status st;
    auto f = fsys::SystemFileSystem().OpenMaster(dir_.Path("m.txt"), st);
    EXPECT_TRUE(f) << st.reason;
    return f;
  }
  std::string MasterBytes() const { return qmtest::TempDir::ReadFile(dir_.Path("m.txt")); }

  qmtest::TempDir dir_;

 private:
  fsys::posix::SysCalls saved_;
};

// The read loop: short reads and EINTR are read on, a read of 0 bytes is
// the end of the file (the caller compares), a failure gives its reason.
TEST_F(FilesPosix, ReadLoop) {
  struct {
    const char* what;
    std::deque<Step> script;
    bool ok;
    std::string got, reason;
    int calls;
  } cases[] = {
      {"short reads", {{3}, {3}, {3}}, true, "0123456789", "", 4},
      {"EINTR", {{-EINTR}, {4}, {-EINTR}}, true, "0123456789", "", 4},
      {"a read of 0 bytes", {{4}, {0}}, true, "0123", "", 2},
      {"a failure", {{4}, {-EIO}}, false, "0123", strerror(EIO), 2},
  };
  for (const auto& c : cases) {
    auto f = Article("0123456789");
    script = c.script;
    calls = 0;
    char buf[16] = {};
    size_t got = 99;
    const fsys::Status st = f->Read(buf, 10, got);
    EXPECT_EQ(st.ok, c.ok) << c.what;
    EXPECT_EQ(st.reason, c.reason) << c.what;
    EXPECT_EQ(std::string(buf, got), c.got) << c.what;
    EXPECT_EQ(calls, c.calls) << c.what;
    f->Close();
  }
}

// The write loop: a short write is followed by one for the rest, EINTR is
// written again, a write of 0 bytes returns what was written so far, and a
// failure gives its reason with what was written before it.
TEST_F(FilesPosix, WriteLoop) {
  struct {
    const char* what;
    std::deque<Step> script;
    bool ok;
    std::string master, reason;
  } cases[] = {
      {"short writes", {{3}, {3}, {3}}, true, "0123456789", ""},
      {"EINTR", {{-EINTR}, {4}, {-EINTR}}, true, "0123456789", ""},
      {"a write of 0 bytes", {{4}, {0}}, true, "0123", ""},
      {"a full disk", {{4}, {-ENOSPC}}, false, "0123", strerror(ENOSPC)},
  };
  for (const auto& c : cases) {
    qmtest::stdfs::remove(dir_.Path("m.txt"));
    auto f = Master();
    script = c.script;
    size_t written = 99;
    const fsys::Status st = f->Append("0123456789", 10, written);
    EXPECT_EQ(st.ok, c.ok) << c.what;
    EXPECT_EQ(st.reason, c.reason) << c.what;
    EXPECT_EQ(written, c.master.size()) << c.what;
    EXPECT_TRUE(f->Close()) << c.what;
    EXPECT_EQ(MasterBytes(), c.master) << c.what;
  }
}

// The length and the cut back report the system's reason.
TEST_F(FilesPosix, LengthAndTruncateFailures) {
  auto f = Master();
  size_t written = 0;
  ASSERT_TRUE(f->Append("abc", 3, written));
  Calls().ftruncate = FailTruncate;
  Calls().fstat = FailStat;
  int64_t length = 0;
  EXPECT_EQ(f->Length(length).reason, strerror(EIO));
  EXPECT_EQ(f->Truncate(0).reason, strerror(EROFS));
  EXPECT_TRUE(f->Close());
  EXPECT_EQ(MasterBytes(), "abc");
}

}  // namespace
