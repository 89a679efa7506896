#include "merge/appender.h"

#include "forms/texts.h"

namespace merge {

bool MasterAppender::Write(const char* data, size_t size) {
  if (!file_) {
    path_ = masterPath_();
    fsys::Status st;
    file_ = fs_.OpenMaster(path_, st);
    if (!file_) return Fail(st.reason);
    written_ = 0;
  }
  // A write that comes up short yet reports success (Wine does so on a full
  // disk) is followed by one for the rest, which then either completes or
  // fails with the system's reason.
  for (size_t done = 0; done < size;) {
    size_t n = 0;
    const fsys::Status st = file_->Append(data + done, size - done, n);
    done += n;
    written_ += static_cast<int64_t>(n);
    if (!st) return Fail(st.reason);
    if (n == 0) return Fail(texts::kNothingWrittenReason);
  }
  return true;
}

bool MasterAppender::Close() {
  if (!file_) return true;
  const fsys::Status st = file_->Close();
  file_.reset();
  if (st) return true;
  // The block may not have arrived whole (a share that writes back at
  // close): the master is opened once more to be cut back.
  reason_ = st.reason;
  fsys::Status ignored;
  file_ = fs_.OpenMaster(path_, ignored);
  CutBack();
  return false;
}

void MasterAppender::CutBack() {
  if (!file_) return;
  int64_t length = 0;
  if (written_ > 0 && file_->Length(length)) {
    if (length >= written_)
      file_->Truncate(length - written_);
    else
      changed_ = true;  // no length before the article can be told any more
  }
  file_->Close();
  file_.reset();
  written_ = 0;
}

bool MasterAppender::Fail(std::string reason) {
  reason_ = std::move(reason);
  CutBack();
  return false;
}

}  // namespace merge
