#include "fsys/probe.h"

#include <utility>

namespace fsys {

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
    size_t cut = filePath.size();
    while (cut > 0 && !IsSeparator(filePath[cut - 1], sep)) --cut;
    folder = filePath.substr(0, cut);
    sought = lister.OpenedName(filePath.substr(cut));
  } else {
    folder = folderPath;
  }
  if (folder.empty() || !IsSeparator(folder.back(), sep)) folder += sep;

  FindData data;
  Lister::Handle h = lister.FindFirst(folder + "*.*", data);
  if (h == nullptr) return false;
  ListingGuard listing(lister, h);

  bool found = !fileMode;
  if (fileMode) {
    // Every entry is compared, whatever its attribute bits: a file whose
    // attribute word is exactly "normal" exists all the same. A name that
    // differs only in case counts where the file system opens it so.
    const std::string want = lister.FoldCase(sought);
    do {
      const std::string name = TrimAtNull({data.name, sizeof data.name});
      if (lister.FoldCase(name) == want && (name == sought || lister.SameEntry(folder, name, sought))) {
        found = true;
        break;
      }
    } while (lister.FindNext(h, data));
  }
  return found;
}

}  // namespace

}  // namespace fsys
