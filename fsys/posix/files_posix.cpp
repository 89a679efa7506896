// POSIX binary file access: implements fsys::FileSystem with open(2),
// read/write and ftruncate. Reasons come from strerror.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "fsys/files.h"
#include "fsys/posix/syscalls.h"

namespace fsys {

posix::SysCalls& posix::Calls() {
  static SysCalls calls{::read, ::write, ::ftruncate, ::fstat};
  return calls;
}

namespace {

using posix::Calls;

Status Errno() { return Status::Fail(strerror(errno)); }

class PosixFile final : public File {
 public:
  // `length` is known when the file was just checked at open; -1 asks.
  explicit PosixFile(int fd, int64_t length = -1) : fd_(fd), known_(length) {}
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  Status Length(int64_t& length) override {
    if (known_ >= 0) {
      length = known_;
      return Status::Ok();
    }
    struct stat st;
    if (Calls().fstat(fd_, &st) != 0) return Errno();
    length = S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
    return Status::Ok();
  }
  Status Read(char* buffer, size_t size, size_t& got) override {
    got = 0;
    while (got < size) {
      const size_t chunk = std::min<size_t>(size - got, 1u << 30);
      const ssize_t n = Calls().read(fd_, buffer + got, chunk);
      if (n < 0) {
        if (errno == EINTR) continue;
        return Errno();
      }
      if (n == 0) break;  // the end of the file
      got += static_cast<size_t>(n);
    }
    return Status::Ok();
  }
  Status Append(const char* data, size_t size, size_t& written) override {
    known_ = -1;
    written = 0;
    while (written < size) {
      const size_t chunk = std::min<size_t>(size - written, 1u << 30);
      const ssize_t n = Calls().write(fd_, data + written, chunk);
      if (n < 0) {
        if (errno == EINTR) continue;
        return Errno();
      }
      if (n == 0) break;  // the caller compares, and decides
      written += static_cast<size_t>(n);
    }
    return Status::Ok();
  }
  Status Truncate(int64_t length) override {
    known_ = -1;
    if (Calls().ftruncate(fd_, static_cast<off_t>(length)) != 0) return Errno();
    return Status::Ok();
  }
  Status Close() override {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Errno();
    return Status::Ok();
  }

 private:
  int fd_;
  int64_t known_;
};

class PosixFileSystem final : public FileSystem {
 public:
  std::unique_ptr<File> OpenArticle(const std::string& path, OpenArticleResult& result,
                                    std::string& reason) override {
    // O_NONBLOCK: a FIFO must not hold the run up at open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
      result = (errno == ENOENT) ? OpenArticleResult::Missing : OpenArticleResult::Failed;
      reason = strerror(errno);
      return nullptr;
    }
    struct stat st;
    const bool statted = fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
      reason = !statted ? strerror(errno) : S_ISDIR(st.st_mode) ? strerror(EISDIR) : "not a regular file";
      ::close(fd);
      result = OpenArticleResult::Failed;
      return nullptr;
    }
    result = OpenArticleResult::Opened;
    return std::make_unique<PosixFile>(fd, static_cast<int64_t>(st.st_size));
  }
  std::unique_ptr<File> OpenMaster(const std::string& path, Status& status) override {
    // Most blocks go to a master that exists; an open without O_CREAT skips
    // the directory lock that creating takes.
    constexpr int kFlags = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(path.c_str(), kFlags);
    if (fd < 0 && errno == ENOENT) fd = ::open(path.c_str(), kFlags | O_CREAT, 0666);
    if (fd < 0) {
      status = Errno();
      return nullptr;
    }
    status = Status::Ok();
    return std::make_unique<PosixFile>(fd);
  }
  Status Delete(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) return Errno();
    return Status::Ok();
  }
  // Regular files list their inode; one on another device than the
  // folder's matches no listed number (a link in the folder still can).
  MasterIdentity IdentifyMaster(const std::string& master, const std::string& folder) override {
    struct stat sm, sf;
    if (::stat(master.c_str(), &sm) != 0) return {};
    if (::stat(folder.c_str(), &sf) != 0) return {true, false, 0};
    return {true, false, sm.st_dev == sf.st_dev ? static_cast<uint64_t>(sm.st_ino) : ~uint64_t{0}};
  }
  bool SameFile(const std::string& a, const std::string& b) override {
    struct stat sa, sb;
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  }
};

}  // namespace

FileSystem& SystemFileSystem() {
  static PosixFileSystem fs;
  return fs;
}

unsigned HoldStandardDescriptors() {
  unsigned closed = 0;
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free number, which is this one.
    if (::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) == fd) closed |= 1u << fd;
  }
  return closed;
}

}  // namespace fsys
