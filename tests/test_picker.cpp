// The rules of the two "..." buttons, over a picker that records what it
// was handed and answers as the test says.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/frmMain.h"
#include "fake_lister.h"
#include "forms/headless/headless.h"

namespace {

struct Picker {
  // What the next picker gives: a path, or nothing (cancel).
  std::optional<std::string> reply;
  // What the last picker was handed.
  std::string title, start;
  int opened = 0;
  std::function<void()> whileOpen;

  void Install(forms::headless::HeadlessRuntime& rt) {
    rt.pickFolder = [this](const std::string& t, const std::string& s) {
      ++opened;
      title = t;
      start = s;
      const std::optional<std::string> r = reply;
      if (whileOpen) whileOpen();
      return r;
    };
  }
};

TEST(BrowseForFolder, TitleAndStartFolder) {
  struct {
    char sep;
    const char* folder;
    const char* prompt;
    const char* start;
    const char* title;
  } cases[] = {
      {'\\', "C:\\Work\\In\\", "Select Input Folder", "C:\\Work\\In", "Select Input Folder"},
      {'\\', "C:\\Work\\In", "Select Target Folder", "C:\\Work\\In", "Select Target Folder"},
      {'\\', "C:\\Work\\\\", "p", "C:\\Work\\", "p"},  // only one separator goes
      {'\\', "C:\\", "p", "C:", "p"},                 // a drive root keeps its colon
      {'\\', "", "", "", "Please, Select a folder."},
      {'/', "/home/a/In/", "p", "/home/a/In", "p"},
      {'/', "/", "p", "", "p"},
  };
  for (const auto& c : cases) {
    forms::headless::HeadlessRuntime rt;
    Picker picker;
    picker.Install(rt);
    EXPECT_EQ(app::BrowseForFolder(rt, c.folder, c.prompt, c.sep), "") << c.folder;  // cancelled
    EXPECT_EQ(picker.start, c.start) << c.folder;
    EXPECT_EQ(picker.title, c.title) << c.folder;
  }
}

TEST(Trim, SpacesOnly) {
  EXPECT_EQ(app::Trim("  a b  "), "a b");
  EXPECT_EQ(app::Trim("\ta\t"), "\ta\t");
  EXPECT_EQ(app::Trim("   "), "");
}

class FolderButtons : public ::testing::Test {
 protected:
  // POSIX-style paths on every platform.
  FolderButtons() : lister('/'), frm(rt, lister) {
    picker.Install(rt);
    rt.firstPickerFolder = "/opt/quillmoss/";
    frm.Initialize();
    frm.Load();
  }
  void Pick(const char* button, std::optional<std::string> reply) {
    picker.reply = std::move(reply);
    rt.form()->ButtonNamed(button)->Click();
  }
  qmtest::FakeLister lister;
  Picker picker;
  forms::headless::HeadlessRuntime rt;
  app::FrmMain frm;
};

TEST_F(FolderButtons, FirstClickStartsWhereTheRuntimeSays) {
  EXPECT_EQ(frm.lastFolder, "");
  Pick("cmdInputFolder", std::nullopt);
  EXPECT_EQ(picker.start, "/opt/quillmoss");
  EXPECT_EQ(picker.title, "Select Input Folder");
  EXPECT_EQ(frm.txtInputFolder->Text(), "");
  EXPECT_EQ(frm.lastFolder, "/opt/quillmoss/");
}

TEST_F(FolderButtons, PickedFolderBecomesFolderText) {
  Pick("cmdInputFolder", "/home/a/In");
  EXPECT_EQ(frm.txtInputFolder->Text(), "/home/a/In/");
  EXPECT_EQ(frm.lastFolder, "/home/a/In/");
  Pick("cmdTargetFolder", "/");
  EXPECT_EQ(picker.start, "/home/a/In");
  EXPECT_EQ(picker.title, "Select Target Folder");
  EXPECT_EQ(frm.txtTargetFolder->Text(), "/");  // the root keeps its one separator
  Pick("cmdInputFolder", std::nullopt);
  EXPECT_EQ(picker.start, "");
  EXPECT_EQ(frm.txtInputFolder->Text(), "/home/a/In/");
  EXPECT_EQ(frm.lastFolder, "/");
}

TEST_F(FolderButtons, OnlyTheInputButtonTrimsSpaces) {
  Pick("cmdInputFolder", "/home/a/In  ");
  EXPECT_EQ(frm.txtInputFolder->Text(), "/home/a/In/");
  Pick("cmdTargetFolder", "/home/a/Out  ");
  EXPECT_EQ(frm.txtTargetFolder->Text(), "/home/a/Out  /");
  Pick("cmdInputFolder", "   ");
  EXPECT_EQ(frm.txtInputFolder->Text(), "/home/a/In/");  // nothing left: unchanged
}

// Where names may end in spaces (Linux), both buttons keep them.
TEST_F(FolderButtons, WhereNamesMayEndInSpacesBothButtonsKeepThem) {
  lister.namesMayEndInSpaces = true;
  Pick("cmdInputFolder", "/home/a/In  ");
  EXPECT_EQ(frm.txtInputFolder->Text(), "/home/a/In  /");
  Pick("cmdTargetFolder", " /home/a/Out ");
  EXPECT_EQ(frm.txtTargetFolder->Text(), " /home/a/Out /");
}

TEST_F(FolderButtons, LastFolderSurvivesResetAndTyping) {
  Pick("cmdInputFolder", "/home/a/In");
  frm.cmdReset_Click();
  frm.txtTargetFolder->SetText("/typed/");
  Pick("cmdTargetFolder", std::nullopt);
  EXPECT_EQ(picker.start, "/home/a/In");
}

// One picker at a time: while one is open, a click on either button (the
// second click of a double click) opens none, and once it has closed the
// buttons open pickers again, also after a picker that failed.
TEST_F(FolderButtons, WhileAPickerIsOpenTheButtonsOpenNoOther) {
  picker.whileOpen = [&] {
    picker.whileOpen = nullptr;
    picker.reply = "/b";
    rt.form()->ButtonNamed("cmdInputFolder")->Click();
    rt.form()->ButtonNamed("cmdTargetFolder")->Click();
  };
  Pick("cmdInputFolder", "/a");
  EXPECT_EQ(picker.opened, 1);
  EXPECT_EQ(frm.txtInputFolder->Text(), "/a/");
  EXPECT_EQ(frm.txtTargetFolder->Text(), "");
  EXPECT_EQ(frm.lastFolder, "/a/");

  picker.whileOpen = [] { throw std::runtime_error("picker failed"); };
  EXPECT_THROW(Pick("cmdTargetFolder", "/c"), std::runtime_error);
  picker.whileOpen = nullptr;
  Pick("cmdTargetFolder", "/c");
  EXPECT_EQ(picker.opened, 3);
  EXPECT_EQ(frm.txtTargetFolder->Text(), "/c/");
}

// A folder dropped onto a folder field follows its button's rule, and
// only one path that names a folder is taken.
TEST_F(FolderButtons, ADroppedFolderTakesItsButtonsRule) {
  for (const char* folder : {"/home/a/In/", "/home/a/Sp  /", "/"}) lister.Add(folder, {{".", fsys::kAttrDirectory}});
  using Paths = std::vector<std::string>;
  struct {
    bool input;
    Paths paths;
    bool taken;
    const char* text;
  } cases[] = {
      {true, {"/home/a/In"}, true, "/home/a/In/"},
      {false, {"/home/a/In/"}, true, "/home/a/In/"},
      {true, {"/home/a/Sp  "}, true, "/home/a/Sp/"},  // trimmed, as the input button does
      {false, {"/home/a/Sp  "}, true, "/home/a/Sp  /"},
      {false, {"/"}, true, "/"},
      {true, {}, false, ""},
      {true, {"/home/a/In", "/"}, false, ""},
      {false, {"/home/a/In/a.txt"}, false, ""},
  };
  auto check = [&](const auto& c) {
    frm.cmdReset_Click();
    forms::TextField* field = c.input ? frm.txtInputFolder : frm.txtTargetFolder;
    const bool taken = c.input ? frm.txtInputFolder_DropFiles(c.paths) : frm.txtTargetFolder_DropFiles(c.paths);
    const std::string what = c.paths.empty() ? "nothing" : c.paths.front();
    EXPECT_EQ(taken, c.taken) << what;
    EXPECT_EQ(field->Text(), c.text) << what;
  };
  for (const auto& c : cases) check(c);
  // Where names may end in spaces, the input field keeps them too.
  lister.namesMayEndInSpaces = true;
  std::remove_reference_t<decltype(cases[0])> spaces{true, {"/home/a/Sp  "}, true, "/home/a/Sp  /"};
  check(spaces);
  EXPECT_EQ(frm.lastFolder, "");
  EXPECT_EQ(lister.open, 0);
}

}  // namespace
