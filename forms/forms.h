// Run-time services of the window: controls made from creation-argument
// structs, the window's icons, message boxes, the event pump, the folder
// picker and the shell. One backend per platform (qt, win32) plus a
// headless one for tests and tools.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/stop.h"

namespace forms {

// All strings are in the system's narrow encoding: the ANSI code page on
// Windows, UTF-8 on Linux.

// Place and size in twips, from the top left of the client area.
struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

// An empty face means the window's default font.
struct Font {
  std::string face;
  double points = 0;
  bool bold = false;
  bool underline = false;
};

// One of the desktop's own colours, which follow its theme.
enum class SystemColor : uint8_t { None, ButtonFace, ButtonText, Light3d };

// A colour: red, green and blue, or a colour of the desktop's.
struct Color {
  SystemColor system = SystemColor::None;
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Color&) const = default;
};
constexpr Color Rgb(uint8_t red, uint8_t green, uint8_t blue) { return {SystemColor::None, red, green, blue}; }
inline constexpr Color kColorBtnText{SystemColor::ButtonText};
inline constexpr Color kColor3dLight{SystemColor::Light3d};
inline constexpr Color kColorBtnFace{SystemColor::ButtonFace};

enum class Align { Left, Center };

enum class Answer { Ok, Cancel, Yes, No };
enum class MsgStyle { Ok, YesNoCancel };

// The answer as its button reads: "OK", "Cancel", "Yes", "No".
inline const char* AnswerName(Answer a) {
  switch (a) {
    case Answer::Ok: return "OK";
    case Answer::Cancel: return "Cancel";
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
  }
  return "?";
}

struct ControlArgs {
  std::string name;
  Rect rect;
  int tabIndex = 0;
};

struct TextFieldArgs : ControlArgs {
  std::string text;
  Font font;
  std::function<void()> onChange;  // runs before a write returns, too
  // The label that names the field for screen readers: the `name` of a
  // label of the same form. Empty: none.
  std::string label;
  // What a screen reader calls the field, in place of the label's caption
  // as shown. Empty: the label's caption.
  std::string accessibleName;
  // Files or folders dropped onto the field from the desktop, as local
  // paths; answers whether the field took them. Unset: the field takes
  // no drop.
  std::function<bool(const std::vector<std::string>& paths)> onDropFiles;
};

struct ButtonArgs : ControlArgs {
  std::string caption;
  Font font;
  std::function<void()> onClick;
  // What a screen reader calls the button when its caption does not say
  // what it does. Empty: the caption.
  std::string accessibleName;
};

struct CheckBoxArgs : ControlArgs {
  std::string caption;
  Font font;
  int value = 0;
  // What a screen reader calls the check box. Empty: its caption.
  std::string accessibleName;
};

// What a label is to a screen reader: plain text; a link, which a press
// action clicks and which never takes the focus; or a status bar, whose
// changes reach the screen reader at most a few times a second, and the
// last one always.
enum class LabelRole { Text, Link, Status };

struct LabelArgs : ControlArgs {
  std::string caption;
  Font font;
  Align align = Align::Left;
  Color foreColor = kColorBtnText;
  Color backColor = kColorBtnFace;
  bool handCursor = false;
  std::function<void()> onClick;
  LabelRole role = LabelRole::Text;
};

// Image names: "pic_input", "pic_target", "pic_master", "pic_separator".
// A picture is a tab stop: it shows the platform's focus mark while it has
// the focus.
struct PictureBoxArgs : ControlArgs {
  std::string image;
  // What a screen reader calls the picture. Empty: no name.
  std::string accessibleName;
};

// Never shown. It lists "*.txt" alone (fsys/file_list.h).
struct FileListArgs : ControlArgs {};

struct FormArgs {
  std::string caption;
  int clientWidth = 0;   // twips
  int clientHeight = 0;  // twips
  // The end of the session stopped a run and was then called off: the
  // window shows again, and this runs. Only Windows calls an end off.
  std::function<void()> onStopCalledOff = nullptr;
};

class TextField {
 public:
  virtual ~TextField() = default;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  // Selects the whole text, so that the next key typed replaces it.
  virtual void SelectAll() = 0;
};

class Button {
 public:
  virtual ~Button() = default;
  virtual void SetEnabled(bool on) = 0;
  virtual bool Enabled() const = 0;
};

class CheckBox {
 public:
  virtual ~CheckBox() = default;
  virtual int Value() const = 0;  // 0 or 1
  virtual void SetValue(int value) = 0;
};

class Label {
 public:
  virtual ~Label() = default;
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetForeColor(Color color) = 0;
  virtual Color ForeColor() const = 0;
};

// The hidden list of a folder's article names; see fsys/file_list.h.
class FileList {
 public:
  virtual ~FileList() = default;
  virtual void SetPath(const std::string& folder) = 0;
  virtual int64_t Count() const = 0;
  virtual std::string Name(int64_t index) const = 0;
  // The name's file number from the listing, 0 when it gives none.
  virtual uint64_t FileId(int64_t index) const {
    (void)index;
    return 0;
  }
  // Drops one name from the list (the master file, when it lies among the
  // articles).
  virtual void Remove(int64_t index) = 0;
};

// The one window. Controls live as long as the form; a closed form keeps
// them, hidden, until the handler that runs returns.
class Form {
 public:
  virtual ~Form() = default;
  virtual TextField* AddTextField(const TextFieldArgs& args) = 0;
  virtual Button* AddButton(const ButtonArgs& args) = 0;
  virtual CheckBox* AddCheckBox(const CheckBoxArgs& args) = 0;
  virtual Label* AddLabel(const LabelArgs& args) = 0;
  virtual void AddPictureBox(const PictureBoxArgs& args) = 0;
  virtual FileList* AddFileList(const FileListArgs& args) = 0;
  // Shows the window centred, with the focus on the first tab stop.
  virtual void Show() = 0;
  // True once the user has closed the window.
  virtual bool Closed() const = 0;
  // Gives the window, and with `alsoOwner` its topmost owner, the large and
  // the small icon of the icon group `group`; a group that cannot be loaded
  // leaves them without.
  virtual void SetIcons(const std::string& group, bool alsoOwner) = 0;
  // The native window: HWND on Windows, QWidget* with Qt, a stand-in headless.
  virtual void* NativeHandle() const = 0;
};

// Process-wide services.
class Runtime {
 public:
  virtual ~Runtime() = default;
  virtual std::unique_ptr<Form> CreateForm(const FormArgs& args) = 0;
  virtual void InitCommonControls() = 0;
  // Modal; titled with `title`, no icon; Yes is the default button and
  // Escape or the close box give Cancel.
  virtual Answer ShowMessage(const std::string& text, MsgStyle style, const std::string& title) = 0;
  // Handles input and painting pending for the window, then returns.
  virtual void Pump() = 0;
  // False when a Pump now would find nothing to do. A run asks before each
  // of its millions of pumps on a large article, so this reads a flag that
  // the runtime keeps rather than making a call.
  bool PumpDue() const { return pumpDue_ == nullptr || pumpDue_->load(std::memory_order_acquire); }
  // The program has been asked to end at once (see forms/stop.h): a run
  // cuts the master back and ends, and the window ends after it.
  bool StopRequested() const { return StopSignal() != 0; }
  // Where the first folder picker opens, with its separator: the folder
  // that holds the program's executable on Windows, the user's home folder
  // on Linux, where programs live in /usr/bin.
  virtual std::string FirstPickerFolder() = 0;
  // Opens a file or web address in its associated program; the result is
  // not examined.
  virtual void ShellOpen(const std::string& target) = 0;
  // Runs the event loop until the form is closed; returns the exit code.
  virtual int EventLoop(Form& form) = 0;
  // The folder picker, titled `title`, opened with `startFolder` selected.
  // It has no owner, so the window stays usable while it is open. The
  // folder that the user confirmed, or nothing on cancel or for an item
  // without a file-system path. Asked by app::BrowseForFolder; next hop,
  // each backend's ShowFolderPicker (forms/win32/shell.h,
  // forms/qt/qt_folder_picker.h), or the headless runtime's pickFolder.
  virtual std::optional<std::string> PickFolder(const std::string& title, const std::string& startFolder) = 0;
  // While `reason` is not empty, a run lasts: Windows shows the reason when
  // the session is to end, and the user may wait for it. "" when it is over.
  virtual void SessionEndReason(const std::string& reason) { (void)reason; }

 protected:
  // The flag behind PumpDue; null when every pump is to be made.
  const std::atomic<bool>* pumpDue_ = nullptr;
};

}  // namespace forms
