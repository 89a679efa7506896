// What a run leaves in the window and reads from it: the window after a
// run that ends before its articles, and each field read again at its
// next use after an edit at a pump.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "run_fixture.h"

namespace {

using forms::Answer;
using merge::RunOutcome;
using Strings = std::vector<std::string>;

using RunWindow = qmtest::RunFixture;

// A wrong folder, Cancel or a failed delete ends the run before its
// articles: each message is shown over the window as it was, and the window
// is left usable, its buttons on and its caption empty.
TEST_F(RunWindow, EveryEarlyEndLeavesTheWindowAsItWas) {
  qmtest::TempDir::WriteFile(in + "a.txt", "a");
  const std::string missing = root.Path("Missing");
  struct {
    const char* what;
    std::string input, target;
    bool masterExists;
    Answer answer;
    bool failDelete;
    RunOutcome outcome;
    size_t messages;
  } cases[] = {
      {"wrong input folder", missing, out, false, Answer::Cancel, false, RunOutcome::BadInput, 1},
      {"wrong target folder", in, missing, false, Answer::Cancel, false, RunOutcome::BadTarget, 1},
      {"Cancel at the prompt", in, out, true, Answer::Cancel, false, RunOutcome::Cancelled, 1},
      {"a delete that fails", in, out, true, Answer::Yes, true, RunOutcome::Failed, 2},
  };
  for (const auto& c : cases) {
    if (c.masterExists) qmtest::TempDir::WriteFile(out + "Master.txt", "old");
    fs.failDelete = c.failDelete;
    rt.answers = {c.answer};
    rt.messages.clear();
    captions.clear();
    rt.pumps = 0;
    int shownOverUsableWindow = 0;
    rt.onMessage = [&](const forms::headless::Message&) {
      shownOverUsableWindow += AllButtons(true) && frm.lblWait->Caption().empty();
    };
    frm.txtInputFolder->SetText(c.input);
    frm.txtTargetFolder->SetText(c.target);

    EXPECT_EQ(frm.cmdProcess_Click(), c.outcome) << c.what;
    EXPECT_EQ(rt.messages.size(), c.messages) << c.what;
    EXPECT_EQ(shownOverUsableWindow, static_cast<int>(c.messages)) << c.what;
    EXPECT_TRUE(AllButtons(true)) << c.what;
    EXPECT_EQ(frm.lblWait->Caption(), "") << c.what;
    EXPECT_TRUE(captions.empty()) << c.what;
    EXPECT_EQ(rt.pumps, 0) << c.what;
    // The window takes the next click.
    EXPECT_TRUE(rt.form()->ButtonNamed("cmdReset")->Click()) << c.what;
    EXPECT_EQ(frm.txtInputFolder->Text(), "") << c.what;
  }
}

// Every field is read again at its next use: an edit made at a pump in the
// middle of the first article reaches the read that follows it.
TEST_F(RunWindow, EachFieldEditedAtAPumpReachesItsNextRead) {
  qmtest::TempDir::WriteFile(in + "1.txt", "a");
  qmtest::TempDir::WriteFile(in + "2.txt", "b");
  const std::string in2 = root.Sub("In2"), out2 = root.Sub("Out2");
  qmtest::TempDir::WriteFile(in2 + "2.txt", "B");
  auto block = [](const std::string& text, const std::string& sep = "%BREAK%") {
    return "<p>" + text + "</p>\r\n\r\n" + sep + "\r\n\r\n";
  };
  struct {
    const char* field;
    int startValue;  // of the check box
    std::function<void()> edit;
    std::string master;  // the master that the run writes
    std::string content;
    Strings opened;
  } cases[] = {
      // Article 1 was read before the edit; article 2 comes from the new folder.
      {"txtInputFolder", 0, [&] { frm.txtInputFolder->SetText(in2); }, out + "Master.txt", block("a") + block("B"), {}},
      // Article 1's block is not yet written: both go to the new master.
      {"txtTargetFolder", 0, [&] { frm.txtTargetFolder->SetText(out2); }, out2 + "Master.txt",
       block("a") + block("b"), {}},
      {"txtMasterFilename", 0, [&] { frm.txtMasterFilename->SetText("Other.txt"); }, out + "Other.txt",
       block("a") + block("b"), {}},
      {"txtArticleSeparator", 0, [&] { frm.txtArticleSeparator->SetText("##"); }, out + "Master.txt",
       block("a", "##") + block("b", "##"), {}},
      // The check box is read once, for the open at the end.
      {"chkOpenMaster on", 0, [&] { frm.chkOpenMaster->SetValue(1); }, out + "Master.txt", block("a") + block("b"),
       {out + "Master.txt"}},
      {"chkOpenMaster off", 1, [&] { frm.chkOpenMaster->SetValue(0); }, out + "Master.txt", block("a") + block("b"),
       {}},
  };
  for (const auto& c : cases) {
    frm.cmdReset_Click();
    for (const std::string& m : {out + "Master.txt", out + "Other.txt", out2 + "Master.txt"}) qmtest::stdfs::remove(m);
    rt.opened.clear();
    frm.txtInputFolder->SetText(in);
    frm.txtTargetFolder->SetText(out);
    frm.chkOpenMaster->SetValue(c.startValue);
    // Pump 3 comes after the first line of article 1 has been converted,
    // before its block is written.
    rt.pumps = 0;
    rt.onPump = [&](long long n) {
      if (n == 3) c.edit();
    };

    EXPECT_EQ(frm.cmdProcess_Click(), RunOutcome::Completed) << c.field;
    EXPECT_EQ(qmtest::TempDir::ReadFile(c.master), c.content) << c.field;
    for (const std::string& m : {out + "Master.txt", out + "Other.txt", out2 + "Master.txt"}) {
      if (m == c.master) continue;
      EXPECT_FALSE(qmtest::stdfs::exists(m)) << c.field << ": " << m;
    }
    EXPECT_EQ(rt.opened, c.opened) << c.field;
  }
}

}  // namespace
