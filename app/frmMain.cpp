#include "app/frmMain.h"

#ifndef QM_PRODUCT_URL
#define QM_PRODUCT_URL "https://example.com/"
#endif

namespace app {

namespace {

const forms::Font kTahoma{"Tahoma", 8.25, false, false};
const forms::Font kTahomaBold{"Tahoma", 8.25, true, false};
const forms::Font kLinkFont{"Tahoma", 15.75, true, true};
const forms::Font kDefault{};

}  // namespace

const char* ProductUrl() { return QM_PRODUCT_URL; }

const std::vector<ControlSpec>& ControlTable() {
  using K = Kind;
  static const std::vector<ControlSpec> table = {
      {"Label1", K::Label, {240, 150, 2445, 255}, 0, "Input Folder :", kTahomaBold},
      {"Picture1", K::PictureBox, {60, 360, 405, 345}, 10, "pic_input", kDefault},
      {"txtInputFolder", K::TextField, {480, 360, 3225, 345}, 4, "", kTahoma},
      {"cmdInputFolder", K::Button, {3750, 390, 375, 315}, 5, "...", kDefault},
      {"Label2", K::Label, {240, 840, 1995, 255}, 1, "Target Folder :", kTahomaBold},
      {"Picture2", K::PictureBox, {60, 1050, 405, 345}, 11, "pic_target", kDefault},
      {"txtTargetFolder", K::TextField, {480, 1050, 3225, 345}, 6, "", kTahoma},
      {"cmdTargetFolder", K::Button, {3750, 1080, 375, 315}, 9, "...", kDefault},
      {"Label3", K::Label, {240, 1530, 1995, 255}, 2, "Master Filename :", kTahomaBold},
      {"Picture3", K::PictureBox, {60, 1740, 405, 345}, 12, "pic_master", kDefault},
      {"txtMasterFilename", K::TextField, {480, 1740, 3225, 345}, 7, merge::kDefaultMaster, kTahoma},
      {"Label4", K::Label, {240, 2220, 1995, 255}, 3, "Article Seperator :", kTahomaBold},
      {"Picture4", K::PictureBox, {60, 2430, 405, 345}, 13, "pic_separator", kDefault},
      {"txtArticleSeparator", K::TextField, {480, 2430, 3225, 345}, 8, merge::kDefaultSeparator, kTahoma},
      {"chkOpenMaster", K::CheckBox, {240, 2880, 3405, 255}, 19, " Open Master file after processing ",
       kTahomaBold},
      {"lblWait", K::Label, {30, 3180, 4185, 225}, 17, "", kTahomaBold, forms::Align::Center,
       forms::kColor3dLight},
      {"cmdProcess", K::Button, {150, 3450, 1755, 375}, 14, "Process", kTahoma},
      {"cmdReset", K::Button, {2340, 3450, 1755, 375}, 15, "Reset", kTahoma},
      {"Label5", K::Label, {0, 3870, 4275, 435}, 18, "Vellumark", kLinkFont, forms::Align::Center,
       forms::kColorBtnFace, true},
      {"File1", K::FileList, {4200, 1470, 3465, 480}, 16, "*.txt", kDefault},
  };
  return table;
}

FrmMain::FrmMain(forms::Runtime& runtime, fsys::Lister& lister, fsys::FileSystem& files)
    : rt_(runtime), lister_(lister), files_(files) {}

void FrmMain::Initialize() {
  rt_.InitCommonControls();
  form_ = rt_.CreateForm({merge::kAppTitle, kClientWidth, kClientHeight});

  for (const ControlSpec& c : ControlTable()) {
    const std::string name = c.name;
    auto place = [&](forms::ControlArgs& a) {
      a.name = name;
      a.rect = c.rect;
      a.tabIndex = c.tabIndex;
    };
    switch (c.kind) {
      case Kind::Label: {
        forms::LabelArgs a;
        place(a);
        a.caption = c.text, a.font = c.font;
        a.align = c.align, a.backColor = c.backColor, a.handCursor = c.handCursor;
        if (name == "Label5") a.onClick = [this] { Label5_Click(); };
        forms::Label* l = form_->AddLabel(a);
        if (name == "lblWait") lblWait = l;
        if (name == "Label5") Label5 = l;
        break;
      }
      case Kind::PictureBox: {
        forms::PictureBoxArgs a;
        place(a);
        a.image = c.text;
        form_->AddPictureBox(a);
        break;
      }
      case Kind::TextField: {
        forms::TextFieldArgs a;
        place(a);
        a.text = c.text, a.font = c.font;
        if (name == "txtMasterFilename") a.onChange = [this] { txtMasterFilename_Change(); };
        if (name == "txtArticleSeparator") a.onChange = [this] { txtArticleSeparator_Change(); };
        forms::TextField* t = form_->AddTextField(a);
        if (name == "txtInputFolder") txtInputFolder = t;
        if (name == "txtTargetFolder") txtTargetFolder = t;
        if (name == "txtMasterFilename") txtMasterFilename = t;
        if (name == "txtArticleSeparator") txtArticleSeparator = t;
        break;
      }
      case Kind::Button: {
        forms::ButtonArgs a;
        place(a);
        a.caption = c.text, a.font = c.font;
        if (name == "cmdProcess") a.onClick = [this] { cmdProcess_Click(); };
        if (name == "cmdReset") a.onClick = [this] { cmdReset_Click(); };
        if (name == "cmdInputFolder") a.onClick = [this] { cmdInputFolder_Click(); };
        if (name == "cmdTargetFolder") a.onClick = [this] { cmdTargetFolder_Click(); };
        forms::Button* b = form_->AddButton(a);
        if (name == "cmdInputFolder") cmdInputFolder = b;
        if (name == "cmdTargetFolder") cmdTargetFolder = b;
        if (name == "cmdProcess") cmdProcess = b;
        if (name == "cmdReset") cmdReset = b;
        break;
      }
      case Kind::CheckBox: {
        forms::CheckBoxArgs a;
        place(a);
        a.caption = c.text, a.font = c.font;
        chkOpenMaster = form_->AddCheckBox(a);
        break;
      }
      case Kind::FileList: {
        forms::FileListArgs a;
        place(a);
        a.pattern = c.text;
        File1 = form_->AddFileList(a);
        break;
      }
    }
  }
}

void FrmMain::Load() {
  form_->SetIcons("AAA", true);
  Label5->SetForeColor(kLinkBlue);
}

void FrmMain::Show() { form_->Show(); }

int FrmMain::Run() {
  Initialize();
  Load();
  Show();
  return rt_.Run(*form_);
}

merge::RunOutcome FrmMain::cmdProcess_Click() {
  merge::RunWindow w{*txtInputFolder,
                     *txtTargetFolder,
                     *txtMasterFilename,
                     *txtArticleSeparator,
                     *chkOpenMaster,
                     *lblWait,
                     *File1,
                     {cmdInputFolder, cmdTargetFolder, cmdReset, cmdProcess},
                     rt_,
                     [this] { return form_->Closed(); }};
  merge::RunSystem sys{lister_, files_};
  return merge::RunMerge(w, sys);
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

std::string BrowseForFolder(forms::Runtime& rt, const std::string& folder, const std::string& prompt, char sep) {
  std::string start = folder;
  if (!start.empty() && start.back() == sep) start.pop_back();
  const std::string title = prompt.empty() ? "Please, Select a folder." : prompt;
  return rt.PickFolder(title, start).value_or(std::string());
}

namespace {

// The two "..." buttons: pick a folder, starting at the last one, and write
// it into the field as folder text.
void PickInto(forms::Runtime& rt, std::string& lastFolder, forms::TextField& field, const char* prompt, bool trim,
              char sep) {
  if (lastFolder.empty()) lastFolder = rt.ProgramFolder();
  std::string folder = BrowseForFolder(rt, lastFolder, prompt, sep);
  if (trim) folder = Trim(folder);
  if (folder.empty()) return;
  if (folder.back() != sep) folder += sep;
  field.SetText(folder);
  lastFolder = field.Text();
}

}  // namespace

void FrmMain::cmdInputFolder_Click() {
  PickInto(rt_, lastFolder, *txtInputFolder, "Select Input Folder", true, lister_.Separator());
}

void FrmMain::cmdTargetFolder_Click() {
  PickInto(rt_, lastFolder, *txtTargetFolder, "Select Target Folder", false, lister_.Separator());
}

void FrmMain::cmdReset_Click() {
  txtInputFolder->SetText("");
  txtTargetFolder->SetText("");
  txtMasterFilename->SetText(merge::kDefaultMaster);
  txtArticleSeparator->SetText(merge::kDefaultSeparator);
  chkOpenMaster->SetValue(0);
}

void FrmMain::Label5_Click() { rt_.ShellOpen(ProductUrl()); }

void FrmMain::txtMasterFilename_Change() {
  if (txtMasterFilename->Text().empty()) txtMasterFilename->SetText(merge::kDefaultMaster);
}

void FrmMain::txtArticleSeparator_Change() {
  if (txtArticleSeparator->Text().empty()) txtArticleSeparator->SetText(merge::kDefaultSeparator);
}

}  // namespace app
