// A listing of made-up folders, Windows-style or POSIX-style, that records
// what it was asked and checks that every listing is closed.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fsys/lister.h"

namespace qmtest {

struct FakeEntry {
  std::string name;
  uint32_t attributes;
};

class FakeLister : public fsys::Lister {
 public:
  explicit FakeLister(char sep = '\\') : sep_(sep) {}

  // A folder, given as the pattern's folder part with its separator.
  void Add(const std::string& folder, std::vector<FakeEntry> entries) { folders_[folder] = std::move(entries); }

  Handle FindFirst(const std::string& pattern, fsys::FindData& data) override {
    patterns.push_back(pattern);
    std::string folder = pattern.substr(0, pattern.size() - 3);  // less "*.*"
    // Windows takes a slash for a backslash.
    if (sep_ == '\\')
      for (char& c : folder)
        if (c == '/') c = '\\';
    auto it = folders_.find(folder);
    if (it == folders_.end() || it->second.empty()) return nullptr;
    auto* l = new Open{&it->second, 0};
    Fill(*l, data);
    ++open;
    return l;
  }
  bool FindNext(Handle h, fsys::FindData& data) override {
    auto* l = static_cast<Open*>(h);
    if (++l->pos >= l->entries->size()) return false;
    Fill(*l, data);
    return true;
  }
  void FindClose(Handle h) override {
    delete static_cast<Open*>(h);
    --open;
    ++closes;
  }
  char Separator() const override { return sep_; }
  std::string FoldCase(const std::string& s) const override { return fsys::FoldAscii(s); }
  bool NamesMayEndInSpaces() const override { return namesMayEndInSpaces; }

  // Windows' rule unless a test says otherwise.
  bool namesMayEndInSpaces = false;
  std::vector<std::string> patterns;
  int open = 0;
  int closes = 0;

 private:
  struct Open {
    const std::vector<FakeEntry>* entries;
    size_t pos;
  };
  static void Fill(const Open& l, fsys::FindData& data) {
    const FakeEntry& e = (*l.entries)[l.pos];
    data.attributes = e.attributes;
    // Like the platform: the name and its NUL, the old tail kept.
    std::memcpy(data.name, e.name.c_str(), e.name.size() + 1);
  }
  char sep_;
  std::map<std::string, std::vector<FakeEntry>> folders_;
};

}  // namespace qmtest
