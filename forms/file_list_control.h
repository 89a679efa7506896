// The hidden file list that every backend hands out: it holds the names
// that the core's lister gives for its folder.
#pragma once

#include <string>
#include <vector>

#include "forms/forms.h"
#include "fsys/lister.h"

namespace forms {

class ArticleFileList final : public FileList {
 public:
  explicit ArticleFileList(fsys::Lister& lister) : lister_(lister) {}
  void SetPath(const std::string& folder) override;
  int64_t Count() const override { return static_cast<int64_t>(names_.size()); }
  std::string Name(int64_t index) const override;
  uint64_t FileId(int64_t index) const override;
  void Remove(int64_t index) override;

 private:
  fsys::Lister& lister_;
  std::vector<std::string> names_;
  std::vector<uint64_t> ids_;
};

}  // namespace forms
