/*
 * Tests fsys::PathExists and fsys::TrimAtNull, mostly against a qmtest::FakeLister that serves
 * preset folder listings and records each pattern asked for, the listings still open and the
 * closes made. Given only a folder, PathExists asks for one listing of that folder plus "*.*" and
 * answers whether it opened. Given a file, it lists the file's folder and compares whole names,
 * and the folder argument then plays no part. Subclassed fakes override FoldCase and SameEntry to
 * force an allocation failure or to settle case-only matches. The last test makes the same calls,
 * without a lister argument, on a real temporary folder.
 */
#include <gtest/gtest.h>

#include <new>

#include "fake_lister.h"
#include "fsys/probe.h"
#include "tmpdir.h"

namespace {

using fsys::PathExists;
using fsys::TrimAtNull;
using namespace std::string_literals;

class ProbeFake : public ::testing::Test {
 protected:
  void SetUp() override {
    lister.Add("C:\\In\\", {{".", 0x10},
                            {"..", 0x10},
                            {"LongerArticleName.txt", 0x20},
                            {"Master.txt", 0x20},
                            {"Plain.txt", fsys::kAttrNormal},
                            {"Sub", 0x10},
                            {"hidden.txt", 0x22}});
    // Holds only the dot entries, so folder mode still finds it even though it has no files.
    lister.Add("C:\\Empty\\", {{".", 0x10}, {"..", 0x10}});
    lister.Add("C:\\", {{"Master.txt", 0x20}});
    lister.Add("\\", {{"ROOTFILE.TXT", 0x20}});
  }
  // Runs after every test body, so a call that opens a listing and never closes it fails even when
  // its answer was right.
  void TearDown() override { EXPECT_EQ(lister.open, 0) << "a listing was left open"; }
  qmtest::FakeLister lister;
};

TEST_F(ProbeFake, BothEmptyListsNothing) {
  // With both paths empty the answer is false and no listing is requested at all.
  EXPECT_FALSE(PathExists("", "", lister));
  EXPECT_TRUE(lister.patterns.empty());
}

TEST_F(ProbeFake, FolderMode) {
  struct {
    const char* folder;
    bool expect;
    const char* pattern;
  } cases[] = {
      {"C:\\In\\", true, "C:\\In\\*.*"},
      {"C:\\In", true, "C:\\In\\*.*"},
      {"C:\\In/", true, "C:\\In/*.*"},  // a slash ends a folder too
      {"C:\\Empty", true, "C:\\Empty\\*.*"},
      {"C:\\", true, "C:\\*.*"},
      {"C:\\Missing\\", false, "C:\\Missing\\*.*"},
      {"C:\\In\\Master.txt", false, "C:\\In\\Master.txt\\*.*"},
  };
  for (const auto& c : cases) {
    // Cleared per case so that exactly one pattern per call is checked. For example, "C:\In" gains
    // a backslash before "*.*", while "C:\In/" keeps its slash.
    lister.patterns.clear();
    EXPECT_EQ(PathExists("", c.folder, lister), c.expect) << c.folder;
    EXPECT_EQ(lister.patterns, std::vector<std::string>{c.pattern}) << c.folder;
  }
}

TEST_F(ProbeFake, FileMode) {
  struct {
    const char* file;
    bool expect;
  } cases[] = {
      {"C:\\In\\Master.txt", true},
      {"C:\\In\\MASTER.TXT", true},         // case ignored
      {"C:\\In\\sub", true},                // a subfolder of the name
      {"C:\\In\\..", true},                 // "." and ".." are compared too
      {"C:\\In\\hidden.txt", true},
      {"C:\\In\\Plain.txt", true},          // attribute word exactly "normal"
      {"C:\\In\\Other.txt", false},
      {"C:\\In\\", false},                  // empty sought name
      {"C:\\Missing\\Master.txt", false},
      {"C:\\In\\LONGER~1.TXT", false},      // only the full name counts
      {"C:\\In\\Master", false},            // no prefix match
      {"rootfile.txt", true},               // no backslash: the root is listed
      {"C:/In/Master.txt", true},           // a slash separates too
      {"C:\\In/MASTER.TXT", true},
      {"C:\\In/Sub/Master.txt", false},
  };
  for (const auto& c : cases) EXPECT_EQ(PathExists(c.file, "", lister), c.expect) << c.file;
  EXPECT_EQ(lister.closes, static_cast<int>(std::size(cases)) - 2);  // two folders are missing
}

TEST_F(ProbeFake, FilePathWinsOverFolderPath) {
  EXPECT_TRUE(PathExists("C:\\In\\Master.txt", "C:\\Missing\\", lister));
  EXPECT_FALSE(PathExists("C:\\In\\Nothing.txt", "C:\\In\\", lister));
}

TEST_F(ProbeFake, LeftoverTailOfALongerNameIsIgnored) {
  // "Master.txt" follows a longer name in the record; its NUL ends it.
  lister.Add("D:\\", {{"Master.txt.bak.longer", 0x20}, {"Master.txt", 0x20}});
  EXPECT_TRUE(PathExists("D:\\Master.txt", "", lister));
  // The bytes left after the NUL must not let a prefix of the older, longer name match.
  EXPECT_FALSE(PathExists("D:\\Master.txt.bak", "", lister));
}

// Memory running out in the middle of a walk: false, and the listing ends.
TEST_F(ProbeFake, OutOfMemoryGivesFalseAndClosesTheListing) {
  struct Starved : qmtest::FakeLister {
    // Every FoldCase call throws, so the bad_alloc must be caught inside PathExists after the
    // listing has opened.
    std::string FoldCase(const std::string&) const override { throw std::bad_alloc(); }
  } starved;
  starved.Add("C:\\In\\", {{"Master.txt", 0x20}});
  EXPECT_FALSE(PathExists("C:\\In\\Master.txt", "", starved));
  EXPECT_EQ(starved.open, 0);
  EXPECT_EQ(starved.closes, 1);
}

TEST(ProbePosixStyle, SlashSeparates) {
  qmtest::FakeLister lister('/');
  lister.Add("/home/a/In/", {{".", 0x12}, {"..", 0x12}, {"Master.txt", 0x20}});
  EXPECT_TRUE(PathExists("", "/home/a/In", lister));
  EXPECT_TRUE(PathExists("/home/a/In/master.TXT", "", lister));
  // With '/' as the separator, the backslash is an ordinary character, so the folder looked up is
  // /home/a/, which has no listing.
  EXPECT_FALSE(PathExists("/home/a/In\\Master.txt", "", lister));
}

// A name that differs only in case counts only where the file system opens
// the listed entry under it.
TEST(ProbePosixStyle, CaseCountsWhereTheFileSystemTellsIt) {
  struct Lister : qmtest::FakeLister {
    Lister() : FakeLister('/') {}
    bool SameEntry(const std::string& folder, const std::string& listed, const std::string& typed) const override {
      // Records the folder and listed name, then the typed name after '|', to show which pair was
      // asked about.
      asked.push_back(folder + listed + "|" + typed);
      return ignoresCase;
    }
    bool ignoresCase = false;
    mutable std::vector<std::string> asked;
  } lister;
  lister.Add("/m/", {{"..", 0x12}, {"master.txt", 0x20}, {"Notes.txt", 0x20}});
  EXPECT_FALSE(PathExists("/m/Master.txt", "", lister));
  EXPECT_TRUE(PathExists("/m/master.txt", "", lister));
  EXPECT_TRUE(PathExists("/m/Notes.txt", "", lister));
  EXPECT_EQ(lister.asked, std::vector<std::string>{"/m/master.txt|Master.txt"});  // only for a case difference
  lister.ignoresCase = true;  // a FAT stick, say
  EXPECT_TRUE(PathExists("/m/Master.txt", "", lister));
  // Even when the file system ignores case, a name that no listed entry folds to stays false.
  EXPECT_FALSE(PathExists("/m/Other.txt", "", lister));
}

TEST(TrimAtNull, CutsAtFirstNul) {
  // The s suffix keeps the embedded NUL in the std::string; a plain literal would be cut at it on
  // conversion.
  EXPECT_EQ(TrimAtNull("abc\0def"s), "abc");
  EXPECT_EQ(TrimAtNull("abc"), "abc");
  EXPECT_EQ(TrimAtNull("\0abc"s), "");
  EXPECT_EQ(TrimAtNull(""), "");
}

TEST(ProbeReal, TemporaryFolder) {
  qmtest::TempDir dir;
  dir.Write("Master.txt", "x");
  dir.Sub("Sub");
  const std::string folder = dir.Folder();
  EXPECT_TRUE(PathExists("", folder));
  // Folder() ends in a separator, so this drops it to test the form without one.
  EXPECT_TRUE(PathExists("", folder.substr(0, folder.size() - 1)));
  EXPECT_TRUE(PathExists("", dir.Sub("Empty")));
  EXPECT_FALSE(PathExists("", dir.Path("Missing")));
  EXPECT_FALSE(PathExists("", dir.Path("Master.txt")));
  EXPECT_TRUE(PathExists(dir.Path("Master.txt"), ""));
  EXPECT_TRUE(PathExists(dir.Path("Sub"), ""));
  EXPECT_FALSE(PathExists(dir.Path("Other.txt"), ""));
  EXPECT_FALSE(PathExists(dir.Path("Missing") + qmtest::Sep() + "Master.txt", ""));
}

}  // namespace
