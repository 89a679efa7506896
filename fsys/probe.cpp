#include "fsys/probe.h"

#include <cstring>
#include <utility>

namespace fsys {

std::string TrimAtNull(std::string text) {
  const auto nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return text;
}

namespace {

bool Probe(std::string filePath, std::string folderPath, Lister& lister);

}  // namespace

// Out of memory in a text step gives false; nothing reaches the caller.
bool PathExists(std::string filePath, std::string folderPath, Lister& lister) noexcept {
  try {
    return Probe(std::move(filePath), std::move(folderPath), lister);
  } catch (...) {
    return false;
  }
}

namespace {

bool Probe(std::string filePath, std::string folderPath, Lister& lister) {
  if (filePath.empty() && folderPath.empty()) return false;
  if (!filePath.empty()) folderPath.clear();

  const char sep = lister.Separator();
  const bool fileMode = folderPath.empty();
  std::string folder;
  std::string sought;
  if (fileMode) {
    const auto p = filePath.rfind(sep);
    const size_t cut = (p == std::string::npos) ? 0 : p + 1;
    folder = filePath.substr(0, cut);
    sought = filePath.substr(cut);
  } else {
    folder = folderPath;
  }
  if (folder.empty() || folder.back() != sep) folder += sep;

  FindData data;
  Lister::Handle h = lister.FindFirst(folder + "*.*", data);
  if (h == nullptr) return false;
  ListingGuard listing(lister, h);

  bool found = !fileMode;
  if (fileMode) {
    // Every entry is compared, whatever its attribute bits: a file whose
    // attribute word is exactly "normal" exists all the same.
    const std::string want = lister.FoldCase(sought);
    do {
      const std::string name = TrimAtNull(std::string(data.name, strnlen(data.name, sizeof data.name)));
      if (lister.FoldCase(name) == want) {
        found = true;
        break;
      }
    } while (lister.FindNext(h, data));
  }
  return found;
}

}  // namespace

}  // namespace fsys
