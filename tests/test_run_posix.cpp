// Linux names tell case apart: a master name that differs from an existing
// file only in case names another file.
#include <gtest/gtest.h>
#include <unistd.h>

#include "fsys/probe.h"
#include "real_run.h"

namespace {

using forms::Answer;
using Names = std::vector<std::string>;

TEST(CasePosix, MasterThatDiffersOnlyInCaseIsANewFile) {
  for (Answer answer : {Answer::Yes, Answer::No, Answer::Cancel}) {
    qmtest::RealRun r;
    qmtest::TempDir::WriteFile(r.out + "master.txt", "old");
    r.rt.answers = {answer};
    EXPECT_EQ(r.Process("Master.txt"), merge::RunOutcome::Completed);
    EXPECT_TRUE(r.rt.messages.empty()) << r.rt.messages[0].text;  // nothing to ask
    EXPECT_EQ(qmtest::TempDir::ReadFile(r.out + "master.txt"), "old");
    EXPECT_EQ(qmtest::TempDir::ReadFile(r.out + "Master.txt"), qmtest::kBlockX);
    EXPECT_EQ(r.OutNames(), (Names{"Master.txt", "master.txt"}));
  }
}

TEST(CasePosix, ProbeAgreesWithTheFileSystem) {
  qmtest::TempDir dir;
  dir.Write("Master.txt", "x");
  dir.Sub("Sub");
  EXPECT_TRUE(fsys::PathExists(dir.Path("Master.txt"), ""));
  EXPECT_FALSE(fsys::PathExists(dir.Path("MASTER.txt"), ""));
  EXPECT_TRUE(fsys::PathExists(dir.Path("Sub"), ""));
  EXPECT_FALSE(fsys::PathExists(dir.Path("sub"), ""));
}

// The same entry under two names, as a case-folding file system gives it,
// stands in here for one: a hard link.
TEST(CasePosix, SameEntryAsksTheFileSystem) {
  qmtest::TempDir dir;
  const fsys::Lister& lister = fsys::SystemLister();
  dir.Write("master.txt", "x");
  EXPECT_FALSE(lister.SameEntry(dir.Folder(), "master.txt", "Master.txt"));
  dir.Write("Master.txt", "y");
  EXPECT_FALSE(lister.SameEntry(dir.Folder(), "master.txt", "Master.txt"));
  ASSERT_EQ(unlink(dir.Path("Master.txt").c_str()), 0);
  ASSERT_EQ(link(dir.Path("master.txt").c_str(), dir.Path("Master.txt").c_str()), 0);
  EXPECT_TRUE(lister.SameEntry(dir.Folder(), "master.txt", "Master.txt"));
}

}  // namespace
