/*
 * Keeps the article names and their file numbers in two parallel vectors, both filled by one
 * lister call, so index i of each refers to the same file.
 */
#include "forms/file_list_control.h"

#include "fsys/file_list.h"

namespace forms {

void ArticleFileList::SetPath(const std::string& folder) { names_ = fsys::ListArticles(folder, lister_, &ids_); }

std::string ArticleFileList::Name(int64_t index) const {
  if (index < 0 || index >= Count()) return {};
  return names_[static_cast<size_t>(index)];
}

uint64_t ArticleFileList::FileId(int64_t index) const {
  if (index < 0 || index >= Count()) return 0;
  return ids_[static_cast<size_t>(index)];
}

// Erases from both vectors so that they stay aligned.
void ArticleFileList::Remove(int64_t index) {
  if (index < 0 || index >= Count()) return;
  names_.erase(names_.begin() + index);
  ids_.erase(ids_.begin() + index);
}

}  // namespace forms
