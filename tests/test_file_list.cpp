/*
 * Checks how fsys picks and orders articles: MatchesTxt accepts a name only when its last four
 * characters are ".txt" in any case, and ListArticles keeps the matching plain files of a folder,
 * whether listed by a fake lister or read from a real temporary folder, sorted without regard to
 * case.
 */
#include <gtest/gtest.h>

#include "fake_lister.h"
#include "fsys/file_list.h"
#include "tmpdir.h"

namespace {

using fsys::ListArticles;
using Names = std::vector<std::string>;

TEST(FileList, MatchesTxtExactly) {
  for (const char* yes : {"a.txt", "A.TXT", "b.TxT", ".txt", "x.y.txt"}) EXPECT_TRUE(fsys::MatchesTxt(yes)) << yes;
  for (const char* no : {"a.txtx", "a.tx", "atxt", "a.txt ", "a.text", "txt", ""})
    EXPECT_FALSE(fsys::MatchesTxt(no)) << no;
}

TEST(FileList, FiltersAndSortsWithoutCase) {
  qmtest::FakeLister lister;
  // Entries flagged 0x10, 0x02, 0x04 or 0x40 are dropped even when named ".txt"; read-only and
  // normal files stay.
  lister.Add("C:\\In\\", {{".", 0x10},
                          {"..", 0x10},
                          {"B.txt", 0x20},          // bytes put it before a.txt
                          {"A.txt", 0x01},          // read-only is listed
                          {"c.TXT", fsys::kAttrNormal},
                          {"a.txt", 0x20},          // ties with A.txt: byte order
                          {"dir.txt", 0x10},
                          {"hidden.txt", 0x22},
                          {"system.txt", 0x24},
                          {"fifo.txt", 0x40},
                          {"notes.md", 0x20},
                          {"B2.txtx", 0x20}});
  // "C:\\In" without its backslash still reaches the entries added under "C:\\In\\"; A.txt and
  // a.txt fold equal, so byte order puts 'A' first.
  EXPECT_EQ(ListArticles("C:\\In", lister), (Names{"A.txt", "a.txt", "B.txt", "c.TXT"}));
  EXPECT_EQ(lister.open, 0);
  EXPECT_TRUE(ListArticles("C:\\Missing\\", lister).empty());
}

TEST(FileList, RealFolder) {
  qmtest::TempDir dir;
  dir.Write("B.txt", "b");
  dir.Write("a.TXT", "a");
  dir.Write("c.txtx", "c");
  dir.Write("d.md", "d");
  dir.Sub("e.txt");
  // The subfolder "e.txt" is left out, and a.TXT sorting before B.txt shows case is folded.
  EXPECT_EQ(ListArticles(dir.Folder()), (Names{"a.TXT", "B.txt"}));
}

}  // namespace
