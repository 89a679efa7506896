// The main window: its table of controls and its handlers, written once
// against the forms services.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "fsys/files.h"
#include "fsys/lister.h"
#include "merge/merge_run.h"

namespace app {

enum class Kind { Label, PictureBox, TextField, Button, CheckBox, FileList };

// One row of the control table; places and sizes in twips.
struct ControlSpec {
  const char* name;
  Kind kind;
  forms::Rect rect;
  int tabIndex;
  const char* text;  // text, caption or image name
  forms::Font font;
  forms::Align align = forms::Align::Left;
  forms::Color backColor = forms::kColorBtnFace;
  bool handCursor = false;
};

const std::vector<ControlSpec>& ControlTable();

inline constexpr int kClientWidth = 4215;   // twips
inline constexpr int kClientHeight = 4305;  // twips
inline constexpr forms::Color kLinkBlue = 0xFF0000;

// The product page that the link label opens.
const char* ProductUrl();

// The picker behind the "..." buttons: it opens at `folder` less one final
// `sep`, titled `prompt` or, when that is empty, "Please, Select a folder.".
// The confirmed folder's path, or "" on cancel.
std::string BrowseForFolder(forms::Runtime& rt, const std::string& folder, const std::string& prompt, char sep);

// Removes leading and trailing spaces (U+0020 only).
std::string Trim(const std::string& s);

class FrmMain {
 public:
  FrmMain(forms::Runtime& runtime, fsys::Lister& lister = fsys::SystemLister(),
          fsys::FileSystem& files = fsys::SystemFileSystem());

  // Start-up: Initialize creates the window and its controls, Load gives
  // the link label its colour, Show centres and shows it.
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

 private:
  forms::Runtime& rt_;
  fsys::Lister& lister_;
  fsys::FileSystem& files_;
  std::unique_ptr<forms::Form> form_;
};

}  // namespace app
