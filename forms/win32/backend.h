// Win32 backend: its internal classes.
// Implements: the declarations of the runtime, the form window, what
// every control window shares, and the subclasses of access.cpp. Leaves out: the calls under the picker and
// the icons (shell.h) and what callers and tests see (win32.h).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "forms/toolkit.h"
#include "forms/win32/win32.h"

namespace forms::win32 {

class Win32Form;

// What every control window shares: its name, window and tab place, and
// the hooks through which the form passes it notifications.
class NativeControl {
 public:
  NativeControl(Win32Form& form, const ControlArgs& args) : form_(form), name_(args.name), tab_(args.tabIndex) {}
  virtual ~NativeControl() = default;

  const std::string& name() const { return name_; }
  int tabIndex() const { return tab_; }
  HWND hwnd() const { return hwnd_; }
  void set_hwnd(HWND h) { hwnd_ = h; }

  // A WM_COMMAND notification from the control.
  virtual void OnCommand(int /*code*/) {}
  // Enter while the control has the focus.
  virtual void OnEnter() {}
  // WM_CTLCOLORSTATIC: the background brush, or null for the default.
  virtual HBRUSH OnColor(HDC /*dc*/) { return nullptr; }
  // The cursor over the control, or null for the class cursor.
  virtual HCURSOR Cursor() const { return nullptr; }
  // True for a label, which never paints over another control.
  virtual bool IsLabel() const { return false; }
  // True for a picture: a tab stop where no key does anything.
  virtual bool IsPicture() const { return false; }

 protected:
  std::string WindowText() const;
  Win32Form& form_;

 private:
  std::string name_;
  int tab_;
  HWND hwnd_ = nullptr;
};

// What a window's accessible object (its client area's, or the window's
// own) is to screen readers where the system's says otherwise or nothing:
// its name (empty: the system's), its MSAA role (0: the system's), and
// whether its default action clicks it, as a link's does.
struct AccessibleInfo {
  std::string name;
  long role = 0;
  bool clicks = false;
  LONG object = OBJID_CLIENT;
};
void SetAccessible(HWND control, const AccessibleInfo& info);

// A text of the core as UTF-16, every name in it exact.
std::wstring Wide(const std::string& text);
// Names a control's window for screen readers in place of its caption.
inline void SetAccessibleName(HWND control, const std::string& name) { SetAccessible(control, {name}); }
// Lets the shell drop files onto a control's window; `onDrop` gets their
// paths.
void AcceptDroppedFiles(HWND control, std::function<void(const std::vector<std::string>&)> onDrop);

class Win32Runtime final : public Runtime {
 public:
  explicit Win32Runtime(Hooks hooks);
  ~Win32Runtime() override;

  std::unique_ptr<Form> CreateForm(const FormArgs& args) override;
  void InitCommonControls() override;
  Answer ShowMessage(const std::string& text, MsgStyle style, const std::string& title) override;
  void Pump() override;
  std::string FirstPickerFolder() override;
  void ShellOpen(const std::string& target) override;
  int EventLoop(Form& form) override;
  std::optional<std::string> PickFolder(const std::string& title, const std::string& startFolder) override;
  void SessionEndReason(const std::string& reason) override;

  HINSTANCE instance() const { return instance_; }
  int dpiX() const { return dpiX_; }
  int dpiY() const { return dpiY_; }

  // Called by the form when its window is gone, and when the form object
  // itself goes.
  void FormDestroyed();
  void FormDeleted(Win32Form* form);

 private:
  Hooks hooks_;
  HINSTANCE instance_;
  PumpThrottle throttle_;
  int dpiX_ = 96, dpiY_ = 96;
  Win32Form* form_ = nullptr;
  bool running_ = false;
  // COM, which the shell's picker wants, is set up on its first use.
  bool comTried_ = false;
  bool com_ = false;
};

class Win32Form final : public Form {
 public:
  Win32Form(const FormArgs& args, Win32Runtime& rt);
  ~Win32Form() override;

  TextField* AddTextField(const TextFieldArgs& args) override;
  Button* AddButton(const ButtonArgs& args) override;
  CheckBox* AddCheckBox(const CheckBoxArgs& args) override;
  Label* AddLabel(const LabelArgs& args) override;
  void AddPictureBox(const PictureBoxArgs& args) override;
  FileList* AddFileList(const FileListArgs& args) override;
  void Show() override;
  bool Closed() const override { return closed_; }
  void SetIcons(const std::string& group, bool alsoOwner) override;
  void* NativeHandle() const override { return hwnd_; }

  HWND hwnd() const { return hwnd_; }
  Win32Runtime& runtime() { return rt_; }
  NativeControl* Find(const std::string& name) const;
  NativeControl* Find(HWND hwnd) const;

  // A button that had the focus when it was disabled, and the control the
  // focus went on to: enabled again, the button takes the focus back if it
  // is still there.
  struct FocusReturn {
    HWND from = nullptr, to = nullptr;
  };
  FocusReturn& focusReturn() { return focusReturn_; }
  // The control that has the focus, or that gets it when the window is
  // next activated.
  HWND FocusedControl() const;
  // Gives `control` the focus, now or when the window is next activated.
  void GiveFocus(HWND control);
  // Where the focus of a button that is being disabled goes: the picture
  // before it in the tab order, where a stray Space or Enter does nothing.
  // Null when there is none.
  HWND QuietPlace(HWND from) const;

  // Every event handler of the program runs through here, so that a close
  // during a handler waits until it has returned.
  void RunHandler(const std::function<void()>& handler);

  // Creates a child window for `control` at its place, in its font; with
  // `unicode` a window of the W functions, which holds any letter.
  HWND CreateChild(NativeControl& control, const char* windowClass, const std::string& text, DWORD style,
                   DWORD exStyle, const Rect& rect, const Font& font, bool unicode = false);
  int PxX(int twips) const;
  int PxY(int twips) const;
  // Limits `dc`, a label's, to the label's place less the places of the
  // other controls, which it must never paint over.
  void ClipLabel(HWND label, HDC dc) const;
  // Gives the control the largest size of `font`, up to the table's, at
  // which the width that `needs` measures in the control's font fits the
  // control.
  void FitCaption(NativeControl& control, const Font& font, const std::function<int()>& needs);

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  template <class T>
  T* Own(std::unique_ptr<T> control);
  HFONT FontFor(const Font& font);
  std::vector<NativeControl*> TabOrder() const;
  std::vector<NativeControl*> ZOrder() const;
  HWND FirstTabStop() const;
  void RestoreFocus();
  void DestroyIfClosed();

  Win32Runtime& rt_;
  HandlerGuard guard_;
  HWND hwnd_ = nullptr;
  bool closed_ = false;
  bool sessionStop_ = false;
  std::function<void()> onStopCalledOff_;
  HWND focus_ = nullptr;
  FocusReturn focusReturn_;
  int nextId_ = 1000;
  std::vector<std::unique_ptr<NativeControl>> controls_;
  std::map<HWND, NativeControl*> byHwnd_;
  // Each field and the name of the label that names it.
  std::map<NativeControl*, std::string> labelOf_;
  std::vector<std::unique_ptr<FileList>> lists_;
  std::map<std::string, HFONT> fonts_;
};

}  // namespace forms::win32
