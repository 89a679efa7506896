// The master path on Windows: names ignore case, and the ordinary path
// rules apply (a trailing dot or space is dropped, a slash separates).
#include <gtest/gtest.h>
#include <windows.h>

#include "forms/texts.h"
#include "fsys/probe.h"
#include "real_run.h"
#include "wide_file.h"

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
  EXPECT_EQ(r.rt.messages[0].text, "Could not write the master file\r\n" + r.out + "nul.txt\r\nnot a disk file\r\n\r\n"
                                   "The run stopped at article 1 of 1. The master file holds the articles before it.");
  EXPECT_TRUE(r.OutNames().empty());
}

}  // namespace

namespace {

using qmtest::WriteWide;

std::string Block(const std::string& line) { return "<p>" + line + "</p>\r\n\r\n%BREAK%\r\n\r\n"; }

const std::wstring kRu = L"\u041F\u0440\u0438\u0432\u0435\u0442.txt", kPl = L"\u0141\u00F3d\u017A.txt",
                   kEmoji = L"\U0001F600.txt";

// Every article is merged, whatever its name; appending to a master in the
// input folder still leaves the master out.
TEST(WideNamesWin32, EveryArticleIsMerged) {
  qmtest::RealRun r;  // In holds x.txt
  WriteWide(r.in, L"a.txt", "a");
  WriteWide(r.in, kRu, "ru");
  WriteWide(r.in, kPl, "pl");
  WriteWide(r.in, kEmoji, "\xF0\x9F\x98\x80");
  WriteWide(r.in, L"z.txt", "z");
  // a, x and z, then the names the code page lacks letters of, by those
  // letters' code points: Ł (U+0141), П (U+041F), the emoji.
  const std::string all = Block("a") + Block("x") + Block("z") + Block("pl") + Block("ru") + Block("\xF0\x9F\x98\x80");
  EXPECT_EQ(r.Process("Master.txt"), RunOutcome::Completed);
  EXPECT_TRUE(r.rt.messages.empty());
  EXPECT_EQ(qmtest::TempDir::ReadFile(r.out + "Master.txt"), all);

  qmtest::TempDir::WriteFile(r.in + "Master.txt", "");
  r.rt.answers = {Answer::No};
  EXPECT_EQ(r.Process(r.in, r.in, "Master.txt"), RunOutcome::Completed);
  EXPECT_EQ(r.rt.messages.size(), 1u);  // the prompt alone
  EXPECT_EQ(qmtest::TempDir::ReadFile(r.in + "Master.txt"), all);
}

// An article that cannot be read is named in the message in the code page,
// "?" for each letter it lacks; the articles before it are in the master.
TEST(WideNamesWin32, MessageShowsTheNameInTheCodePage) {
  if (GetACP() != 1252) GTEST_SKIP() << "expects the Western code page, not " << GetACP();
  qmtest::RealRun r;
  WriteWide(r.in, kRu, "ru");
  const std::wstring path = std::wstring(r.in.begin(), r.in.end()) + kRu;
  HANDLE lock = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  EXPECT_EQ(r.Process("Master.txt"), RunOutcome::Failed);
  CloseHandle(lock);
  ASSERT_EQ(r.rt.messages.size(), 1u);
  EXPECT_EQ(r.rt.messages[0].text.rfind("Could not read the article\r\n" + r.in + "??????.txt\r\n", 0), 0u)
      << r.rt.messages[0].text;
  EXPECT_EQ(qmtest::TempDir::ReadFile(r.out + "Master.txt"), qmtest::kBlockX);
}

}  // namespace
