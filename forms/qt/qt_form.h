// Qt Widgets backend: the form, and what it needs of the runtime.
// Implements: the QtForm class (see qt_form.cpp) and the fonts of the
// table. Leaves out: the runtime (qt_runtime.cpp), the crossing of strings
// into Qt (qt_text.h) and the artwork (qt_art.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QFont>
#include <QPointer>
#include <QWidget>

#include "forms/forms.h"
#include "fsys/lister.h"

namespace forms::qt {

// What the form needs of its runtime.
class Host {
 public:
  virtual ~Host() = default;
  // Runs an event handler; the event loop never ends while one runs.
  virtual void Dispatch(const std::function<void()>& handler) = 0;
  // The user closed the window.
  virtual void FormClosed() = 0;
  virtual fsys::Lister& lister() = 0;
};

// The table's font; "Tahoma", where it is missing, falls back to DejaVu Sans
// Condensed, then DejaVu Sans. An empty face gives the window's default.
QFont MakeFont(const Font& font);
QFont WindowDefaultFont();

// A button that had the focus when it was disabled, and the widget that
// the focus went on to: enabled again, the button takes the focus back if
// it is still there, as after a run started from the keyboard.
struct FocusReturn {
  QPointer<QWidget> from, to;
};

class QtForm final : public Form {
 public:
  QtForm(const FormArgs& args, Host& host);
  ~QtForm() override;

  TextField* AddTextField(const TextFieldArgs& args) override;
  Button* AddButton(const ButtonArgs& args) override;
  CheckBox* AddCheckBox(const CheckBoxArgs& args) override;
  Label* AddLabel(const LabelArgs& args) override;
  void AddPictureBox(const PictureBoxArgs& args) override;
  FileList* AddFileList(const FileListArgs& args) override;
  void Show() override;
  bool Closed() const override { return closed_; }
  void SetIcons(const std::string& group, bool alsoOwner) override;
  void* NativeHandle() const override { return window_; }

  QWidget* window() const { return window_; }
  // Where the focus of a button that is being disabled goes: the picture
  // before it in the tab order, where a stray Space or Enter does nothing.
  // Null when the form has no picture that can take it.
  QWidget* QuietPlace(QWidget* from) const;

 private:
  // Twips to pixels at the screen's logical DPI.
  int Px(int twips) const;
  QRect PxRect(const Rect& r) const;
  void Place(QWidget* w, const ControlArgs& args);

  Host& host_;
  double dpi_;
  bool closed_ = false;
  QWidget* window_;  // owned; deleted in the destructor, after the controls
  std::vector<std::pair<int, QWidget*>> tabStops_;
  FocusReturn focusReturn_;
  // Each field and the name of the label that names it.
  std::vector<std::pair<QWidget*, std::string>> labelled_;
  std::vector<std::unique_ptr<TextField>> fields_;
  std::vector<std::unique_ptr<Button>> buttons_;
  std::vector<std::unique_ptr<CheckBox>> checks_;
  std::vector<std::unique_ptr<Label>> labels_;
  std::vector<std::unique_ptr<FileList>> lists_;
};

}  // namespace forms::qt
