/*
 * Holds the process-wide stop flag and the button names of the answers, and defines an article
 * list whose SetPath asks the lister for names only, without file numbers.
 */
#include "forms/file_list_control.h"
#include "forms/forms.h"
#include "forms/stop.h"
#include "fsys/file_list.h"

namespace forms {

// A function-local static, made on the first call, so every caller shares one flag.
std::atomic<int>& StopFlag() {
  static std::atomic<int> flag{0};
  return flag;
}

const char* AnswerName(Answer a) {
  switch (a) {
    case Answer::Ok: return "OK";
    case Answer::Cancel: return "Cancel";
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
  }
  return "?";
}

void ArticleFileList::SetPath(const std::string& folder) { names_ = fsys::ListArticles(folder, lister_); }

std::string ArticleFileList::Name(int64_t index) const {
  if (index < 0 || index >= Count()) return {};
  return names_[static_cast<size_t>(index)];
}

void ArticleFileList::Remove(int64_t index) {
  if (index >= 0 && index < Count()) names_.erase(names_.begin() + index);
}

}  // namespace forms
