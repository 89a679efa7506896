// The real file system, with faults that a test switches on.
#pragma once

#include <string>

#include "fsys/files.h"

namespace qmtest {

class FaultFs : public fsys::FileSystem {
 public:
  bool failDelete = false;
  bool failOpenMaster = false;
  bool failArticleRead = false;
  // Writes only this many bytes of a block yet reports success, as Wine
  // does for a short write; -1 writes everything.
  long long shortWrite = -1;
  int masterOpens = 0;
  int articleOpens = 0;
  // Delete reports success and leaves the file, as Wine does on a
  // read-only mount.
  bool deleteLeavesFile = false;
  // Closing the master fails after the real close, as on a full network
  // share that writes back at close.
  bool failCloseMaster = false;

  std::unique_ptr<fsys::File> OpenArticle(const std::string& path, fsys::OpenArticleResult& r,
                                          std::string& reason) override {
    ++articleOpens;
    auto f = real.OpenArticle(path, r, reason);
    if (f && failArticleRead) return std::make_unique<Faulty>(std::move(f), *this, true);
    return f;
  }
  std::unique_ptr<fsys::File> OpenMaster(const std::string& path, fsys::Status& st) override {
    ++masterOpens;
    if (failOpenMaster) {
      st = fsys::Status::Fail("Access is denied");
      return nullptr;
    }
    auto f = real.OpenMaster(path, st);
    if (f && failCloseMaster) return std::make_unique<FailingClose>(std::move(f));
    if (f && shortWrite >= 0) return std::make_unique<Faulty>(std::move(f), *this, false);
    return f;
  }
  fsys::Status Delete(const std::string& path) override {
    if (failDelete) return fsys::Status::Fail("The file is in use");
    if (deleteLeavesFile) return fsys::Status::Ok();
    return real.Delete(path);
  }
  bool SameFile(const std::string& a, const std::string& b) override { return real.SameFile(a, b); }

  fsys::FileSystem& real = fsys::SystemFileSystem();

 private:
  class FailingClose : public fsys::File {
   public:
    explicit FailingClose(std::unique_ptr<fsys::File> f) : f_(std::move(f)) {}
    fsys::Status Length(int64_t& n) override { return f_->Length(n); }
    fsys::Status Read(char* b, size_t n, size_t& got) override { return f_->Read(b, n, got); }
    fsys::Status Append(const char* d, size_t n, size_t& written) override { return f_->Append(d, n, written); }
    fsys::Status Truncate(int64_t n) override { return f_->Truncate(n); }
    fsys::Status Close() override {
      f_->Close();
      return fsys::Status::Fail("No space left on device");
    }

   private:
    std::unique_ptr<fsys::File> f_;
  };

  class Faulty : public fsys::File {
   public:
    Faulty(std::unique_ptr<fsys::File> f, FaultFs& fs, bool read) : f_(std::move(f)), fs_(fs), read_(read) {}
    fsys::Status Length(int64_t& n) override { return f_->Length(n); }
    fsys::Status Read(char* b, size_t n, size_t& got) override {
      if (read_) return fsys::Status::Fail("I/O error");
      return f_->Read(b, n, got);
    }
    fsys::Status Append(const char* d, size_t n, size_t& written) override {
      const size_t cut = std::min<size_t>(n, static_cast<size_t>(fs_.shortWrite));
      return f_->Append(d, cut, written);
    }
    fsys::Status Truncate(int64_t n) override { return f_->Truncate(n); }
    fsys::Status Close() override { return f_->Close(); }

   private:
    std::unique_ptr<fsys::File> f_;
    FaultFs& fs_;
    bool read_;
  };
};

}  // namespace qmtest
