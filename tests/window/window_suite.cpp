// The window suite: the same tests against every backend's real widgets.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <utility>
#include <thread>

#include "driver.h"
#include "fsys/lister.h"
#include "oracle.h"
#include "tmpdir.h"

namespace {

using qmtest::Key;
using Strings = std::vector<std::string>;

class Window : public ::testing::Test {
 protected:
  void SetUp() override { d = qmtest::MakeWindowDriver(); }
  void TearDown() override { d.reset(); }

  int Px(int twips) const { return static_cast<int>(std::lround(twips * d->Dpi() / 1440.0)); }

  enum class Start { Click, SpaceOnProcess };
  // A run over `count` articles, 1.txt and on, each holding `text`, into a
  // fresh target folder: `act` runs once, at the first pump where the
  // caption says article `at` of `count`. Returns the master's bytes.
  std::string RunActingAt(int at, int count, const std::function<void()>& act, Start start = Start::Click,
                          const std::string& text = "x") {
    qmtest::TempDir dir;
    const std::string in = dir.Sub("In"), out = dir.Sub("Out");
    for (int i = 1; i <= count; ++i) qmtest::TempDir::WriteFile(in + std::to_string(i) + ".txt", text);
    d->Frm().txtInputFolder->SetText(in);
    d->Frm().txtTargetFolder->SetText(out);
    const std::string caption =
        "Please wait processing (" + std::to_string(at) + "/" + std::to_string(count) + ")...";
    bool acted = false;
    d->OnPump([&] {
      if (!acted && d->Text("lblWait") == caption) {
        acted = true;
        act();
      }
    });
    if (start == Start::Click) {
      d->Click("cmdProcess");
    } else {
      d->Focus("cmdProcess");
      d->Press(Key::Space);
    }
    d->Settle();
    d->OnPump({});
    EXPECT_TRUE(acted) << "no pump saw \"" << caption << "\"";
    return qmtest::TempDir::ReadFile(out + "Master.txt");
  }

  std::unique_ptr<qmtest::WindowDriver> d;
};

TEST_F(Window, StartingValuesAndLayout) {
  EXPECT_EQ(d->Title(), "Quillmoss");
  // The client area and a few rows in the layout's own twips, so that the
  // table is held to them too: a field, and the link label, which reaches
  // 60 twips past the right edge and ends on the bottom one.
  EXPECT_EQ(d->ClientRect(), (qmtest::PxRect{0, 0, Px(4215), Px(4305)}));
  const std::pair<const char*, qmtest::PxRect> pinned[] = {
      {"txtInputFolder", {Px(480), Px(360), Px(3225), Px(345)}},
      {"Label5", {Px(0), Px(3870), Px(4275), Px(435)}},
  };
  for (const auto& [name, want] : pinned) {
    const qmtest::PxRect r = d->ControlRect(name);
    EXPECT_NEAR(r.x, want.x, 1) << name;
    EXPECT_NEAR(r.y, want.y, 1) << name;
    EXPECT_NEAR(r.w, want.w, 1) << name;
    EXPECT_NEAR(r.h, want.h, 1) << name;
  }

  for (const app::ControlRow& c : app::ControlTable()) {
    if (c.kind() == app::Kind::FileList) continue;  // hidden
    const qmtest::PxRect r = d->ControlRect(c.name);
    EXPECT_NEAR(r.x, Px(c.rect.left), 1) << c.name;
    EXPECT_NEAR(r.y, Px(c.rect.top), 1) << c.name;
    EXPECT_NEAR(r.w, Px(c.rect.width), 1) << c.name;
    EXPECT_NEAR(r.h, Px(c.rect.height), 1) << c.name;
  }
  const std::pair<const char*, const char*> texts[] = {
      {"Label1", "Input Folder :"},
      {"Label2", "Target Folder :"},
      {"Label3", "Master Filename :"},
      {"Label4", "Article Seperator :"},
      {"txtInputFolder", ""},
      {"txtTargetFolder", ""},
      {"txtMasterFilename", "Master.txt"},
      {"txtArticleSeparator", "%BREAK%"},
      {"cmdInputFolder", "..."},
      {"cmdTargetFolder", "..."},
      {"chkOpenMaster", " Open Master file after processing "},
      {"lblWait", ""},
      {"cmdProcess", "Process"},
      {"cmdReset", "Reset"},
      {"Label5", "Vellumark"},
  };
  for (const auto& [name, text] : texts) EXPECT_EQ(d->Text(name), text) << name;
  EXPECT_FALSE(d->Checked("chkOpenMaster"));
  for (const char* b : {"cmdInputFolder", "cmdTargetFolder", "cmdProcess", "cmdReset"}) EXPECT_TRUE(d->Enabled(b));
  EXPECT_EQ(d->Focused(), "txtInputFolder");
  EXPECT_EQ(d->Frm().Label5->ForeColor(), app::kLinkBlue);
}

TEST_F(Window, ClearedFieldsGetTheirDefaultsBack) {
  const std::pair<const char*, const char*> fields[] = {{"txtMasterFilename", "Master.txt"},
                                                        {"txtArticleSeparator", "%BREAK%"}};
  for (const auto& [field, def] : fields) {
    for (Key k : {Key::Delete, Key::Backspace}) {
      d->SelectAll(field);
      d->Type("typed");
      d->SelectAll(field);
      d->Press(k);
      EXPECT_EQ(d->Text(field), def) << field;
    }
    // Typing over the whole selection never passes through the empty text.
    d->SelectAll(field);
    d->Type("abc");
    EXPECT_EQ(d->Text(field), "abc") << field;
    d->SelectAll(field);
    d->Type("   ");
    EXPECT_EQ(d->Text(field), "   ") << field;
  }
  // The folder fields can be emptied and stay empty.
  d->Focus("txtInputFolder");
  d->Type("x");
  d->SelectAll("txtInputFolder");
  d->Press(Key::Delete);
  EXPECT_EQ(d->Text("txtInputFolder"), "");
}

// A restored default is selected whole: what is typed next replaces it,
// whichever key emptied the field.
TEST_F(Window, TypingAfterARestoredDefaultReplacesIt) {
  for (const char* field : {"txtMasterFilename", "txtArticleSeparator"}) {
    for (Key k : {Key::Backspace, Key::Delete}) {
      d->SelectAll(field);
      d->Press(k);
      d->Type("Out.txt");
      EXPECT_EQ(d->Text(field), "Out.txt") << field;
    }
  }
}

TEST_F(Window, ProgramWritesRunTheRulesBeforeReturning) {
  d->Frm().txtMasterFilename->SetText("");
  EXPECT_EQ(d->Frm().txtMasterFilename->Text(), "Master.txt");
  d->Frm().txtArticleSeparator->SetText("");
  EXPECT_EQ(d->Frm().txtArticleSeparator->Text(), "%BREAK%");
}

TEST_F(Window, ResetRestoresStartingValues) {
  app::FrmMain& f = d->Frm();
  d->Focus("txtInputFolder");
  d->Type("in");
  d->Focus("txtTargetFolder");
  d->Type("out");
  d->SelectAll("txtMasterFilename");
  d->Type("m.txt");
  d->SelectAll("txtArticleSeparator");
  d->Type("--");
  d->Click("chkOpenMaster");
  EXPECT_TRUE(d->Checked("chkOpenMaster"));
  f.lblWait->SetCaption("kept");
  f.lastFolder = "/kept/";

  for (int i = 0; i < 2; ++i) {
    d->Click("cmdReset");
    EXPECT_EQ(d->Text("txtInputFolder"), "");
    EXPECT_EQ(d->Text("txtTargetFolder"), "");
    EXPECT_EQ(d->Text("txtMasterFilename"), "Master.txt");
    EXPECT_EQ(d->Text("txtArticleSeparator"), "%BREAK%");
    EXPECT_FALSE(d->Checked("chkOpenMaster"));
    EXPECT_EQ(d->Text("lblWait"), "kept");
    EXPECT_EQ(f.lastFolder, "/kept/");
  }
}

TEST_F(Window, TabWalksTheOrder) {
  const Strings order = {"txtInputFolder",  "cmdInputFolder", "txtTargetFolder",     "txtMasterFilename",
                         "txtArticleSeparator", "cmdTargetFolder", "Picture1",        "Picture2",
                         "Picture3",        "Picture4",       "cmdProcess",          "cmdReset",
                         "chkOpenMaster",   "txtInputFolder"};
  Strings seen = {d->Focused()};
  for (size_t i = 1; i < order.size(); ++i) {
    d->Press(Key::Tab);
    seen.push_back(d->Focused());
  }
  EXPECT_EQ(seen, order);
}

TEST_F(Window, EnterAndEscapeInAFieldStartNothing) {
  for (const char* f : {"txtInputFolder", "txtMasterFilename"}) {
    d->Focus(f);
    d->Press(Key::Enter);
    d->Press(Key::Escape);
    d->Settle();
  }
  EXPECT_TRUE(d->MessagesSeen().empty());
  EXPECT_FALSE(d->Frm().form().Closed());
  EXPECT_EQ(d->Text("lblWait"), "");
}

// As in a Windows dialog, Enter clicks the push button that has the focus;
// on the check box it changes nothing.
TEST_F(Window, EnterClicksTheFocusedButton) {
  d->Focus("txtInputFolder");
  d->Type("in");
  d->Focus("cmdReset");
  d->Press(Key::Enter);
  EXPECT_EQ(d->Text("txtInputFolder"), "");

  d->AnswerNextMessageBox(forms::Answer::Ok);
  d->Focus("cmdProcess");
  d->Press(Key::Enter);
  d->Settle();
  EXPECT_EQ(d->MessagesSeen(), Strings{"Incorrect Input Folder entered."});

  d->Focus("chkOpenMaster");
  d->Press(Key::Enter);
  d->Settle();
  EXPECT_FALSE(d->Checked("chkOpenMaster"));
  EXPECT_EQ(d->MessagesSeen().size(), 1u);
}

TEST_F(Window, ProcessMergesAFolder) {
  qmtest::TempDir dir;
  const std::string in = dir.Sub("In"), out = dir.Sub("Out");
  qmtest::TempDir::WriteFile(in + "a.txt", qmtest::kArticleA);
  qmtest::TempDir::WriteFile(in + "b.txt", qmtest::kArticleB);
  qmtest::TempDir::WriteFile(in + "c.txt", "");
  qmtest::TempDir::WriteFile(out + "Master.txt", "old");
  d->Frm().txtInputFolder->SetText(in);
  d->Frm().txtTargetFolder->SetText(out);

  Strings captions;
  bool buttonsOff = true;
  d->OnPump([&] {
    const std::string c = d->Text("lblWait");
    if (captions.empty() || captions.back() != c) captions.push_back(c);
    for (const char* b : {"cmdInputFolder", "cmdTargetFolder", "cmdProcess", "cmdReset"})
      buttonsOff &= !d->Enabled(b);
  });
  d->AnswerNextMessageBox(forms::Answer::Yes);
  d->Click("cmdProcess");
  d->Settle();

  EXPECT_EQ(qmtest::TempDir::ReadFile(out + "Master.txt"), qmtest::kWorkedMaster);
  const Strings msgs = d->MessagesSeen();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].rfind("Master File " + out + "Master.txt already exists", 0), 0u) << msgs[0];
  EXPECT_EQ(captions, (Strings{"Please wait processing (1/3)...", "Please wait processing (2/3)...",
                               "Please wait processing (3/3)..."}));
  EXPECT_TRUE(buttonsOff);
  EXPECT_EQ(d->Text("lblWait"), "");
  for (const char* b : {"cmdInputFolder", "cmdTargetFolder", "cmdProcess", "cmdReset"}) EXPECT_TRUE(d->Enabled(b));
}

// The program merges articles named in any script beside ASCII ones, in
// name order without regard to case, whatever the Windows code page.
TEST_F(Window, ProcessMergesArticlesNamedInAnyScript) {
  qmtest::TempDir dir;
  const std::string in = dir.Sub("In"), out = dir.Sub("Out");
  const std::pair<const char8_t*, const char*> articles[] = {
      {u8"a.txt", "a"}, {u8"\u041F\u0440\u0438\u0432\u0435\u0442.txt", "ru"}, {u8"\u0141\u00F3d\u017A.txt", "pl"},
      {u8"\U0001F600.txt", "emoji"}, {u8"Z.txt", "z"}};
  for (const auto& [name, text] : articles)
    std::ofstream(qmtest::stdfs::path(in) / qmtest::stdfs::path(name), std::ios::binary) << text;
  d->Frm().txtInputFolder->SetText(in);
  d->Frm().txtTargetFolder->SetText(out);
  d->Click("cmdProcess");
  d->Settle();
  auto block = [](const std::string& line) { return "<p>" + line + "</p>\r\n\r\n%BREAK%\r\n\r\n"; };
  EXPECT_EQ(qmtest::TempDir::ReadFile(out + "Master.txt"),
            block("a") + block("z") + block("pl") + block("ru") + block("emoji"));
  EXPECT_TRUE(d->MessagesSeen().empty());
}

TEST_F(Window, WrongFolderIsReportedInARealMessageBox) {
  d->AnswerNextMessageBox(forms::Answer::Ok);
  d->Click("cmdProcess");
  d->Settle();
  EXPECT_EQ(d->MessagesSeen(), Strings{"Incorrect Input Folder entered."});
}

TEST_F(Window, SeparatorTypedWhileARunWorks) {
  const std::string master = RunActingAt(2, 2, [&] {
    d->SelectAll("txtArticleSeparator");
    d->Type("##");
  });
  EXPECT_EQ(master, "<p>x</p>\r\n\r\n%BREAK%\r\n\r\n<p>x</p>\r\n\r\n##\r\n\r\n");
}

// The real file system; each fault below overrides the one call it spoils.
class RealFs : public fsys::FileSystem {
 public:
  std::unique_ptr<fsys::File> OpenArticle(const std::string& path, fsys::OpenArticleResult& r,
                                          std::string& reason) override {
    return real.OpenArticle(path, r, reason);
  }
  std::unique_ptr<fsys::File> OpenMaster(const std::string& path, fsys::Status& st) override {
    return real.OpenMaster(path, st);
  }
  fsys::Status Delete(const std::string& path) override { return real.Delete(path); }
  bool SameFile(const std::string& a, const std::string& b) override { return real.SameFile(a, b); }

  fsys::FileSystem& real = fsys::SystemFileSystem();
};

// Articles that open slowly, as on a slow network share.
class SlowOpens final : public RealFs {
 public:
  std::unique_ptr<fsys::File> OpenArticle(const std::string& path, fsys::OpenArticleResult& r,
                                          std::string& reason) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return real.OpenArticle(path, r, reason);
  }
};

// A pump handles input once it has waited a few milliseconds, however slow
// the work between two pumps: keys queued while article 3 of 8 is being
// worked on reach its block and every later one.
TEST_F(Window, QueuedTypingReachesTheArticleBeingWorkedOn) {
  SlowOpens slow;
  d.reset();
  d = qmtest::MakeWindowDriver(slow);
  const std::string master = RunActingAt(3, 8, [&] { d->QueueTyping("txtArticleSeparator", "##"); });
  std::string expected;
  for (int i = 1; i <= 8; ++i) expected += std::string("<p>x</p>\r\n\r\n") + (i < 3 ? "%BREAK%" : "##") + "\r\n\r\n";
  EXPECT_EQ(master, expected);
}

// A master that cannot be opened: the run's message comes while the
// buttons are off.
class NoMaster final : public RealFs {
 public:
  std::unique_ptr<fsys::File> OpenMaster(const std::string&, fsys::Status& st) override {
    st = fsys::Status::Fail("refused");
    return nullptr;
  }
};

// An article that cannot be read, among others that can.
class UnreadableB final : public RealFs {
 public:
  std::unique_ptr<fsys::File> OpenArticle(const std::string& path, fsys::OpenArticleResult& r,
                                          std::string& reason) override {
    if (path.size() >= 5 && path.compare(path.size() - 5, 5, "b.txt") == 0) {
      r = fsys::OpenArticleResult::Failed;
      reason = "Permission denied";
      return nullptr;
    }
    return real.OpenArticle(path, r, reason);
  }
};

// A failure during the run says, in the message box itself, where the run
// stopped and what the master holds, with the path on a line of its own.
TEST_F(Window, AFailureMidRunSaysWhereTheRunStopped) {
  UnreadableB unreadable;
  d.reset();
  d = qmtest::MakeWindowDriver(unreadable);
  qmtest::TempDir dir;
  const std::string in = dir.Sub("In"), out = dir.Sub("Out");
  for (const char* n : {"a.txt", "b.txt", "c.txt"}) qmtest::TempDir::WriteFile(in + n, "x");
  d->Frm().txtInputFolder->SetText(in);
  d->Frm().txtTargetFolder->SetText(out);
  d->Click("cmdProcess");
  d->Settle();
  EXPECT_EQ(d->MessagesSeen(),
            Strings{"Could not read the article\r\n" + in + "b.txt\r\nPermission denied\r\n\r\n"
                    "The run stopped at article 2 of 3. The master file holds the articles before it."});
  EXPECT_EQ(qmtest::TempDir::ReadFile(out + "Master.txt"), "<p>x</p>\r\n\r\n%BREAK%\r\n\r\n");
  EXPECT_EQ(d->Text("lblWait"), "");
}

// A run started from the keyboard gives the focus back to the button that
// started it, whether the run reached its end or a message ended it, so
// that Space starts the next run instead of ticking the check box.
TEST_F(Window, AfterARunTheFocusIsBackOnProcess) {
  NoMaster noMaster;
  qmtest::TempDir dir;
  const std::string in = dir.Sub("In"), out = dir.Sub("Out");
  qmtest::TempDir::WriteFile(in + "a.txt", "a");
  const std::string block = "<p>a</p>\r\n\r\n%BREAK%\r\n\r\n";
  struct Case {
    const char* what;
    bool failingMaster;
    bool prompt;  // the master exists: append
    std::string input;
    std::string master;  // afterwards
    size_t messages;     // seen so far
  } cases[] = {
      {"a run to its end", false, false, in, block, 0},
      {"appended, after the prompt", false, true, in, block + block, 1},
      {"a folder that is wrong", false, false, dir.Path("gone"), block + block, 2},
      {"a master that cannot be written", true, false, in, "", 1},
  };
  for (const Case& c : cases) {
    if (c.failingMaster) {
      d.reset();
      d = qmtest::MakeWindowDriver(noMaster);
      std::remove((out + "Master.txt").c_str());
    }
    d->Frm().txtInputFolder->SetText(c.input);
    d->Frm().txtTargetFolder->SetText(out);
    if (c.prompt) d->AnswerNextMessageBox(forms::Answer::No);
    d->Focus("cmdProcess");
    d->Press(Key::Space);
    d->Settle();
    EXPECT_EQ(d->MessagesSeen().size(), c.messages) << c.what;
    EXPECT_EQ(qmtest::TempDir::ReadFile(out + "Master.txt"), c.master) << c.what;
    EXPECT_EQ(d->Focused(), "cmdProcess") << c.what;
    EXPECT_FALSE(d->Checked("chkOpenMaster")) << c.what;
  }
}

// A second Space or Enter while a run started from the keyboard lasts
// lands where it does nothing: the check box, next in the tab order, stays
// as it was and nothing is opened. The focus is back on Process after.
TEST_F(Window, ASecondKeyDuringARunChangesNothing) {
  for (Key second : {Key::Space, Key::Enter}) {
    std::string during;
    const std::string master = RunActingAt(1, 2, [&] {
      during = d->Focused();
      d->Press(second);
    }, Start::SpaceOnProcess);
    EXPECT_EQ(during.rfind("Picture", 0), 0u) << "the focus during the run: " << during;
    EXPECT_FALSE(d->Checked("chkOpenMaster"));
    EXPECT_TRUE(d->Opened().empty());
    EXPECT_TRUE(d->MessagesSeen().empty());
    EXPECT_EQ(master, "<p>x</p>\r\n\r\n%BREAK%\r\n\r\n<p>x</p>\r\n\r\n%BREAK%\r\n\r\n");
    EXPECT_EQ(d->Focused(), "cmdProcess");
  }
}

// If the user moves the focus during a run, it stays where they put it.
TEST_F(Window, FocusMovedDuringARunStaysWhereTheUserPutIt) {
  RunActingAt(2, 2, [&] { d->Focus("txtArticleSeparator"); }, Start::SpaceOnProcess);
  EXPECT_EQ(d->Focused(), "txtArticleSeparator");
}

// A double click on "..." opens one picker, and a click on either button
// while a picker is open opens no other; once it has closed, the buttons
// open pickers again.
TEST_F(Window, OnePickerAtATime) {
  d->QueueClick("cmdInputFolder", true);
  d->Settle();
  EXPECT_EQ(d->PickersSeen(), 1);
  d->QueueClick("cmdTargetFolder");
  d->QueueClick("cmdInputFolder");
  d->QueueClick("cmdTargetFolder", true);
  d->Settle();
  EXPECT_EQ(d->PickersSeen(), 2);
  d->Click("cmdTargetFolder");
  EXPECT_EQ(d->PickersSeen(), 3);
  EXPECT_EQ(d->Text("txtInputFolder"), "");
  EXPECT_EQ(d->Text("txtTargetFolder"), "");
}

TEST_F(Window, LinkLabelOpensTheProductPage) {
  d->Click("Label5");
  d->Settle();
  EXPECT_EQ(d->Opened(), Strings{app::ProductUrl()});
  EXPECT_TRUE(d->MessagesSeen().empty());
  EXPECT_EQ(d->Text("txtMasterFilename"), "Master.txt");
}

// Fields are named by their labels, without the " :", buttons by what
// they do, and nothing by a caption's padding. Each object has its role.
TEST_F(Window, ScreenReadersHearEachControlsNameAndRole) {
  const struct {
    const char* control;
    const char* name;  // null: not checked
    const char* role;
  } controls[] = {
      {"frmMain", nullptr, "window"},
      {"txtInputFolder", "Input Folder", "text"},
      {"txtTargetFolder", "Target Folder", "text"},
      {"txtMasterFilename", "Master Filename", "text"},
      {"txtArticleSeparator", "Article Seperator", "text"},
      {"cmdInputFolder", "Select Input Folder", "button"},
      {"cmdTargetFolder", "Select Target Folder", "button"},
      {"cmdProcess", "Process", "button"},
      {"cmdReset", "Reset", "button"},
      {"chkOpenMaster", "Open Master file after processing", "check box"},
      {"Picture1", "Input Folder", "graphic"},
      {"lblWait", "", "status bar"},
      {"Label5", "Vellumark", "link"},
  };
  for (const auto& c : controls) {
    if (c.name) {
      EXPECT_EQ(d->AccessibleName(c.control), c.name) << c.control;
    }
    EXPECT_EQ(d->AccessibleRole(c.control), c.role) << c.control;
  }
}

// The link's press action opens the product page, as a click does, and
// leaves the focus where it was: the link never takes it.
TEST_F(Window, TheLinksPressActionOpensThePage) {
  d->Focus("txtTargetFolder");
  d->DoAccessibleAction("Label5");
  EXPECT_EQ(d->Opened(), Strings{app::ProductUrl()});
  EXPECT_EQ(d->Focused(), "txtTargetFolder");
}

// The pictures stay tab stops; each has a name after its field's label
// and shows the focus mark while it has the focus, reached by Tab.
TEST_F(Window, PicturesAreNamedAndShowTheFocus) {
  const std::pair<const char*, const char*> pictures[] = {
      {"Picture1", "Input Folder"},
      {"Picture2", "Target Folder"},
      {"Picture3", "Master Filename"},
      {"Picture4", "Article Seperator"},
  };
  d->Focus("cmdTargetFolder");  // the tab stop before the pictures
  std::vector<std::vector<uint32_t>> plain;
  for (const auto& [picture, name] : pictures) {
    EXPECT_EQ(d->AccessibleName(picture), name);
    plain.push_back(d->Pixels(picture));
  }
  for (size_t p = 0; p < 4; ++p) {
    const char* picture = pictures[p].first;
    d->Press(Key::Tab);
    ASSERT_EQ(d->Focused(), picture);
    const std::vector<uint32_t> marked = d->Pixels(picture);
    ASSERT_EQ(marked.size(), plain[p].size()) << picture;
    size_t changed = 0;
    for (size_t i = 0; i < marked.size(); ++i) changed += marked[i] != plain[p][i];
    EXPECT_GE(changed, 20u) << picture << " shows no focus mark";
  }
  d->Press(Key::Tab);
  for (size_t p = 0; p < 4; ++p) EXPECT_EQ(d->Pixels(pictures[p].first), plain[p]) << pictures[p].first;
}

TEST_F(Window, OneDroppedFolderFillsItsFieldAndNothingElseDoes) {
  qmtest::TempDir dir;
  const std::string folder = dir.Sub("In");  // with its separator
  const std::string bare = folder.substr(0, folder.size() - 1);
  const std::string file = dir.Path("a.txt");
  qmtest::TempDir::WriteFile(file, "x");
  d->Frm().lastFolder = "kept";

  const std::vector<std::vector<std::string>> refused = {
      {file}, {bare, bare}, {bare, file}, {dir.Path("gone")}};
  for (const char* field : {"txtInputFolder", "txtTargetFolder"}) {
    for (const auto& paths : refused) {
      d->DropFiles(field, paths);
      EXPECT_EQ(d->Text(field), "") << field << " took " << paths.front() << " and " << paths.size() - 1 << " more";
    }
  }
  d->DropFiles("txtInputFolder", {bare});
  EXPECT_EQ(d->Text("txtInputFolder"), folder);
  d->DropFiles("txtTargetFolder", {folder});
  EXPECT_EQ(d->Text("txtTargetFolder"), folder);  // one separator, not two
  d->DropFiles("txtInputFolder", {file});
  EXPECT_EQ(d->Text("txtInputFolder"), folder);  // a refused drop keeps the text
  // The other fields take no files, and the picker's last folder stays.
  d->DropFiles("txtMasterFilename", {bare});
  d->DropFiles("txtArticleSeparator", {file});
  EXPECT_EQ(d->Text("txtMasterFilename"), "Master.txt");
  EXPECT_EQ(d->Text("txtArticleSeparator"), "%BREAK%");
  EXPECT_EQ(d->Frm().lastFolder, "kept");
}

// A folder whose name ends in spaces is picked and dropped by its exact
// name, onto either field. Windows names cannot end in spaces; the input
// field's rule for them there is the core's test.
TEST_F(Window, AFolderWhoseNameEndsInSpacesKeepsThem) {
  if (!fsys::SystemLister().NamesMayEndInSpaces()) GTEST_SKIP() << "names here cannot end in spaces";
  qmtest::TempDir dir;
  const std::string exact = dir.Sub("trail  ");  // with its separator
  const std::string path = exact.substr(0, exact.size() - 1);
  d->DropFiles("txtInputFolder", {path});
  EXPECT_EQ(d->Text("txtInputFolder"), exact);
  d->DropFiles("txtTargetFolder", {path});
  EXPECT_EQ(d->Text("txtTargetFolder"), exact);

  d->Frm().cmdReset_Click();
  d->Frm().lastFolder = exact;  // the picker opens there, and OK takes it
  d->AnswerPickers(forms::Answer::Ok);
  d->Click("cmdInputFolder");
  EXPECT_EQ(d->PickersSeen(), 1);
  EXPECT_EQ(d->Text("txtInputFolder"), exact);
}

TEST_F(Window, ClosingDuringARunKeepsWholeBlocks) {
  const std::string master = RunActingAt(2, 3, [&] { d->Close(); }, Start::Click, "x\r\ny");
  const std::string block = "<p>x</p>\r\n<p>y</p>\r\n\r\n%BREAK%\r\n\r\n";
  EXPECT_EQ(master, block + block);
  EXPECT_TRUE(d->Frm().form().Closed());
}

}  // namespace
