// What a run leaves in the window and reads from it: the window after a
// run that ends before its articles, and each field read again at its
// next use after an edit at a pump.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/texts.h"
#include "run_fixture.h"

namespace {

using forms::Answer;
using forms::MsgStyle;
using merge::RunOutcome;
using Strings = std::vector<std::string>;

using WindowRun = qmtest::RunFixture;

// A wrong folder, Cancel or a failed delete ends the run before its
// articles: each message is shown over the window as it was, nothing is
// written or deleted, and the window is left usable, its buttons on and
// its caption empty.
TEST_F(WindowRun, EveryEarlyEndLeavesTheWindowAsItWas) {
  qmtest::TempDir::WriteFile(in + "a.txt", "a");
  const std::string missing = root.Path("Missing"), master = out + "Master.txt";
  const std::string badInput = "Incorrect Input Folder entered.", badTarget = "Incorrect Target Folder entered.";
  struct {
    const char* what;
    std::string input, target;
    bool masterExists;
    Answer answer;
    bool qmtest::FaultFs::*fault;
    RunOutcome outcome;
    std::string lastMessage;
    size_t messages;
  } cases[] = {
      {"wrong input folder", missing, out, false, Answer::Cancel, nullptr, RunOutcome::BadInput, badInput, 1},
      {"both folders wrong", missing, missing, false, Answer::Cancel, nullptr, RunOutcome::BadInput, badInput, 1},
      {"empty input folder", "", out, false, Answer::Cancel, nullptr, RunOutcome::BadInput, badInput, 1},
      {"wrong target folder", in, missing, false, Answer::Cancel, nullptr, RunOutcome::BadTarget, badTarget, 1},
      {"a file as target", in, in + "a.txt", false, Answer::Cancel, nullptr, RunOutcome::BadTarget, badTarget, 1},
      {"Cancel at the prompt", in, out, true, Answer::Cancel, nullptr, RunOutcome::Cancelled,
       texts::OverwritePrompt(master), 1},
      {"a delete that fails", in, out, true, Answer::Yes, &qmtest::FaultFs::failDelete, RunOutcome::Failed,
       "Could not delete the master file " + master + ": The file is in use", 2},
      // Wine reports success on a read-only mount and leaves the file.
      {"a delete that leaves the file", in, out, true, Answer::Yes, &qmtest::FaultFs::deleteLeavesFile,
       RunOutcome::Failed, "Could not delete the master file " + master + ": the file is still there", 2},
  };
  for (const auto& c : cases) {
    qmtest::stdfs::remove(master);
    if (c.masterExists) qmtest::TempDir::WriteFile(master, "old");
    fs.failDelete = fs.deleteLeavesFile = false;
    if (c.fault) fs.*c.fault = true;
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
    ASSERT_EQ(rt.messages.size(), c.messages) << c.what;
    EXPECT_EQ(rt.messages.back().text, c.lastMessage) << c.what;
    for (const auto& m : rt.messages) {
      EXPECT_EQ(m.title, "Quillmoss") << c.what;
      EXPECT_EQ(m.style, m.text == texts::OverwritePrompt(master) ? MsgStyle::YesNoCancel : MsgStyle::Ok) << c.what;
    }
    EXPECT_EQ(shownOverUsableWindow, static_cast<int>(c.messages)) << c.what;
    // Nothing is written or deleted.
    EXPECT_EQ(qmtest::stdfs::exists(master), c.masterExists) << c.what;
    if (c.masterExists) {
      EXPECT_EQ(qmtest::TempDir::ReadFile(master), "old") << c.what;
    }
    EXPECT_EQ(fs.articleOpens, 0) << c.what;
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
TEST_F(WindowRun, EachFieldEditedAtAPumpReachesItsNextRead) {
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
