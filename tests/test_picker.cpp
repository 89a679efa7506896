#include <gtest/gtest.h>

#include "app/frmMain.h"
#include "fake_lister.h"
#include "fake_picker.h"
#include "forms/headless/headless.h"
#include "fsys/picker.h"

namespace {

using qmtest::FakePicker;
using Reply = FakePicker::Reply;

TEST(BrowseForFolder, RecordTitleAndStartFolder) {
  struct {
    char sep;
    const char* start;
    const char* prompt;
    const char* selected;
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
    FakePicker picker(c.sep);
    EXPECT_EQ(fsys::BrowseForFolder(c.start, c.prompt, picker), "") << c.start;  // cancelled
    EXPECT_EQ(picker.selected, c.selected) << c.start;
    EXPECT_EQ(picker.title, c.title) << c.start;
    EXPECT_EQ(picker.seen.hwndOwner, nullptr);
    EXPECT_EQ(picker.seen.pidlRoot, nullptr);
    EXPECT_EQ(picker.seen.pszDisplayName, nullptr);
    EXPECT_EQ(picker.seen.ulFlags, 0u);
    EXPECT_EQ(picker.seen.lpfn, &fsys::BrowseCallback);
    EXPECT_EQ(picker.seen.iImage, 0);
    EXPECT_EQ(picker.callbackResult, 0);
    EXPECT_TRUE(picker.blocks.empty()) << "block leaked";
  }
}

TEST(BrowseForFolder, ResultAndCleanUpOnEveryPath) {
  struct {
    Reply reply;
    const char* path;
    const char* result;
  } cases[] = {
      {Reply::Cancel, "", ""},
      {Reply::Path, "C:\\Work\\Out", "C:\\Work\\Out"},
      {Reply::Path, "D:\\", "D:\\"},
      {Reply::NoFileSystemPath, "", ""},
  };
  for (const auto& c : cases) {
    FakePicker picker('\\');
    picker.reply = c.reply;
    picker.path = c.path;
    EXPECT_EQ(fsys::BrowseForFolder("C:\\Start", "p", picker), c.result);
    EXPECT_TRUE(picker.blocks.empty());
    EXPECT_EQ(picker.items, 0);
  }
}

TEST(BrowseCallback, OnlyInitializedSelects) {
  FakePicker picker('\\');
  // Outside a picker call, and for other messages, nothing is sent.
  EXPECT_EQ(fsys::BrowseCallback(nullptr, fsys::kBffmInitialized, 0, 0), 0);
  EXPECT_EQ(fsys::BrowseCallback(nullptr, 2, 0, 0), 0);
  EXPECT_TRUE(picker.selected.empty());
}

TEST(Trim, SpacesOnly) {
  EXPECT_EQ(fsys::Trim("  a b  "), "a b");
  EXPECT_EQ(fsys::Trim("\ta\t"), "\ta\t");
  EXPECT_EQ(fsys::Trim("   "), "");
}

class FolderButtons : public ::testing::Test {
 protected:
  // POSIX-style paths on every platform.
  FolderButtons() : lister('/'), picker('/'), frm(rt, lister) {
    rt.picker = &picker;
    rt.programFolder = "/opt/quillmoss/";
    frm.Initialize();
    frm.Load();
  }
  void Pick(const char* button, Reply reply, const std::string& path = "") {
    picker.reply = reply;
    picker.path = path;
    rt.form()->ButtonNamed(button)->Click();
  }
  qmtest::FakeLister lister;
  FakePicker picker;
  forms::headless::HeadlessRuntime rt;
  app::FrmMain frm;
};

TEST_F(FolderButtons, FirstClickStartsAtTheProgramFolder) {
  EXPECT_EQ(frm.lastFolder, "");
  Pick("cmdInputFolder", Reply::Cancel);
  EXPECT_EQ(picker.selected, "/opt/quillmoss");
  EXPECT_EQ(picker.title, "Select Input Folder");
  EXPECT_EQ(frm.txtInputFolder->Text(), "");
  EXPECT_EQ(frm.lastFolder, "/opt/quillmoss/");
}

TEST_F(FolderButtons, PickedFolderBecomesFolderText) {
  Pick("cmdInputFolder", Reply::Path, "/home/a/In");
  EXPECT_EQ(frm.txtInputFolder->Text(), "/home/a/In/");
  EXPECT_EQ(frm.lastFolder, "/home/a/In/");
  Pick("cmdTargetFolder", Reply::Path, "/");
  EXPECT_EQ(picker.selected, "/home/a/In");
  EXPECT_EQ(picker.title, "Select Target Folder");
  EXPECT_EQ(frm.txtTargetFolder->Text(), "/");  // the root keeps its one separator
  Pick("cmdInputFolder", Reply::NoFileSystemPath);
  EXPECT_EQ(picker.selected, "");
  EXPECT_EQ(frm.txtInputFolder->Text(), "/home/a/In/");
  EXPECT_EQ(frm.lastFolder, "/");
}

TEST_F(FolderButtons, OnlyTheInputButtonTrimsSpaces) {
  Pick("cmdInputFolder", Reply::Path, "/home/a/In  ");
  EXPECT_EQ(frm.txtInputFolder->Text(), "/home/a/In/");
  Pick("cmdTargetFolder", Reply::Path, "/home/a/Out  ");
  EXPECT_EQ(frm.txtTargetFolder->Text(), "/home/a/Out  /");
  Pick("cmdInputFolder", Reply::Path, "   ");
  EXPECT_EQ(frm.txtInputFolder->Text(), "/home/a/In/");  // nothing left: unchanged
}

TEST_F(FolderButtons, LastFolderSurvivesResetAndTyping) {
  Pick("cmdInputFolder", Reply::Path, "/home/a/In");
  frm.cmdReset_Click();
  frm.txtTargetFolder->SetText("/typed/");
  Pick("cmdTargetFolder", Reply::Cancel);
  EXPECT_EQ(picker.selected, "/home/a/In");
}

TEST_F(FolderButtons, ThePickerThatReturnsLastSetsTheLastFolder) {
  // While the input picker is open, the target button picks /b.
  picker.whileOpen = [&] {
    picker.whileOpen = nullptr;
    picker.reply = Reply::Path;
    picker.path = "/b";
    rt.form()->ButtonNamed("cmdTargetFolder")->Click();
    picker.path = "/a";
  };
  Pick("cmdInputFolder", Reply::Path, "/a");
  EXPECT_EQ(frm.txtTargetFolder->Text(), "/b/");
  EXPECT_EQ(frm.txtInputFolder->Text(), "/a/");
  EXPECT_EQ(frm.lastFolder, "/a/");
  EXPECT_TRUE(picker.blocks.empty());
}

}  // namespace
