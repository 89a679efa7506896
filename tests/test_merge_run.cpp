#include <gtest/gtest.h>

#include <csignal>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/frmMain.h"
#include "fake_lister.h"
#include "fault_fs.h"
#include "forms/headless/headless.h"
#include "forms/texts.h"
#include "oracle.h"
#include "run_fixture.h"
#include "tmpdir.h"

namespace {

// The message of a failure that ends a run at article i of n, spelled out.
std::string StoppedAt(const std::string& what, const std::string& path, const std::string& reason, int i, int n) {
  return what + "\r\n" + path + "\r\n" + reason + "\r\n\r\nThe run stopped at article " + std::to_string(i) +
         " of " + std::to_string(n) + ". The master file holds the articles before it.";
}
const char kRead[] = "Could not read the article";
const char kWrite[] = "Could not write the master file";

using forms::Answer;
using forms::MsgStyle;
using merge::RunOutcome;
using Strings = std::vector<std::string>;

class MergeRun : public qmtest::RunFixture {
 protected:
  MergeRun() { form = rt.form(); }

  RunOutcome Process(const std::string& input, const std::string& target) {
    frm.txtInputFolder->SetText(input);
    frm.txtTargetFolder->SetText(target);
    return frm.cmdProcess_Click();
  }
  RunOutcome Process() { return Process(in, out); }
  // A run that reads articles in pieces of `piece` bytes.
  RunOutcome ProcessInPieces(size_t piece) {
    frm.pieceSize = piece;
    return Process();
  }

  void WorkedExample() {
    qmtest::TempDir::WriteFile(in + "a.txt", qmtest::kArticleA);
    qmtest::TempDir::WriteFile(in + "b.txt", qmtest::kArticleB);
    qmtest::TempDir::WriteFile(in + "c.txt", "");
  }
  std::string Master() const { return qmtest::TempDir::ReadFile(out + "Master.txt"); }
  bool MasterExists() const { return qmtest::stdfs::exists(out + "Master.txt"); }
  Strings Texts() const {
    Strings t;
    for (const auto& m : rt.messages) t.push_back(m.text);
    return t;
  }
  forms::headless::HeadlessForm* form;
};

const std::string kBlockX = "<p>x</p>\r\n\r\n%BREAK%\r\n\r\n";

TEST_F(MergeRun, WorkedExample) {
  WorkedExample();
  bool disabledAtEveryPump = true;
  rt.onPump = [&](long long) { disabledAtEveryPump &= AllButtons(false); };
  EXPECT_EQ(Process(), RunOutcome::Completed);
  EXPECT_EQ(Master(), qmtest::kWorkedMaster);
  EXPECT_EQ(captions, (Strings{"Please wait processing (1/3)...", "Please wait processing (2/3)...",
                               "Please wait processing (3/3)...", ""}));
  // Caption and end of each article, plus two per line: a 4, b 2, c 0.
  EXPECT_EQ(rt.pumps, 2 + 8 + 2 + 4 + 2 + 0);
  EXPECT_TRUE(disabledAtEveryPump);
  EXPECT_TRUE(AllButtons(true));
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_TRUE(rt.opened.empty());
}

// A runtime that says no pump is due is not pumped inside the lines; the
// caption's and the article's pumps stay, and the master is the same.
TEST_F(MergeRun, NoPumpDueSkipsOnlyTheLinePumps) {
  WorkedExample();
  rt.NoEventsToPump();
  EXPECT_EQ(Process(), RunOutcome::Completed);
  EXPECT_EQ(Master(), qmtest::kWorkedMaster);
  EXPECT_EQ(rt.pumps, 2 * 3);
}

TEST_F(MergeRun, OverwritePromptAnswers) {
  qmtest::TempDir::WriteFile(in + "x.txt", "x");
  const std::string old = "old content without break";
  const std::string prompt = "Master File " + out + "Master.txt already exists\r\n" +
                             "Do you wish to overwrite the file?\r\n\r\n"
                             "1) Click YES to overwrite the Master file.\r\n"
                             "2) Click NO to append to the Master file.\r\n"
                             "3) Click CANCEL to cancel the process.";
  struct {
    Answer answer;
    RunOutcome outcome;
    std::string master;
  } cases[] = {
      {Answer::Yes, RunOutcome::Completed, kBlockX},
      {Answer::No, RunOutcome::Completed, old + kBlockX},
      {Answer::Cancel, RunOutcome::Cancelled, old},
  };
  for (const auto& c : cases) {
    qmtest::TempDir::WriteFile(out + "Master.txt", old);
    rt.messages.clear();
    captions.clear();
    rt.answers = {c.answer};
    EXPECT_EQ(Process(), c.outcome);
    EXPECT_EQ(Master(), c.master);
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, prompt);
    EXPECT_EQ(rt.messages[0].style, MsgStyle::YesNoCancel);
    EXPECT_EQ(rt.messages[0].title, "Quillmoss");
    EXPECT_EQ(captions.empty(), c.answer == Answer::Cancel);
  }
}

TEST_F(MergeRun, SeparatorTypedDuringTheRun) {
  for (const char* n : {"1.txt", "2.txt", "3.txt"}) qmtest::TempDir::WriteFile(in + n, "x\r\ny");
  // Article 2 starts at pump 7 (1 caption + 4 line turns + 1 end, then its
  // caption); type at its first line turn.
  rt.onPump = [&](long long n) {
    if (n == 8) frm.txtArticleSeparator->SetText("##");
  };
  EXPECT_EQ(Process(), RunOutcome::Completed);
  const std::string body = "<p>x</p>\r\n<p>y</p>\r\n\r\n";
  EXPECT_EQ(Master(), body + "%BREAK%\r\n\r\n" + body + "##\r\n\r\n" + body + "##\r\n\r\n");
}

TEST_F(MergeRun, ClearedSeparatorComesBackBeforeItIsRead) {
  qmtest::TempDir::WriteFile(in + "x.txt", "x");
  rt.onPump = [&](long long) { frm.txtArticleSeparator->SetText(""); };
  EXPECT_EQ(Process(), RunOutcome::Completed);
  EXPECT_EQ(Master(), kBlockX);
}

TEST_F(MergeRun, EmptyFolderWritesNothing) {
  EXPECT_EQ(Process(), RunOutcome::Completed);
  EXPECT_TRUE(captions == Strings{""});
  EXPECT_FALSE(MasterExists());
  EXPECT_TRUE(AllButtons(true));

  // After Yes the old master is gone, and nothing replaces it.
  qmtest::TempDir::WriteFile(out + "Master.txt", "old");
  rt.answers = {Answer::Yes};
  EXPECT_EQ(Process(), RunOutcome::Completed);
  EXPECT_FALSE(MasterExists());

  // A stop while the empty folder is listed: no article sees it, yet the
  // run stops and opens nothing.
  frm.chkOpenMaster->SetValue(1);
  forms::StopFlag() = SIGINT;
  EXPECT_EQ(Process(), RunOutcome::Stopped);
  EXPECT_TRUE(rt.opened.empty());
  EXPECT_TRUE(AllButtons(true));
}

TEST_F(MergeRun, EmptyArticlesAreCountedButAddNothing) {
  qmtest::TempDir::WriteFile(in + "a.txt", "");
  qmtest::TempDir::WriteFile(in + "b.txt", "");
  EXPECT_EQ(Process(), RunOutcome::Completed);
  EXPECT_EQ(captions, (Strings{"Please wait processing (1/2)...", "Please wait processing (2/2)...", ""}));
  EXPECT_FALSE(MasterExists());
  EXPECT_EQ(fs.masterOpens, 0);
}

TEST_F(MergeRun, MasterInsideTheInputFolder) {
  qmtest::TempDir::WriteFile(in + "a.txt", "x");
  // New master: not yet there when the list is taken.
  EXPECT_EQ(Process(in, in), RunOutcome::Completed);
  EXPECT_EQ(qmtest::TempDir::ReadFile(in + "Master.txt"), kBlockX);
  // Appending: the master is never merged into itself.
  captions.clear();
  rt.answers = {Answer::No};
  EXPECT_EQ(Process(in, in), RunOutcome::Completed);
  EXPECT_EQ(qmtest::TempDir::ReadFile(in + "Master.txt"), kBlockX + kBlockX);
  EXPECT_EQ(captions, (Strings{"Please wait processing (1/1)...", ""}));
  // Overwriting: deleted before the list is taken.
  rt.answers = {Answer::Yes};
  EXPECT_EQ(Process(in, in), RunOutcome::Completed);
  EXPECT_EQ(qmtest::TempDir::ReadFile(in + "Master.txt"), kBlockX);
}

TEST_F(MergeRun, FolderTextsWithoutTheirSeparator) {
  WorkedExample();
  const std::string bareIn = in.substr(0, in.size() - 1), bareOut = out.substr(0, out.size() - 1);
  frm.chkOpenMaster->SetValue(1);
  EXPECT_EQ(Process(bareIn, bareOut), RunOutcome::Completed);
  EXPECT_EQ(Master(), qmtest::kWorkedMaster);
  EXPECT_FALSE(qmtest::stdfs::exists(bareOut + "Master.txt"));
  EXPECT_EQ(rt.opened, Strings{out + "Master.txt"});
}

TEST_F(MergeRun, ArticleDeletedAtAPumpIsSkipped) {
  WorkedExample();
  rt.onPump = [&](long long n) {
    if (n == 1) qmtest::stdfs::remove(in + "b.txt");
  };
  EXPECT_EQ(Process(), RunOutcome::Completed);
  EXPECT_EQ(Master(), std::string(qmtest::kWorkedMaster).substr(0, 45));
  EXPECT_FALSE(qmtest::stdfs::exists(in + "b.txt"));  // never created again
  EXPECT_EQ(captions.size(), 4u);
}

TEST_F(MergeRun, OpenMasterAfterTheRun) {
  frm.chkOpenMaster->SetValue(1);
  qmtest::TempDir::WriteFile(out + "Master.txt", "old");
  rt.answers = {Answer::Yes};
  // Nothing to write and the old master deleted: the open is still asked for.
  EXPECT_EQ(Process(), RunOutcome::Completed);
  EXPECT_EQ(rt.opened, Strings{out + "Master.txt"});
  rt.opened.clear();
  rt.answers = {Answer::Cancel};
  qmtest::TempDir::WriteFile(out + "Master.txt", "old");
  EXPECT_EQ(Process(), RunOutcome::Cancelled);
  EXPECT_TRUE(rt.opened.empty());
}

// Writes that come up short are followed by one for the rest: they either
// complete the block or fail with the system's reason, and then the master
// keeps whole blocks only.
TEST_F(MergeRun, ShortWritesAndAFullDisk) {
  struct {
    long long shortWrite, diskRoom;
    RunOutcome outcome;
    std::string master;
    int articles;
  } cases[] = {
      {7, -1, RunOutcome::Completed, qmtest::kWorkedMaster, 3},
      {-1, 10, RunOutcome::Failed, "", 1},
      {-1, 45 + 10, RunOutcome::Failed, std::string(qmtest::kWorkedMaster).substr(0, 45), 2},
      {7, 45 + 10, RunOutcome::Failed, std::string(qmtest::kWorkedMaster).substr(0, 45), 2},
  };
  WorkedExample();
  for (const auto& c : cases) {
    qmtest::TempDir::WriteFile(out + "Master.txt", "old");
    rt.answers = {Answer::No};
    rt.messages.clear();
    fs.shortWrite = c.shortWrite;
    fs.diskRoom = c.diskRoom;
    fs.articleOpens = 0;
    EXPECT_EQ(Process(), c.outcome);
    EXPECT_EQ(Master(), "old" + c.master);
    EXPECT_EQ(fs.articleOpens, c.articles);  // the run ended at the first failure
    if (c.outcome == RunOutcome::Failed) {
      ASSERT_EQ(rt.messages.size(), 2u);
      EXPECT_EQ(rt.messages[1].text,
                StoppedAt(kWrite, out + "Master.txt", "There is not enough space on the disk", c.articles, 3));
    }
    EXPECT_TRUE(AllButtons(true));
    EXPECT_EQ(captions.back(), "");
  }
}

// An article or the master that cannot be opened, read or closed: one
// message with the path and the system's reason, the run ended at that
// article, and the master as it was before it; whole or in pieces.
TEST_F(MergeRun, FilesThatFail) {
  WorkedExample();
  const std::string master = out + "Master.txt", a = in + "a.txt";
  struct {
    bool qmtest::FaultFs::*fault;
    std::string message;
  } cases[] = {
      {&qmtest::FaultFs::failOpenArticle, StoppedAt(kRead, a, "Permission denied", 1, 3)},
      {&qmtest::FaultFs::failArticleRead, StoppedAt(kRead, a, "I/O error", 1, 3)},
      {&qmtest::FaultFs::failCloseArticle, StoppedAt(kRead, a, "Input/output error", 1, 3)},
      {&qmtest::FaultFs::failOpenMaster, StoppedAt(kWrite, master, "Access is denied", 1, 3)},
      {&qmtest::FaultFs::failCloseMaster, StoppedAt(kWrite, master, "No space left on device", 1, 3)},
  };
  for (size_t piece : {merge::kPieceSize, size_t{4}}) {
    for (const auto& c : cases) {
      qmtest::TempDir::WriteFile(master, "old");
      fs.*c.fault = true;
      rt.answers = {Answer::No};
      rt.messages.clear();
      fs.articleOpens = 0;
      EXPECT_EQ(ProcessInPieces(piece), RunOutcome::Failed) << c.message;
      fs.*c.fault = false;
      ASSERT_EQ(rt.messages.size(), 2u) << c.message;
      EXPECT_EQ(rt.messages[1].text, c.message);
      EXPECT_EQ(rt.messages[1].style, MsgStyle::Ok);
      EXPECT_EQ(Master(), "old") << c.message << ", piece " << piece;
      EXPECT_EQ(fs.articleOpens, 1) << c.message;  // the run ended with the first article
      EXPECT_TRUE(AllButtons(true));
      EXPECT_EQ(captions.back(), "");
    }
  }
  // A master that cannot be opened is not created either.
  qmtest::stdfs::remove(master);
  fs.failOpenMaster = true;
  EXPECT_EQ(Process(), RunOutcome::Failed);
  EXPECT_FALSE(MasterExists());
}

// An article that shrinks while it is read is a read failure; one that
// grows is read to the length it had when it was opened.
TEST_F(MergeRun, ArticleThatChangesWhileItIsRead) {
  std::string lines;
  for (int i = 0; i < 20; ++i) lines += "line " + std::to_string(10 + i) + "\r\n";
  struct {
    size_t resizeTo;
    RunOutcome outcome;
    std::string master, message;
  } cases[] = {
      {10, RunOutcome::Failed, "old" + kBlockX, StoppedAt(kRead, in + "b.txt", "it shrank while it was read", 2, 3)},
      {lines.size() + 50, RunOutcome::Completed, "old" + kBlockX + qmtest::OracleBlock(lines) + kBlockX, ""},
  };
  for (const auto& c : cases) {
    qmtest::TempDir::WriteFile(in + "a.txt", "x");
    qmtest::TempDir::WriteFile(in + "b.txt", lines);
    qmtest::TempDir::WriteFile(in + "c.txt", "x");
    qmtest::TempDir::WriteFile(out + "Master.txt", "old");
    rt.answers = {Answer::No};
    rt.messages.clear();
    fs.masterWrites = 0;
    bool changed = false;
    rt.onPump = [&](long long) {
      // b.txt has gone out in part: a's block and b's first output.
      if (!changed && fs.masterWrites == 2) {
        qmtest::stdfs::resize_file(in + "b.txt", c.resizeTo);
        changed = true;
      }
    };
    EXPECT_EQ(ProcessInPieces(8), c.outcome);
    EXPECT_TRUE(changed);
    EXPECT_EQ(Master(), c.master);
    if (c.message.empty()) {
      EXPECT_EQ(rt.messages.size(), 1u);
    } else {
      ASSERT_EQ(rt.messages.size(), 2u);
      EXPECT_EQ(rt.messages[1].text, c.message);
    }
  }
}

// The window closed, or the program asked to end at once (a signal, the
// end of the session), at a pump of the run. A close lets the article that
// is under way finish its block; a stop cuts the master back to its length
// before that article. Either way the run opens nothing more, and the
// master is not handed to the shell.
TEST_F(MergeRun, EarlyEnds) {
  std::string lines;
  for (int i = 0; i < 20; ++i) lines += "line " + std::to_string(10 + i) + "\r\n";
  const std::string blockB = qmtest::OracleBlock(lines);
  enum What { Close, Stop };
  struct {
    const char* when;
    What what;
    size_t caption;    // of this article (1 for a.txt) ...
    long long after;   // ... this many pumps after its caption's pump
    RunOutcome outcome;
    std::string master;
    int articles, masters;
    long long stoppedAt;  // the first article whose block is not in the master
  } cases[] = {
      {"close at a's caption", Close, 1, 0, RunOutcome::WindowClosed, "old" + kBlockX, 1, 1, 0},
      {"close inside b", Close, 2, 10, RunOutcome::WindowClosed, "old" + kBlockX + blockB, 2, 2, 0},
      {"close at c's caption", Close, 3, 0, RunOutcome::WindowClosed, "old" + kBlockX + blockB + kBlockX, 3, 3, 0},
      {"stop at a's caption", Stop, 1, 0, RunOutcome::Stopped, "old", 0, 0, 1},
      {"stop inside b", Stop, 2, 10, RunOutcome::Stopped, "old" + kBlockX, 2, -1, 2},
      {"stop after a", Stop, 1, 3, RunOutcome::Stopped, "old" + kBlockX, 1, 1, 2},
      // The last article's own pump: no article is left to see it.
      {"stop after c", Stop, 3, 3, RunOutcome::Stopped, "old" + kBlockX + blockB + kBlockX, 3, 3, 4},
  };
  qmtest::TempDir::WriteFile(in + "a.txt", "x");
  qmtest::TempDir::WriteFile(in + "b.txt", lines);
  qmtest::TempDir::WriteFile(in + "c.txt", "x");
  frm.chkOpenMaster->SetValue(1);
  for (size_t piece : {merge::kPieceSize, size_t{8}}) {
    for (const auto& c : cases) {
      qmtest::TempDir::WriteFile(out + "Master.txt", "old");
      form->closed = false;
      rt.answers = {Answer::No};
      rt.messages.clear();
      rt.opened.clear();
      captions.clear();
      fs.articleOpens = fs.masterOpens = 0;
      size_t seen = 0;
      long long captionPump = 0;
      bool acted = false;
      int readsAtAct = 0;
      rt.onPump = [&](long long n) {
        if (captions.size() != seen) {
          seen = captions.size();
          captionPump = n;
        }
        if (seen == c.caption && n - captionPump == c.after) {
          if (c.what == Close) form->closed = true;
          if (c.what == Stop) forms::StopFlag() = SIGTERM;
          acted = true;
          readsAtAct = fs.articleReads;
        }
      };
      EXPECT_EQ(ProcessInPieces(piece), c.outcome) << c.when << ", piece " << piece;
      forms::StopFlag() = 0;
      EXPECT_TRUE(acted) << c.when;
      // A stop is seen at the next piece: nothing more is read.
      if (c.what == Stop) {
        EXPECT_EQ(fs.articleReads, readsAtAct) << c.when << ", piece " << piece;
      }
      EXPECT_EQ(Master(), c.master) << c.when << ", piece " << piece;
      EXPECT_EQ(fs.articleOpens, c.articles) << c.when;
      // Inside b in pieces, b's output reached the master before the stop.
      const int masters = c.masters >= 0 ? c.masters : piece == 8 ? 2 : 1;
      EXPECT_EQ(fs.masterOpens, masters) << c.when << ", piece " << piece;
      EXPECT_EQ(rt.messages.size(), 1u) << c.when;  // the prompt alone
      EXPECT_TRUE(rt.opened.empty()) << c.when;
      EXPECT_TRUE(AllButtons(true));
      EXPECT_EQ(frm.lastStop.article, c.stoppedAt) << c.when;
      EXPECT_EQ(frm.lastStop.count, c.stoppedAt ? 3 : 0) << c.when;
    }
  }
}

// A stop request that comes while the overwrite prompt waits answers it
// Cancel, whatever the button: nothing is deleted or written.
TEST_F(MergeRun, StopWhileThePromptWaitsIsCancel) {
  qmtest::TempDir::WriteFile(in + "a.txt", "x");
  for (const Answer answer : {Answer::Yes, Answer::No}) {
    qmtest::TempDir::WriteFile(out + "Master.txt", "old");
    rt.answers = {answer};
    rt.messages.clear();
    rt.onMessage = [](const forms::headless::Message&) { forms::StopFlag() = SIGTERM; };
    EXPECT_EQ(Process(), RunOutcome::Cancelled);
    forms::StopFlag() = 0;
    rt.onMessage = nullptr;
    EXPECT_EQ(Master(), "old");
    EXPECT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(frm.lastStop.count, 0);
  }
}

// The master in the input folder, appended to, is never merged into
// itself, whether it sorts before the articles or after them.
TEST_F(MergeRun, MasterAmongTheArticlesWhenAppending) {
  qmtest::TempDir::WriteFile(in + "b.txt", "x");
  for (const char* name : {"0.txt", "c.txt"}) {
    qmtest::TempDir::WriteFile(in + name, "old");
    frm.txtMasterFilename->SetText(name);
    captions.clear();
    rt.answers = {Answer::No};
    EXPECT_EQ(Process(in, in), RunOutcome::Completed) << name;
    EXPECT_EQ(qmtest::TempDir::ReadFile(in + name), "old" + kBlockX) << name;
    EXPECT_EQ(captions, (Strings{"Please wait processing (1/1)...", ""})) << name;
    qmtest::stdfs::remove(in + name);
  }
  // The master is asked about once: the articles are compared by the
  // numbers their listing gave, or one by one where it gives none (on
  // Windows, and then only when the master lies in the input folder).
  qmtest::TempDir::WriteFile(in + "c.txt", "x");
  qmtest::TempDir::WriteFile(in + "Master.txt", "old");
  frm.txtMasterFilename->SetText("Master.txt");
  fs.sameFileCalls = 0;
  rt.answers = {Answer::No};
  EXPECT_EQ(Process(in, in), RunOutcome::Completed);
  EXPECT_EQ(qmtest::TempDir::ReadFile(in + "Master.txt"), "old" + kBlockX + kBlockX);
  const bool numbered = frm.File1->FileId(0) != 0;
  EXPECT_EQ(fs.sameFileCalls, numbered ? 0 : 3);
  qmtest::stdfs::remove(in + "Master.txt");
  qmtest::TempDir::WriteFile(out + "Master.txt", "old");
  fs.sameFileCalls = 0;
  rt.answers = {Answer::No};
  EXPECT_EQ(Process(in, out), RunOutcome::Completed);
  EXPECT_EQ(fs.sameFileCalls, 0) << "the master in another folder";
}

// An article of exactly one piece keeps one read and its block one write;
// one byte more, and the output goes out as it gathers.
TEST_F(MergeRun, OnePieceBoundary) {
  struct {
    std::string article;
    int reads;
    bool oneWrite;
  } cases[] = {
      {"x\r\ny\r\nzz", 1, true},
      {"x\r\ny\r\nzzz", 2, false},
  };
  for (const auto& c : cases) {
    qmtest::TempDir::WriteFile(in + "a.txt", c.article);
    qmtest::stdfs::remove(out + "Master.txt");
    fs.articleReads = fs.masterWrites = fs.masterOpens = 0;
    EXPECT_EQ(ProcessInPieces(8), RunOutcome::Completed);
    EXPECT_EQ(Master(), qmtest::OracleBlock(c.article));
    EXPECT_EQ(fs.articleReads, c.reads) << c.article.size();
    EXPECT_EQ(fs.masterWrites == 1, c.oneWrite) << c.article.size();
    EXPECT_EQ(fs.masterOpens, 1);
  }
}

// Pieces of 1 to 17 bytes: the same master as the rules give, whatever
// the article; articles no larger than a piece keep one read, and one
// open, write and close of the master, each.
TEST_F(MergeRun, TinyPiecesGiveTheSameMaster) {
  std::string expect;
  for (size_t i = 0; i < qmtest::CutCases().size(); ++i) {
    const std::string& article = qmtest::CutCases()[i].article;
    qmtest::TempDir::WriteFile(in + "a" + std::to_string(100 + i) + ".txt", article);
    expect += qmtest::OracleBlock(article);
  }
  for (size_t piece = 1; piece <= 17; ++piece) {
    qmtest::stdfs::remove(out + "Master.txt");
    fs.articleReads = fs.masterOpens = fs.masterWrites = 0;
    int reads = 0, blocks = 0;
    for (const auto& c : qmtest::CutCases()) {
      reads += static_cast<int>((c.article.size() + piece - 1) / piece);
      blocks += !c.article.empty();
    }
    EXPECT_EQ(ProcessInPieces(piece), RunOutcome::Completed);
    EXPECT_EQ(Master(), expect) << "piece " << piece;
    EXPECT_EQ(fs.articleReads, reads) << "piece " << piece;
    EXPECT_EQ(fs.masterOpens, blocks) << "piece " << piece;
  }
  // Every article in one piece: one read each, one write for each block.
  qmtest::stdfs::remove(out + "Master.txt");
  fs.articleReads = fs.masterOpens = fs.masterWrites = 0;
  EXPECT_EQ(ProcessInPieces(200), RunOutcome::Completed);
  EXPECT_EQ(Master(), expect);
  EXPECT_EQ(fs.articleReads, static_cast<int>(qmtest::CutCases().size()) - 1);  // one article is empty
  EXPECT_EQ(fs.masterOpens, fs.masterWrites);
  EXPECT_EQ(fs.masterWrites, static_cast<int>(qmtest::CutCases().size()) - 1);  // one article is empty
  EXPECT_TRUE(rt.messages.empty());
}

// A line longer than a piece gives no turn of its own, so the window gets
// a pump between any two pieces, and inside a large piece every 256 KiB.
TEST_F(MergeRun, LongLinePumpsBetweenPieces) {
  struct {
    size_t line, piece;
    long long between;
  } cases[] = {
      {100, 10, 9},
      {5 << 18, 1 << 19, 4},  // 1.25 MiB in pieces of 512 KiB: five stretches
  };
  for (const auto& c : cases) {
    const std::string line(c.line, 'x');
    qmtest::TempDir::WriteFile(in + "a.txt", line);
    qmtest::stdfs::remove(out + "Master.txt");
    rt.pumps = 0;
    EXPECT_EQ(ProcessInPieces(c.piece), RunOutcome::Completed);
    EXPECT_EQ(Master(), qmtest::OracleBlock(line));
    // Caption, before the line, between pieces, after the line, article end.
    EXPECT_EQ(rt.pumps, 1 + 1 + c.between + 1 + 1) << "piece " << c.piece;
  }
}

// A failure in the middle of an article read in pieces, after some of its
// output reached the master: the master is cut back to its length before
// that article.
TEST_F(MergeRun, FailureInTheMiddleOfAnArticleLeavesTheOldLength) {
  std::string lines;
  for (int i = 0; i < 20; ++i) lines += "line " + std::to_string(10 + i) + "\r\n";
  struct {
    int failReadAt;
    long long diskRoom;
    std::string message;
  } cases[] = {
      {6, -1, StoppedAt(kRead, in + "b.txt", "I/O error", 2, 2)},
      {-1, static_cast<long long>(kBlockX.size()) + 30,
       StoppedAt(kWrite, out + "Master.txt", "There is not enough space on the disk", 2, 2)},
  };
  qmtest::TempDir::WriteFile(in + "a.txt", "x");
  qmtest::TempDir::WriteFile(in + "b.txt", lines);
  for (const auto& c : cases) {
    qmtest::TempDir::WriteFile(out + "Master.txt", "old");
    rt.answers = {Answer::No};
    rt.messages.clear();
    fs.articleReads = fs.masterWrites = 0;
    fs.failReadAt = c.failReadAt;
    fs.diskRoom = c.diskRoom;
    std::string masterAtMessage;
    rt.onMessage = [&](const forms::headless::Message&) { masterAtMessage = Master(); };
    EXPECT_EQ(ProcessInPieces(8), RunOutcome::Failed);
    EXPECT_GE(fs.masterWrites, 3);  // a's block, then b's output in two writes at least
    EXPECT_EQ(Master(), "old" + kBlockX);
    // Cut back before the message, which waits for the user.
    EXPECT_EQ(masterAtMessage, "old" + kBlockX);
    ASSERT_EQ(rt.messages.size(), 2u);
    EXPECT_EQ(rt.messages[1].text, c.message);
    EXPECT_TRUE(AllButtons(true));
  }
}

// The separator is read when an article's block is closed, so one typed
// while a long article is converted closes that article's block; the
// master path is read at the article's first output, so a block never
// splits between two files.
TEST_F(MergeRun, FieldsTypedDuringAnArticleReadInPieces) {
  std::string lines;
  for (int i = 0; i < 20; ++i) lines += "line " + std::to_string(10 + i) + "\r\n";
  qmtest::TempDir::WriteFile(in + "a.txt", "x");
  qmtest::TempDir::WriteFile(in + "b.txt", lines);
  qmtest::TempDir::WriteFile(in + "c.txt", "x");
  bool typed = false;
  rt.onPump = [&](long long) {
    // b.txt has gone out in part: a's block and b's first output.
    if (!typed && fs.masterWrites == 2) {
      frm.txtArticleSeparator->SetText("##");
      frm.txtMasterFilename->SetText("Other.txt");
      typed = true;
    }
  };
  EXPECT_EQ(ProcessInPieces(8), RunOutcome::Completed);
  EXPECT_TRUE(typed);
  EXPECT_EQ(Master(), kBlockX + qmtest::OracleBlock(lines, "##"));
  EXPECT_EQ(qmtest::TempDir::ReadFile(out + "Other.txt"), qmtest::OracleBlock("x", "##"));
}

// The buttons go off and on in the same order.
TEST(MergeRunButtons, DisabledAndEnabledInOrder) {
  struct LogButton : forms::Button {
    LogButton(Strings& into, std::string called) : log(into), name(std::move(called)) {}
    void SetEnabled(bool on) override { log.push_back(name + (on ? "+" : "-")); }
    bool Enabled() const override { return true; }
    Strings& log;
    std::string name;
  };
  qmtest::TempDir root;
  forms::headless::HeadlessRuntime rt;
  app::FrmMain frm(rt);
  frm.Initialize();
  Strings log;
  LogButton a(log, "in"), b(log, "target"), c(log, "reset"), d(log, "process");
  frm.txtInputFolder->SetText(root.Folder());
  frm.txtTargetFolder->SetText(root.Folder());
  merge::WindowControls w{*frm.txtInputFolder, *frm.txtTargetFolder, *frm.txtMasterFilename, *frm.txtArticleSeparator,
                     *frm.chkOpenMaster,  *frm.lblWait,         *frm.File1,          {a, b, c, d},
                     rt,                  nullptr};
  merge::RunSystem sys{fsys::SystemLister(), fsys::SystemFileSystem()};
  EXPECT_EQ(merge::RunMerge(w, sys), RunOutcome::Completed);
  EXPECT_EQ(log, (Strings{"in-", "target-", "reset-", "process-", "in+", "target+", "reset+", "process+"}));
}

}  // namespace

namespace {

// More articles than a 16-bit count holds: every one is counted.
TEST(MergeRunLimits, CountBeyond32767) {
  class NoArticles : public qmtest::FaultFs {
   public:
    std::unique_ptr<fsys::File> OpenArticle(const std::string&, fsys::OpenArticleResult& r, std::string&) override {
      ++articleOpens;
      r = fsys::OpenArticleResult::Missing;
      return nullptr;
    }
  } fs;
  std::vector<qmtest::FakeEntry> entries;
  // 'a', not "a": GCC 12 warns falsely of overlapping copies (-Wrestrict,
  // its bug 105329) when a short literal is prepended to a string.
  for (int i = 0; i < 40000; ++i) entries.push_back({'a' + std::to_string(100000 + i) + ".txt", 0x20});
  qmtest::FakeLister lister;
  lister.Add("C:\\In\\", entries);
  lister.Add("C:\\Out\\", {{".", 0x10}});
  forms::headless::HeadlessRuntime rt(lister);
  app::FrmMain frm(rt, lister, fs);
  frm.Initialize();
  std::string last;
  rt.onCaption = [&](const std::string&, const std::string& c) {
    if (!c.empty()) last = c;
  };
  frm.txtInputFolder->SetText("C:\\In\\");
  frm.txtTargetFolder->SetText("C:\\Out\\");
  EXPECT_EQ(frm.cmdProcess_Click(), merge::RunOutcome::Completed);
  EXPECT_EQ(last, "Please wait processing (40000/40000)...");
  EXPECT_EQ(fs.articleOpens, 40000);
}

}  // namespace

namespace {

// Memory giving out in the middle of a run: the buttons come back, the
// caption is cleared, and the user is told.
TEST(MergeRunLimits, OutOfMemoryMidRun) {
  struct Starved : qmtest::FaultFs {
    std::unique_ptr<fsys::File> OpenArticle(const std::string&, fsys::OpenArticleResult&, std::string&) override {
      ++articleOpens;
      throw std::bad_alloc();
    }
  } fs;
  qmtest::FakeLister lister;
  lister.Add("C:\\In\\", {{"a.txt", 0x20}, {"b.txt", 0x20}});
  lister.Add("C:\\Out\\", {{".", 0x10}});
  forms::headless::HeadlessRuntime rt(lister);
  app::FrmMain frm(rt, lister, fs);
  frm.Initialize();
  bool disabled = false;
  rt.onPump = [&](long long) { disabled = !frm.cmdProcess->Enabled(); };
  frm.txtInputFolder->SetText("C:\\In\\");
  frm.txtTargetFolder->SetText("C:\\Out\\");
  EXPECT_EQ(frm.cmdProcess_Click(), merge::RunOutcome::Failed);
  EXPECT_TRUE(disabled);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, StoppedAt("Could not merge the article", "C:\\In\\a.txt", "not enough memory", 1, 2));
  EXPECT_EQ(frm.lblWait->Caption(), "");
  for (auto* b : {frm.cmdInputFolder, frm.cmdTargetFolder, frm.cmdReset, frm.cmdProcess}) EXPECT_TRUE(b->Enabled());
  EXPECT_EQ(fs.articleOpens, 1);
}

}  // namespace

namespace {

// On Windows a folder text that ends in a slash already ends in a
// separator: the probe lists it as typed and the master path adds nothing.
TEST(MergeRunPaths, SlashEndsAWindowsFolderText) {
  qmtest::FakeLister lister;
  lister.Add("C:\\In\\", {{"a.txt", 0x20}});
  lister.Add("C:\\Out\\", {{"Master.txt", 0x20}});
  qmtest::FaultFs fs;
  forms::headless::HeadlessRuntime rt(lister);
  app::FrmMain frm(rt, lister, fs);
  frm.Initialize();
  frm.txtInputFolder->SetText("C:\\In/");
  frm.txtTargetFolder->SetText("C:\\Out/");
  rt.answers = {Answer::Cancel};
  EXPECT_EQ(frm.cmdProcess_Click(), RunOutcome::Cancelled);
  EXPECT_EQ(lister.patterns, (Strings{"C:\\In/*.*", "C:\\Out/*.*", "C:\\Out/*.*"}));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, texts::OverwritePrompt("C:\\Out/Master.txt"));
  EXPECT_EQ(merge::JoinPath("C:\\In/", "a.txt", '\\'), "C:\\In/a.txt");
  EXPECT_EQ(merge::JoinPath("/in\\", "a.txt", '/'), "/in\\/a.txt");  // a backslash is a letter on Linux
}

}  // namespace
