// The POSIX file code's own loops, with faults put beneath them: reads and
// writes that come up short, EINTR, a read of 0 bytes, and calls that fail.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "file_loops.h"
#include "fsys/posix/syscalls.h"

namespace {

using fsys::posix::Calls;
using qmtest::loops::Script;
using qmtest::loops::Step;

Script script;
int calls = 0;

// The next step of the script, or the real call once it is used up;
// `failure` is the errno that a failing step gives.
template <class Real, class Buf>
ssize_t Scripted(Real real, int failure, int fd, Buf buf, size_t size) {
  ++calls;
  if (script.empty()) return real(fd, buf, size);
  const Step s = script.front();
  script.pop_front();
  if (s.kind != Step::Bytes) {
    errno = s.kind == Step::Interrupted ? EINTR : failure;
    return -1;
  }
  if (s.bytes == 0) return 0;
  return real(fd, buf, std::min(size, static_cast<size_t>(s.bytes)));
}

ssize_t FakeRead(int fd, void* b, size_t n) { return Scripted(::read, EIO, fd, b, n); }
ssize_t FakeWrite(int fd, const void* b, size_t n) { return Scripted(::write, ENOSPC, fd, b, n); }
int FailTruncate(int, off_t) {
  errno = EROFS;
  return -1;
}
int FailStat(int, struct stat*) {
  errno = EIO;
  return -1;
}

// The script under read and write; a read fails with EIO, a write with
// ENOSPC, each with strerror's reason.
class PosixCalls {
 public:
  static constexpr bool kInterrupts = true;
  static constexpr bool kShortWriteReturns = false;

  PosixCalls() : saved_(Calls()) {
    script.clear();
    calls = 0;
    Calls().read = FakeRead;
    Calls().write = FakeWrite;
  }
  ~PosixCalls() { Calls() = saved_; }
  PosixCalls(const PosixCalls&) = delete;
  PosixCalls& operator=(const PosixCalls&) = delete;

  void Load(const Script& s) {
    script = s;
    calls = 0;
  }
  int CallsMade() const { return calls; }
  std::string ReadFailure() const { return strerror(EIO); }
  std::string WriteFailure() const { return strerror(ENOSPC); }

  void FailLengthAndTruncate() {
    Calls().ftruncate = FailTruncate;
    Calls().fstat = FailStat;
  }
  std::string LengthFailure() const { return strerror(EIO); }
  std::string TruncateFailure() const { return strerror(EROFS); }

 private:
  fsys::posix::SysCalls saved_;
};

class FilesPosix : public qmtest::loops::FileLoops<PosixCalls> {};

TEST_F(FilesPosix, ReadLoop) { ReadLoop(); }
TEST_F(FilesPosix, WriteLoop) { WriteLoop(); }
TEST_F(FilesPosix, LengthAndTruncateFailures) { LengthAndTruncateFailures(); }

}  // namespace
