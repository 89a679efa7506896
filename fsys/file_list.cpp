/*
 * Builds a folder's sorted list of ".txt" article names through a Lister. One "*.*" listing is
 * walked, skipping folders, hidden, system and device entries and names not ending in ".txt". Each
 * kept name is keyed by the lister's case fold and then sorted. The names are returned, and with
 * `ids` also their listing numbers in the same order.
 */
#include "fsys/file_list.h"

#include <algorithm>
#include <utility>

#include "fsys/probe.h"

namespace fsys {

bool MatchesTxt(const std::string& name) {
  // A name shorter than four bytes cannot hold ".txt", and this check keeps `e` from pointing
  // before the name's start.
  if (name.size() < 4) return false;
  const char* e = name.data() + name.size() - 4;
  return e[0] == '.' && FoldAscii(e[1]) == 't' && FoldAscii(e[2]) == 'x' && FoldAscii(e[3]) == 't';
}

std::vector<std::string> ListArticles(const std::string& folder, Lister& lister, std::vector<uint64_t>* ids) {
  struct Keyed {
    std::string folded, name;
    uint64_t id;
    // Folded names order first; equal folds fall back to byte order, so "A.txt" comes before
    // "a.txt" and the order never depends on the listing.
    bool operator<(const Keyed& o) const { return folded != o.folded ? folded < o.folded : name < o.name; }
  };
  std::vector<Keyed> keyed;
  std::string pattern = folder;
  if (pattern.empty() || !IsSeparator(pattern.back(), lister.Separator())) pattern += lister.Separator();
  pattern += "*.*";

  FindData data;
  Lister::Handle h = lister.FindFirst(pattern, data);
  if (h != nullptr) {
    ListingGuard listing(lister, h);
    constexpr uint32_t kSkip = kAttrDirectory | kAttrHidden | kAttrSystem | kAttrDevice;
    do {
      if (data.attributes & kSkip) continue;
      std::string name = TrimAtNull({data.name, sizeof data.name});
      if (!MatchesTxt(name)) continue;
      std::string folded = lister.FoldCase(name);
      keyed.push_back({std::move(folded), std::move(name), data.id});
    } while (lister.FindNext(h, data));
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> names;
  names.reserve(keyed.size());
  for (auto& k : keyed) names.push_back(std::move(k.name));
  if (ids) {
    ids->clear();
    for (const auto& k : keyed) ids->push_back(k.id);
  }
  return names;
}

}  // namespace fsys
