// The real file system, counting its calls, with faults that a test
// switches on.
#pragma once

#include <algorithm>
#include <string>

#include "fsys/files.h"

namespace qmtest {

class FaultFs : public fsys::FileSystem {
 public:
  bool failDelete = false;
  bool failOpenMaster = false;
  bool failArticleRead = false;
  bool failOpenArticle = false;
  bool failCloseArticle = false;
  // The read of articles with this number (counted from 1 over the run)
  // fails; -1 for none.
  int failReadAt = -1;
  // Each write takes at most this many bytes and reports success, as Wine
  // does for a short write; -1 for no limit.
  long long shortWrite = -1;
  // Bytes that the master's disk still takes: a write beyond them takes
  // what fits and reports success, and the next one fails with the
  // system's reason, as a full disk does under Wine; -1 for no limit.
  long long diskRoom = -1;
  int masterOpens = 0;
  int articleOpens = 0;
  // Delete reports success and leaves the file, as Wine does on a
  // read-only mount.
  bool deleteLeavesFile = false;
  // Closing the master fails after the real close, as on a full network
  // share that writes back at close.
  bool failCloseMaster = false;
  int articleReads = 0;
  int masterWrites = 0;

  std::unique_ptr<fsys::File> OpenArticle(const std::string& path, fsys::OpenArticleResult& r,
                                          std::string& reason) override {
    ++articleOpens;
    if (failOpenArticle) {
      r = fsys::OpenArticleResult::Failed;
      reason = "Permission denied";
      return nullptr;
    }
    auto f = real.OpenArticle(path, r, reason);
    if (f) return std::make_unique<Faulty>(std::move(f), *this, true);
    return f;
  }
  std::unique_ptr<fsys::File> OpenMaster(const std::string& path, fsys::Status& st) override {
    ++masterOpens;
    if (failOpenMaster) {
      st = fsys::Status::Fail("Access is denied");
      return nullptr;
    }
    auto f = real.OpenMaster(path, st);
    if (f) f = std::make_unique<Faulty>(std::move(f), *this, false);
    if (f && failCloseMaster) return std::make_unique<FailingClose>(std::move(f));
    return f;
  }
  fsys::Status Delete(const std::string& path) override {
    if (failDelete) return fsys::Status::Fail("The file is in use");
    if (deleteLeavesFile) return fsys::Status::Ok();
    return real.Delete(path);
  }
  bool SameFile(const std::string& a, const std::string& b) override {
    ++sameFileCalls;
    return real.SameFile(a, b);
  }
  MasterIdentity IdentifyMaster(const std::string& master, const std::string& folder) override {
    return real.IdentifyMaster(master, folder);
  }
  int sameFileCalls = 0;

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
    Faulty(std::unique_ptr<fsys::File> f, FaultFs& fs, bool article) : f_(std::move(f)), fs_(fs), article_(article) {}
    fsys::Status Length(int64_t& n) override { return f_->Length(n); }
    fsys::Status Read(char* b, size_t n, size_t& got) override {
      ++fs_.articleReads;
      if (fs_.failArticleRead || fs_.articleReads == fs_.failReadAt) return fsys::Status::Fail("I/O error");
      return f_->Read(b, n, got);
    }
    fsys::Status Append(const char* d, size_t n, size_t& written) override {
      ++fs_.masterWrites;
      size_t cut = n;
      if (fs_.shortWrite >= 0) cut = std::min<size_t>(cut, static_cast<size_t>(fs_.shortWrite));
      if (fs_.diskRoom >= 0) {
        if (fs_.diskRoom == 0) {
          written = 0;
          return fsys::Status::Fail("There is not enough space on the disk");
        }
        cut = std::min<size_t>(cut, static_cast<size_t>(fs_.diskRoom));
      }
      const fsys::Status st = f_->Append(d, cut, written);
      if (fs_.diskRoom >= 0) fs_.diskRoom -= static_cast<long long>(written);
      return st;
    }
    fsys::Status Truncate(int64_t n) override { return f_->Truncate(n); }
    fsys::Status Close() override {
      const fsys::Status st = f_->Close();
      if (article_ && fs_.failCloseArticle) return fsys::Status::Fail("Input/output error");
      return st;
    }

   private:
    std::unique_ptr<fsys::File> f_;
    FaultFs& fs_;
    bool article_;
  };
};

}  // namespace qmtest
