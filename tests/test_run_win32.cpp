// The master path on Windows: names ignore case, and the ordinary path
// rules apply (a trailing dot or space is dropped, a slash separates).
#include <gtest/gtest.h>

#include "forms/texts.h"
#include "fsys/probe.h"
#include "real_run.h"

namespace {

using forms::Answer;
using merge::RunOutcome;
using Names = std::vector<std::string>;

std::string Prompt(const std::string& masterPath) { return texts::OverwritePrompt(masterPath); }

TEST(MasterPathWin32, NamesIgnoreCase) {
  qmtest::RealRun r;
  qmtest::TempDir::WriteFile(r.out + "Master.txt", "old");
  r.rt.answers = {Answer::Yes};
  EXPECT_EQ(r.Process("MASTER.TXT"), RunOutcome::Completed);
  ASSERT_EQ(r.rt.messages.size(), 1u);
  EXPECT_EQ(r.rt.messages[0].text, Prompt(r.out + "MASTER.TXT"));
  EXPECT_EQ(r.OutNames(), Names{"MASTER.TXT"});
  EXPECT_EQ(qmtest::TempDir::ReadFile(r.out + "Master.txt"), qmtest::kBlockX);

  qmtest::TempDir dir;
  dir.Sub("Sub");
  EXPECT_TRUE(fsys::PathExists(dir.Path("sub"), ""));
}

// "Master.txt." and "Master.txt " name Master.txt, which the probe then
// finds, so the user is asked.
TEST(MasterPathWin32, TrailingDotOrSpaceIsDropped) {
  for (const char* typed : {"Master.txt.", "Master.txt ", "Master.txt. ."}) {
    qmtest::RealRun r;
    EXPECT_EQ(r.Process(typed), RunOutcome::Completed);
    EXPECT_EQ(r.OutNames(), Names{"Master.txt"}) << typed;
    r.rt.answers = {Answer::No};
    EXPECT_EQ(r.Process(typed), RunOutcome::Completed);
    ASSERT_EQ(r.rt.messages.size(), 1u) << typed;
    EXPECT_EQ(r.rt.messages[0].text, Prompt(r.out + typed));
    EXPECT_EQ(qmtest::TempDir::ReadFile(r.out + "Master.txt"), qmtest::kBlockX + qmtest::kBlockX) << typed;
  }
}

// Folder texts that end in a slash get no backslash after it.
TEST(MasterPathWin32, FolderTextEndingInASlash) {
  qmtest::RealRun r;
  const std::string in = r.in.substr(0, r.in.size() - 1) + "/";
  const std::string out = r.out.substr(0, r.out.size() - 1) + "/";
  r.frm.chkOpenMaster->SetValue(1);
  EXPECT_EQ(r.Process(in, out, "Master.txt"), RunOutcome::Completed);
  EXPECT_TRUE(r.rt.messages.empty());
  EXPECT_EQ(qmtest::TempDir::ReadFile(r.out + "Master.txt"), qmtest::kBlockX);
  EXPECT_EQ(r.rt.opened, Names{out + "Master.txt"});
  r.rt.answers = {Answer::Cancel};
  EXPECT_EQ(r.Process(in, out, "Master.txt"), RunOutcome::Cancelled);
  ASSERT_EQ(r.rt.messages.size(), 1u);
  EXPECT_EQ(r.rt.messages[0].text, Prompt(out + "Master.txt"));
}

// Without the \\?\ prefix a device name reaches the device; the run refuses
// it rather than write there.
TEST(MasterPathWin32, DeviceNamedMasterIsRefused) {
  qmtest::RealRun r;
  EXPECT_EQ(r.Process("nul.txt"), RunOutcome::Failed);
  ASSERT_EQ(r.rt.messages.size(), 1u);
  EXPECT_EQ(r.rt.messages[0].text, "Could not write the master file " + r.out + "nul.txt: not a disk file");
  EXPECT_TRUE(r.OutNames().empty());
}

}  // namespace
