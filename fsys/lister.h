// Folder listing shaped like FindFirst / FindNext / Close, over one entry
// record that every call refills. The probe and the file list use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fsys {

constexpr uint32_t kAttrHidden = 0x02;
constexpr uint32_t kAttrSystem = 0x04;
constexpr uint32_t kAttrDirectory = 0x10;
constexpr uint32_t kAttrArchive = 0x20;
constexpr uint32_t kAttrDevice = 0x40;
constexpr uint32_t kAttrNormal = 0x80;

constexpr size_t kMaxPath = 260;
// An entry name in bytes: up to kMaxPath - 1 UTF-16 units on Windows, at
// most three bytes each in the form a name outside the code page takes
// there, with its two marks and the NUL.
constexpr size_t kMaxName = 3 * (kMaxPath - 1) + 3;

struct FindData {
  uint32_t attributes = 0;
  // The entry's file number on the folder's file system when the listing
  // gives it (the inode of a regular file on Linux), else 0.
  uint64_t id = 0;
  // NUL-terminated; bytes after the NUL are left over from earlier entries.
  // Read it as TrimAtNull({data.name, sizeof data.name}).
  char name[kMaxName] = {};
};

// The text up to its first NUL, or the whole text when it holds none: an
// entry's name without what earlier entries left after it.
inline std::string TrimAtNull(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

class Lister {
 public:
  using Handle = void*;  // null when no listing could be started

  virtual ~Lister() = default;
  // `pattern` is a folder ending with its separator, followed by "*.*".
  virtual Handle FindFirst(const std::string& pattern, FindData& data) = 0;
  virtual bool FindNext(Handle handle, FindData& data) = 0;
  virtual void FindClose(Handle handle) = 0;

  // The platform's path separator: '\\' on Windows, '/' on POSIX.
  virtual char Separator() const = 0;
  // Lower case as the platform compares names without regard to case.
  virtual std::string FoldCase(const std::string& s) const = 0;

  // The entry name that opening a path ending in `typed` reaches: Windows
  // drops trailing dots and spaces; elsewhere the name stays as typed.
  virtual std::string OpenedName(const std::string& typed) const { return typed; }
  // Whether a name may end in spaces. Windows drops them when it opens a
  // path, so that the input folder's picked or dropped text loses them by
  // rule there; elsewhere they belong to the name and stay.
  virtual bool NamesMayEndInSpaces() const { return true; }
  // Whether the file system opens the entry `listed` of `folder` (ending in
  // its separator) under the name `typed`, the two names being equal
  // without regard to case but not byte for byte. Where names ignore case,
  // as on Windows, always.
  virtual bool SameEntry(const std::string& folder, const std::string& listed, const std::string& typed) const {
    (void)folder, (void)listed, (void)typed;
    return true;
  }
};

// ASCII letters in lower case; every other byte stays as it is.
inline char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline std::string FoldAscii(std::string s) {
  for (char& c : s) c = FoldAscii(c);
  return s;
}

// Whether `c` ends a folder in a path whose platform separator is `sep`:
// Windows takes a slash as well as its backslash.
inline bool IsSeparator(char c, char sep) { return c == sep || (sep == '\\' && c == '/'); }

// Ends a listing however the walk over it is left.
class ListingGuard {
 public:
  ListingGuard(Lister& lister, Lister::Handle h) : lister_(lister), h_(h) {}
  ~ListingGuard() {
    if (h_) lister_.FindClose(h_);
  }
  ListingGuard(const ListingGuard&) = delete;
  ListingGuard& operator=(const ListingGuard&) = delete;

 private:
  Lister& lister_;
  Lister::Handle h_;
};

// The real file system of this platform.
Lister& SystemLister();

}  // namespace fsys
