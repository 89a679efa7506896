// The master while one article's block goes to it. It owns the rules that
// keep the master made of whole blocks: opened at the article's first
// output, written to the end whatever a short write leaves, and cut back to
// its length before the article on any failure or stop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "fsys/files.h"

namespace merge {

class MasterAppender {
 public:
  // `masterPath` is asked at the first output, so a field edited while the
  // article is read decides where its whole block goes.
  MasterAppender(fsys::FileSystem& fs, std::function<std::string()> masterPath)
      : fs_(fs), masterPath_(std::move(masterPath)) {}
  MasterAppender(const MasterAppender&) = delete;
  MasterAppender& operator=(const MasterAppender&) = delete;
  // An appender left open (an early end of any kind) cuts the master back.
  ~MasterAppender() { CutBack(); }

  // Appends all of `data`; false on failure, with the master cut back and
  // closed and Reason() telling why.
  bool Write(const char* data, size_t size);
  // Closes the master; false on failure, with the master cut back.
  bool Close();
  // The article ends early: the master goes back to its length before the
  // article, and is closed. Nothing happens when it was never opened.
  // A master found shorter than this article made it was cut by another
  // program: it is left as it is, and Changed() tells.
  void CutBack();
  bool Changed() const { return changed_; }

  bool IsOpen() const { return file_ != nullptr; }
  // The master's path, once the first output has asked for it.
  const std::string& Path() const { return path_; }
  // Why the last Write or Close failed.
  const std::string& Reason() const { return reason_; }

 private:
  bool Fail(std::string reason);

  fsys::FileSystem& fs_;
  std::function<std::string()> masterPath_;
  std::unique_ptr<fsys::File> file_;
  std::string path_;
  std::string reason_;
  // Bytes of this article that the master took. Its old length is its
  // length less these, taken only when it is cut back, so that a block
  // costs no call for the length.
  int64_t written_ = 0;
  bool changed_ = false;
};

}  // namespace merge
