// POSIX listing: implements fsys::Lister with opendir/readdir. Every entry
// is listed, "." and ".." too; the attribute word is formed from the entry's
// type (directory 0x10, regular file 0x20, anything else 0x40) and a name
// that starts with a dot is hidden (0x02).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "fsys/lister.h"

namespace fsys {
namespace {

struct Listing {
  DIR* dir;
};

bool Fill(DIR* dir, FindData& data) {
  errno = 0;
  const dirent* e = readdir(dir);
  if (e == nullptr) return false;
  uint32_t attr = 0;
  struct stat st;
  // The entry's type from the listing saves a stat; links and file systems
  // that do not tell need one.
  data.id = 0;  // a link's own number is not its target's
  if (e->d_type == DT_REG) {
    attr = kAttrArchive;
    data.id = e->d_ino;
  } else if (e->d_type == DT_DIR) {
    attr = kAttrDirectory;
  } else if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK) {
    attr = kAttrDevice;
  } else if (fstatat(dirfd(dir), e->d_name, &st, 0) == 0) {
    if (S_ISDIR(st.st_mode))
      attr = kAttrDirectory;
    else if (S_ISREG(st.st_mode))
      attr = kAttrArchive;
    else
      attr = kAttrDevice;
  } else {
    attr = kAttrDevice;  // a dangling link or an entry gone meanwhile
  }
  if (e->d_name[0] == '.') attr |= kAttrHidden;
  data.attributes = attr;
  // Like the platform record: copy the name and its NUL, keep the rest.
  const size_t n = std::min(strlen(e->d_name), kMaxPath - 1);
  memcpy(data.name, e->d_name, n);
  data.name[n] = '\0';
  return true;
}

class PosixLister final : public Lister {
 public:
  Handle FindFirst(const std::string& pattern, FindData& data) override {
    std::string folder = pattern;
    const auto star = folder.rfind('/');
    folder.resize(star == std::string::npos ? 0 : star + 1);
    // A char, not the literal "/": GCC 12 warns falsely of overlapping
    // copies (-Wrestrict, its bug 105329) on a one-character literal.
    if (folder.empty()) folder.push_back('/');
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return nullptr;
    if (!Fill(dir, data)) {
      closedir(dir);
      return nullptr;
    }
    return new Listing{dir};
  }
  bool FindNext(Handle handle, FindData& data) override {
    return Fill(static_cast<Listing*>(handle)->dir, data);
  }
  void FindClose(Handle handle) override {
    auto* l = static_cast<Listing*>(handle);
    closedir(l->dir);
    delete l;
  }
  char Separator() const override { return '/'; }
  std::string FoldCase(const std::string& s) const override { return fsys::FoldAscii(s); }
  // Most Linux file systems tell case apart; a FAT stick or a case-folding
  // folder does not. Ask the file system which entry the typed name opens.
  bool SameEntry(const std::string& folder, const std::string& listed, const std::string& typed) const override {
    struct stat a, b;
    return lstat((folder + listed).c_str(), &a) == 0 && lstat((folder + typed).c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  }
};

}  // namespace

Lister& SystemLister() {
  static PosixLister lister;
  return lister;
}

}  // namespace fsys
