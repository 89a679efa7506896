// The names of a folder's articles: regular files matching "*.txt".
#pragma once

#include <string>
#include <vector>

#include "fsys/lister.h"

namespace fsys {

// True when `name` ends in ".txt", letters in any case. Only the full name
// counts, so an 8.3 alias never makes "a.txtx" match.
bool MatchesTxt(const std::string& name);

// Lists the folder's regular files that match "*.txt", leaving out
// folders, hidden, system and device entries, sorted without regard to case
// with a byte-order tie-break. A folder that cannot be listed gives none.
// With `ids`, also each name's file number from the listing (FindData::id).
std::vector<std::string> ListArticles(const std::string& folder, Lister& lister = SystemLister(),
                                      std::vector<uint64_t>* ids = nullptr);

}  // namespace fsys
