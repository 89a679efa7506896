// The main window: its table of controls and its handlers, written once
// against the forms services.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "forms/forms.h"
#include "fsys/files.h"
#include "fsys/lister.h"
#include "merge/merge_run.h"

namespace app {

class FrmMain;

enum class Kind { Label, PictureBox, TextField, Button, CheckBox, FileList };

// The handler of a control's event.
using Handler = std::function<void(FrmMain&)>;

// What a row binds: the member of FrmMain that holds the control, if any,
// and the handler of its event, if any. The member's type is the row's
// kind, so a row cannot bind a control of another kind.
template <class Control>
struct Bind {
  Bind(Control* FrmMain::*m = nullptr, Handler h = {}) : member(m), handler(std::move(h)) {}
  Control* FrmMain::*member;
  Handler handler;
};
using AsLabel = Bind<forms::Label>;
// A picture names the row of the label of the field beside it: screen
// readers call the picture by that label, less its colon.
struct AsPicture {
  const char* label = nullptr;
};
// A field also names the row of the label that screen readers read for
// it, and may take files dropped onto it.
struct AsTextField : Bind<forms::TextField> {
  using Drop = bool (FrmMain::*)(const std::vector<std::string>& paths);
  AsTextField(forms::TextField* FrmMain::*m, const char* labelName, Handler h = {}, Drop drop = nullptr)
      : Bind(m, std::move(h)), label(labelName), onDropFiles(drop) {}
  const char* label;
  Drop onDropFiles;
};
// A button whose caption does not say what it does has a name for screen
// readers.
struct AsButton : Bind<forms::Button> {
  AsButton(forms::Button* FrmMain::*m, Handler h, const char* spokenName = nullptr)
      : Bind(m, std::move(h)), accessibleName(spokenName) {}
  const char* accessibleName;
};
using AsCheckBox = Bind<forms::CheckBox>;
using AsFileList = Bind<forms::FileList>;

// One row of the control table: the control's name, place and size in
// twips, tab index, starting text (text, caption or image name), font,
// what the window binds to it, and a label's alignment, background and
// cursor.
struct ControlRow {
  const char* name;
  forms::Rect rect;
  int tabIndex;
  const char* text;
  forms::Font font;
  std::variant<AsLabel, AsPicture, AsTextField, AsButton, AsCheckBox, AsFileList> binding;
  forms::Align align = forms::Align::Left;
  forms::Color backColor = forms::kColorBtnFace;
  bool handCursor = false;
  forms::LabelRole role = forms::LabelRole::Text;

  Kind kind() const { return static_cast<Kind>(binding.index()); }
};

// kind() counts on the order of the binding's alternatives.
template <Kind k, class T>
inline constexpr bool kKindIs =
    std::is_same_v<std::variant_alternative_t<static_cast<size_t>(k), decltype(ControlRow::binding)>, T>;
static_assert(kKindIs<Kind::Label, AsLabel> && kKindIs<Kind::PictureBox, AsPicture> &&
              kKindIs<Kind::TextField, AsTextField> && kKindIs<Kind::Button, AsButton> &&
              kKindIs<Kind::CheckBox, AsCheckBox> && kKindIs<Kind::FileList, AsFileList>);

const std::vector<ControlRow>& ControlTable();

inline constexpr int kClientWidth = 4215;   // twips
inline constexpr int kClientHeight = 4305;  // twips
inline constexpr forms::Color kLinkBlue = forms::Rgb(0, 0, 255);

// The product page that the link label opens.
const char* ProductUrl();

// The picker behind the "..." buttons: it opens at `folder` less one final
// `sep`, titled `prompt` or, when that is empty, texts::kPickFolder.
// The confirmed folder's path, or "" on cancel. Next hop:
// forms::Runtime::PickFolder.
std::string BrowseForFolder(forms::Runtime& rt, const std::string& folder, const std::string& prompt, char sep);

// A caption as a screen reader's name: less the spaces around it and a
// final colon ("Input Folder :" gives "Input Folder").
std::string SpokenName(const std::string& caption);

// Removes leading and trailing spaces (U+0020 only).
std::string Trim(const std::string& s);

// A chosen folder's path as a folder field holds it: less its leading and
// trailing spaces when `trim`, and ending with `sep`. "" when nothing is
// left. The "..." buttons and a dropped folder both go through it.
std::string FolderText(const std::string& path, bool trim, char sep);

class FrmMain {
 public:
  FrmMain(forms::Runtime& runtime, fsys::Lister& lister = fsys::SystemLister(),
          fsys::FileSystem& files = fsys::SystemFileSystem());

  // Start-up: Initialize creates the window and its controls and binds
  // them (a control member that no row binds fails here), Load gives the
  // window its icons and the link label its colour, Show centres and shows
  // it.
  void Initialize();
  void Load();
  void Show();
  // Initialize, Load, Show, then the event loop until the window closes.
  int Run();

  merge::RunOutcome cmdProcess_Click();
  void cmdInputFolder_Click();
  void cmdTargetFolder_Click();
  void cmdReset_Click();
  void Label5_Click();
  void txtMasterFilename_Change();
  void txtArticleSeparator_Change();
  // A drop from the desktop onto a folder field: one folder is written
  // into the field as the field's "..." button would write it; a file,
  // several items or a path that names no folder change nothing. The last
  // folder stays as it is. True when the field took the drop.
  bool txtInputFolder_DropFiles(const std::vector<std::string>& paths);
  bool txtTargetFolder_DropFiles(const std::vector<std::string>& paths);
  // The end of the session stopped a run and was called off: the window
  // is back, and says where the run stopped.
  void frmMain_StopCalledOff();

  forms::Form& form() { return *form_; }

  forms::TextField* txtInputFolder = nullptr;
  forms::TextField* txtTargetFolder = nullptr;
  forms::TextField* txtMasterFilename = nullptr;
  forms::TextField* txtArticleSeparator = nullptr;
  forms::Button* cmdInputFolder = nullptr;
  forms::Button* cmdTargetFolder = nullptr;
  forms::Button* cmdProcess = nullptr;
  forms::Button* cmdReset = nullptr;
  forms::CheckBox* chkOpenMaster = nullptr;
  forms::Label* lblWait = nullptr;
  forms::Label* Label5 = nullptr;
  forms::FileList* File1 = nullptr;

  // Used only by the two "..." buttons.
  std::string lastFolder;
  // True while a "..." button's picker is open. One picker at a time: a
  // click on either button meanwhile (the second click of a double click)
  // opens none.
  bool picking = false;
  // The size of the pieces in which a run reads a large article; tests and
  // benchmarks make it small or try others.
  size_t pieceSize = merge::kPieceSize;
  // Filled by each run when set (the command-line tool): the articles with
  // a lone LF, and a master that another program changed.
  merge::RunNotes* notes = nullptr;
  // Where the last run stopped, when a stop request ended it.
  merge::StopPoint lastStop;

 private:
  forms::Runtime& rt_;
  fsys::Lister& lister_;
  fsys::FileSystem& files_;
  std::unique_ptr<forms::Form> form_;
};

}  // namespace app
