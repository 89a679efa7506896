/*
 * Builds the main window from a static table of control rows and sends its events to FrmMain's
 * handlers. Initialize walks ControlTable once. For each row it visits the binding variant, fills
 * the matching forms argument struct, creates the control through form_, and stores the pointer in
 * the FrmMain member the row names. It then checks that every control member was bound and that
 * every label a field or picture names exists. Run calls Initialize, Load, Show and then the event
 * loop, so handlers only ever see bound members. The two folder buttons share PickInto and the two
 * drop handlers share DropInto, both driven by a FolderField; all of these pass paths through
 * FolderText.
 */
#include "app/frmMain.h"

#include <stdexcept>

#include "forms/texts.h"
#include "fsys/probe.h"

namespace app {

namespace {

const forms::Font kTahoma{"Tahoma", 8.25, false, false};
const forms::Font kTahomaBold{"Tahoma", 8.25, true, false};
const forms::Font kLinkFont{"Tahoma", 15.75, true, true};
const forms::Font kDefault{};

}  // namespace

const char* ProductUrl() { return QM_PRODUCT_URL; }

const std::vector<ControlRow>& ControlTable() {
  using F = FrmMain;
  using forms::Align;
  // Built once on first call and returned by reference, so the row pointers that LabelRow returns
  // stay valid for the program's life. A rect is left, top, width, height in twips: Label5's 3870
  // + 435 = 4305 reaches kClientHeight exactly. File1 starts at 4200 of the 4215-twip client
  // width, so nearly all of it lies past the right edge.
  static const std::vector<ControlRow> table = {
      {"Label1", {240, 150, 2445, 255}, 0, texts::kInputFolderLabel, kTahomaBold, AsLabel{}},
      {"Picture1", {60, 360, 405, 345}, 10, "pic_input", kDefault, AsPicture{"Label1"}},
      {"txtInputFolder", {480, 360, 3225, 345}, 4, "", kTahoma, AsTextField{&F::txtInputFolder, "Label1", {}, &F::txtInputFolder_DropFiles}},
      {"cmdInputFolder", {3750, 390, 375, 315}, 5, texts::kBrowseButton, kDefault,
       AsButton{&F::cmdInputFolder, &F::cmdInputFolder_Click, texts::kPickInputFolder}},
      {"Label2", {240, 840, 1995, 255}, 1, texts::kTargetFolderLabel, kTahomaBold, AsLabel{}},
      {"Picture2", {60, 1050, 405, 345}, 11, "pic_target", kDefault, AsPicture{"Label2"}},
      {"txtTargetFolder", {480, 1050, 3225, 345}, 6, "", kTahoma, AsTextField{&F::txtTargetFolder, "Label2", {}, &F::txtTargetFolder_DropFiles}},
      {"cmdTargetFolder", {3750, 1080, 375, 315}, 9, texts::kBrowseButton, kDefault,
       AsButton{&F::cmdTargetFolder, &F::cmdTargetFolder_Click, texts::kPickTargetFolder}},
      {"Label3", {240, 1530, 1995, 255}, 2, texts::kMasterFilenameLabel, kTahomaBold, AsLabel{}},
      {"Picture3", {60, 1740, 405, 345}, 12, "pic_master", kDefault, AsPicture{"Label3"}},
      {"txtMasterFilename", {480, 1740, 3225, 345}, 7, texts::kDefaultMaster, kTahoma,
       AsTextField{&F::txtMasterFilename, "Label3", &F::txtMasterFilename_Change}},
      {"Label4", {240, 2220, 1995, 255}, 3, texts::kArticleSeparatorLabel, kTahomaBold, AsLabel{}},
      {"Picture4", {60, 2430, 405, 345}, 13, "pic_separator", kDefault, AsPicture{"Label4"}},
      {"txtArticleSeparator", {480, 2430, 3225, 345}, 8, texts::kDefaultSeparator, kTahoma,
       AsTextField{&F::txtArticleSeparator, "Label4", &F::txtArticleSeparator_Change}},
      {"chkOpenMaster", {240, 2880, 3405, 255}, 19, texts::kOpenMasterCheck, kTahomaBold,
       AsCheckBox{&F::chkOpenMaster}},
      {"lblWait", {30, 3180, 4185, 225}, 17, "", kTahomaBold, AsLabel{&F::lblWait}, Align::Center,
       forms::kColor3dLight, false, forms::LabelRole::Status},
      {"cmdProcess", {150, 3450, 1755, 375}, 14, texts::kProcessButton, kTahoma,
       AsButton{&F::cmdProcess, &F::cmdProcess_Click}},
      {"cmdReset", {2340, 3450, 1755, 375}, 15, texts::kResetButton, kTahoma,
       AsButton{&F::cmdReset, &F::cmdReset_Click}},
      {"Label5", {0, 3870, 4275, 435}, 18, texts::kLink, kLinkFont, AsLabel{&F::Label5, &F::Label5_Click},
       Align::Center, forms::kColorBtnFace, true, forms::LabelRole::Link},
      {"File1", {4200, 1470, 3465, 480}, 16, "", kDefault, AsFileList{&F::File1}},
  };
  return table;
}

// Only stores the references; form_ stays null until Initialize, so form(), Load, Show and every
// handler need Initialize to have run first.
FrmMain::FrmMain(forms::Runtime& runtime, fsys::Lister& lister, fsys::FileSystem& files)
    : rt_(runtime), lister_(lister), files_(files) {}

namespace {

// Merges Initialize's lambdas into one visitor, so std::visit calls the one whose parameter
// matches the row's active binding.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Needed by compilers without aggregate deduction (clang before 17).
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Copies the fields that every control kind shares; each visitor lambda then sets the fields of
// its own kind.
template <class Args>
Args Placed(const ControlRow& row) {
  Args a;
  a.name = row.name;
  a.rect = row.rect;
  a.tabIndex = row.tabIndex;
  return a;
}

// An empty Handler gives an empty function, so the control gets no callback. Otherwise the window
// is captured by reference, so FrmMain must outlive the form that holds the callback.
std::function<void()> Bound(FrmMain& frm, const Handler& handler) {
  if (!handler) return {};
  return [&frm, handler] { handler(frm); };
}

// The label row of that name, or null.
const ControlRow* LabelRow(const char* name) {
  if (!name) return nullptr;
  for (const ControlRow& r : ControlTable())
    if (r.kind() == Kind::Label && std::string(r.name) == name) return &r;
  return nullptr;
}

// A null member means the row stores no control, as with Label1 to Label4. A member that is
// already set throws, so two rows can never share one member, and a second Initialize on the same
// FrmMain throws at its first bound row.
template <class Control>
void BindMember(FrmMain& frm, Control* FrmMain::*member, Control* control, const char* name) {
  if (member == nullptr) return;
  if (frm.*member != nullptr) throw std::logic_error(std::string("control table: a second row binds ") + name);
  frm.*member = control;
}

}  // namespace

// Common controls are initialised before the form and any control is made. The form's arguments
// end with a callback that calls frmMain_StopCalledOff.
void FrmMain::Initialize() {
  rt_.InitCommonControls();
  form_ = rt_.CreateForm({texts::kTitle, kClientWidth, kClientHeight, [this] { frmMain_StopCalledOff(); }});

  for (const ControlRow& row : ControlTable()) {
    std::visit(Overloaded{
                   [&](const AsLabel& b) {
                     auto a = Placed<forms::LabelArgs>(row);
                     a.caption = row.text, a.font = row.font;
                     a.align = row.align, a.backColor = row.backColor, a.handCursor = row.handCursor;
                     a.role = row.role;
                     // Label1 to Label4 use AsLabel{}, so they get neither a click callback nor a
                     // member; only lblWait and Label5 are stored.
                     a.onClick = Bound(*this, b.handler);
                     BindMember(*this, b.member, form_->AddLabel(a), row.name);
                   },
                   [&](const AsPicture& b) {
                     auto a = Placed<forms::PictureBoxArgs>(row);
                     a.image = row.text;
                     // The picture takes the spoken name of the label row it names; with no such
                     // row it gets none here, and the check after the loop throws.
                     if (const ControlRow* label = LabelRow(b.label)) a.accessibleName = SpokenName(label->text);
                     form_->AddPictureBox(a);
                   },
                   [&](const AsTextField& b) {
                     auto a = Placed<forms::TextFieldArgs>(row);
                     a.text = row.text, a.font = row.font;
                     a.onChange = Bound(*this, b.handler);
                     a.label = b.label;
                     if (const ControlRow* label = LabelRow(b.label)) a.accessibleName = SpokenName(label->text);
                     // The member-function pointer is called on this window, and its bool tells
                     // the form whether the field took the drop.
                     if (auto drop = b.onDropFiles)
                       a.onDropFiles = [this, drop](const std::vector<std::string>& p) { return (this->*drop)(p); };
                     BindMember(*this, b.member, form_->AddTextField(a), row.name);
                   },
                   [&](const AsButton& b) {
                     auto a = Placed<forms::ButtonArgs>(row);
                     a.caption = row.text, a.font = row.font;
                     a.onClick = Bound(*this, b.handler);
                     // Only rows that give a spoken name set one, as the two "..." buttons do; the
                     // other buttons keep their captions.
                     if (b.accessibleName) a.accessibleName = b.accessibleName;
                     BindMember(*this, b.member, form_->AddButton(a), row.name);
                   },
                   [&](const AsCheckBox& b) {
                     auto a = Placed<forms::CheckBoxArgs>(row);
                     a.caption = row.text, a.font = row.font;
                     a.accessibleName = SpokenName(row.text);
                     BindMember(*this, b.member, form_->AddCheckBox(a), row.name);
                   },
                   [&](const AsFileList& b) {
                     auto a = Placed<forms::FileListArgs>(row);
                     BindMember(*this, b.member, form_->AddFileList(a), row.name);
                   },
               },
               row.binding);
  }

  // Every control that the handlers use has its row.
  const void* const members[] = {txtInputFolder, txtTargetFolder, txtMasterFilename, txtArticleSeparator,
                                 cmdInputFolder, cmdTargetFolder, cmdProcess,        cmdReset,
                                 chkOpenMaster,  lblWait,         Label5,            File1};
  // Together with BindMember's duplicate check, this makes each of the twelve control members
  // bound by exactly one row.
  for (const void* m : members)
    if (m == nullptr) throw std::logic_error("control table: a control of the window has no row");
  // The label that a field or a picture names is a label of the table.
  for (const ControlRow& row : ControlTable()) {
    const char* label = nullptr;
    if (const auto* field = std::get_if<AsTextField>(&row.binding)) label = field->label;
    if (const auto* picture = std::get_if<AsPicture>(&row.binding)) label = picture->label;
    // A null label name is skipped; a name with no Label-kind row throws and names the offending
    // row.
    if (label && !LabelRow(label))
      throw std::logic_error(std::string("control table: ") + row.name + " names no label row");
  }
}

// Dereferences form_ and Label5, so it needs Initialize first.
void FrmMain::Load() {
  form_->SetIcons("AAA", true);
  Label5->SetForeColor(kLinkBlue);
}

void FrmMain::Show() { form_->Show(); }

int FrmMain::Run() {
  Initialize();
  Load();
  Show();
  // The order matters, because Load and Show use what Initialize made; the exit code is the event
  // loop's.
  return rt_.EventLoop(*form_);
}

// Dereferences every control member, so it needs Initialize first. The form's closed state is
// passed as a callback, so the run can ask for it.
merge::RunOutcome FrmMain::cmdProcess_Click() {
  merge::WindowControls w{*txtInputFolder,
                     *txtTargetFolder,
                     *txtMasterFilename,
                     *txtArticleSeparator,
                     *chkOpenMaster,
                     *lblWait,
                     *File1,
                     {*cmdInputFolder, *cmdTargetFolder, *cmdReset, *cmdProcess},
                     rt_,
                     [this] { return form_->Closed(); }};
  // Cleared before each run so that frmMain_StopCalledOff never reports a stop point left by an
  // earlier run; the run writes it through the pointer in sys.
  lastStop = {};
  merge::RunSystem sys{lister_, files_, pieceSize, notes, &lastStop};
  return merge::RunMerge(w, sys);
}

// Trims, drops one final colon, then trims again: "  Name: " gives "Name:" and then "Name". Only
// one colon goes, so "A::" gives "A:".
std::string SpokenName(const std::string& caption) {
  std::string name = Trim(caption);
  if (!name.empty() && name.back() == ':') name = Trim(name.substr(0, name.size() - 1));
  return name;
}

// Only U+0020 counts, so tabs stay. For "  ab c ", b is 2 and e is 5, giving substr(2, 4) = "ab
// c"; an empty or all-space string gives "".
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// At most one final separator is dropped: with '/' as sep, "/data/in/" opens at "/data/in". A
// cancelled picker's empty optional becomes "".
std::string BrowseForFolder(forms::Runtime& rt, const std::string& folder, const std::string& prompt, char sep) {
  std::string start = folder;
  if (!start.empty() && start.back() == sep) start.pop_back();
  const std::string title = prompt.empty() ? texts::kPickFolder : prompt;
  return rt.PickFolder(title, start).value_or(std::string());
}

// With trim, " /data/in " becomes "/data/in/", and a path already ending in sep gains nothing.
// Empty input, or all spaces when trimming, stays "", which both callers take as nothing chosen.
std::string FolderText(const std::string& path, bool trim, char sep) {
  std::string folder = trim ? Trim(path) : path;
  if (!folder.empty() && folder.back() != sep) folder += sep;
  return folder;
}

namespace {

// A folder field and how its "..." button fills it: the picker's prompt,
// and whether the chosen path loses its spaces where names cannot end in
// them.
struct FolderField {
  forms::TextField* FrmMain::*field;
  const char* prompt;
  bool trim;
};
// Only the input folder's text may be trimmed; the target folder's path is kept exactly as picked.
constexpr FolderField kInputFolder{&FrmMain::txtInputFolder, texts::kPickInputFolder, true};
constexpr FolderField kTargetFolder{&FrmMain::txtTargetFolder, texts::kPickTargetFolder, false};

// The input field's trim is for Windows, whose names cannot end in spaces;
// where they can, a folder's text is its exact name.
bool Trims(const FolderField& f, const fsys::Lister& lister) { return f.trim && !lister.NamesMayEndInSpaces(); }

// The two "..." buttons: pick a folder, starting at the last one, and write
// it into the field as folder text.
void PickInto(FrmMain& frm, forms::Runtime& rt, fsys::Lister& lister, const FolderField& f) {
  // A click while either picker is open returns at once.
  if (frm.picking) return;
  const char sep = lister.Separator();
  // The first pick starts at the runtime's chosen folder; later picks start at the last folder
  // written.
  if (frm.lastFolder.empty()) frm.lastFolder = rt.FirstPickerFolder();
  std::string picked;
  {
    // The guard object resets picking when the block ends, even if the picker throws, so the
    // buttons cannot stay locked.
    frm.picking = true;
    struct Done {
      bool& picking;
      ~Done() { picking = false; }
    } done{frm.picking};
    picked = BrowseForFolder(rt, frm.lastFolder, f.prompt, sep);
  }
  const std::string folder = FolderText(picked, Trims(f, lister), sep);
  // A cancel gives "", so the field and lastFolder both keep their values.
  if (folder.empty()) return;
  forms::TextField& field = *(frm.*f.field);
  field.SetText(folder);
  // Read back from the field, so lastFolder holds the text exactly as the field stored it.
  frm.lastFolder = field.Text();
}

// One dropped path that names a folder (one that can be listed, as a run
// asks) fills the field as its button would.
bool DropInto(FrmMain& frm, fsys::Lister& lister, const FolderField& f, const std::vector<std::string>& paths) {
  // Several paths, none, or one that fsys::PathExists rejects are refused.
  if (paths.size() != 1 || !fsys::PathExists("", paths.front(), lister)) return false;
  const std::string folder = FolderText(paths.front(), Trims(f, lister), lister.Separator());
  // A path of only spaces on the trimming field leaves nothing, so the drop is refused. Unlike
  // PickInto, this leaves lastFolder unchanged.
  if (folder.empty()) return false;
  (frm.*f.field)->SetText(folder);
  return true;
}

}  // namespace

void FrmMain::cmdInputFolder_Click() { PickInto(*this, rt_, lister_, kInputFolder); }

void FrmMain::cmdTargetFolder_Click() { PickInto(*this, rt_, lister_, kTargetFolder); }

bool FrmMain::txtInputFolder_DropFiles(const std::vector<std::string>& paths) {
  return DropInto(*this, lister_, kInputFolder, paths);
}

bool FrmMain::txtTargetFolder_DropFiles(const std::vector<std::string>& paths) {
  return DropInto(*this, lister_, kTargetFolder, paths);
}

// Restores the table's starting texts and sets the check box's value to 0; lastFolder and lastStop
// are kept.
void FrmMain::cmdReset_Click() {
  txtInputFolder->SetText("");
  txtTargetFolder->SetText("");
  txtMasterFilename->SetText(texts::kDefaultMaster);
  txtArticleSeparator->SetText(texts::kDefaultSeparator);
  chkOpenMaster->SetValue(0);
}

void FrmMain::Label5_Click() { rt_.ShellOpen(ProductUrl()); }

namespace {

// An emptied field gets its default back, selected whole, so that the next
// key replaces it rather than joining it wherever the caret landed.
void RestoreDefault(forms::TextField& field, const char* def) {
  // A non-empty field is left alone. If SetText raises Change again, that call sees the default
  // and returns, so there is no loop.
  if (!field.Text().empty()) return;
  field.SetText(def);
  field.SelectAll();
}

}  // namespace

void FrmMain::txtMasterFilename_Change() { RestoreDefault(*txtMasterFilename, texts::kDefaultMaster); }

void FrmMain::txtArticleSeparator_Change() { RestoreDefault(*txtArticleSeparator, texts::kDefaultSeparator); }

void FrmMain::frmMain_StopCalledOff() {
  if (lastStop.count == 0) return;  // no run had begun its articles
  // Copied and cleared before the message box, so the stop is reported once, and a call made while
  // the box is open finds count 0.
  const merge::StopPoint at = lastStop;
  lastStop = {};
  rt_.ShowMessage(texts::StoppedAtArticle(at.article, at.count), forms::MsgStyle::Ok, texts::kTitle);
}

}  // namespace app
