// Headless backend: implements forms::Runtime and forms::Form in memory.
// Fields and captions live in memory, message boxes are answered by a
// script, and a test may act at every pump.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "fsys/lister.h"

namespace forms::headless {

class HeadlessForm;

struct Message {
  std::string text;
  MsgStyle style;
  std::string title;
  Answer answer;
};

class HeadlessRuntime final : public Runtime {
 public:
  explicit HeadlessRuntime(fsys::Lister& lister = fsys::SystemLister()) : lister_(lister) {}

  std::unique_ptr<Form> CreateForm(const FormArgs& args) override;
  void InitCommonControls() override { ++commonControlsInits; }
  Answer MessageBox(const std::string& text, MsgStyle style, const std::string& title) override;
  void Pump() override;
  std::string ProgramFolder() override { return programFolder; }
  void ShellOpen(const std::string& target) override;
  int Run(Form& form) override;
  std::optional<std::string> PickFolder(const std::string& title, const std::string& startFolder) override {
    if (!pickFolder) return std::nullopt;
    return pickFolder(title, startFolder);
  }

  // Answers the folder picker; without it every pick is cancelled.
  std::function<std::optional<std::string>(const std::string& title, const std::string& startFolder)> pickFolder;

  // Answers for YES/NO/CANCEL prompts, taken in order; Cancel when none is
  // left. OK boxes always answer OK.
  std::deque<Answer> answers;
  // Called at every pump with its number, counted from 1.
  std::function<void(long long)> onPump;
  std::function<void(const Message&)> onMessage;
  std::function<void(const std::string&)> onOpen;
  // Called whenever a label's caption is set: label name, caption.
  std::function<void(const std::string&, const std::string&)> onCaption;
  // Called when the form is given its icons: group, also-owner flag.
  std::function<void(const std::string&, bool)> onIcons;

  std::vector<Message> messages;
  std::vector<std::string> opened;
  long long pumps = 0;
  int commonControlsInits = 0;
  std::string programFolder = "/opt/quillmoss/";

  HeadlessForm* form() const { return form_; }
  fsys::Lister& lister() { return lister_; }

 private:
  fsys::Lister& lister_;
  HeadlessForm* form_ = nullptr;
};

class HeadlessTextField final : public TextField {
 public:
  explicit HeadlessTextField(TextFieldArgs args) : args_(std::move(args)), text_(args_.text) {}
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override {
    if (text == text_) return;  // an unchanged text raises no Change
    text_ = text;
    ++changes;
    if (args_.onChange) args_.onChange();
  }
  const TextFieldArgs& args() const { return args_; }
  int changes = 0;

 private:
  TextFieldArgs args_;
  std::string text_;
};

class HeadlessButton final : public Button {
 public:
  explicit HeadlessButton(ButtonArgs args) : args_(std::move(args)) {}
  void SetEnabled(bool on) override {
    enabled_ = on;
    history.push_back(on);
  }
  bool Enabled() const override { return enabled_; }
  // A click reaches the handler only while the button is enabled.
  bool Click() {
    if (!enabled_) return false;
    if (args_.onClick) args_.onClick();
    return true;
  }
  const ButtonArgs& args() const { return args_; }
  std::vector<bool> history;

 private:
  ButtonArgs args_;
  bool enabled_ = true;
};

class HeadlessCheckBox final : public CheckBox {
 public:
  explicit HeadlessCheckBox(CheckBoxArgs args) : args_(std::move(args)), value_(args_.value) {}
  int Value() const override { return value_; }
  void SetValue(int value) override { value_ = value; }
  const CheckBoxArgs& args() const { return args_; }

 private:
  CheckBoxArgs args_;
  int value_;
};

class HeadlessLabel final : public Label {
 public:
  HeadlessLabel(LabelArgs args, HeadlessRuntime& rt) : args_(std::move(args)), rt_(rt), caption_(args_.caption),
                                                      color_(args_.foreColor) {}
  std::string Caption() const override { return caption_; }
  void SetCaption(const std::string& caption) override {
    caption_ = caption;
    if (rt_.onCaption) rt_.onCaption(args_.name, caption);
  }
  void SetForeColor(Color color) override { color_ = color; }
  Color ForeColor() const override { return color_; }
  void Click() {
    if (args_.onClick) args_.onClick();
  }
  const LabelArgs& args() const { return args_; }

 private:
  LabelArgs args_;
  HeadlessRuntime& rt_;
  std::string caption_;
  Color color_;
};

class HeadlessPictureBox final : public PictureBox {
 public:
  explicit HeadlessPictureBox(PictureBoxArgs args) : args_(std::move(args)) {}
  const PictureBoxArgs& args() const { return args_; }

 private:
  PictureBoxArgs args_;
};

class HeadlessForm final : public Form {
 public:
  HeadlessForm(FormArgs args, HeadlessRuntime& rt) : args_(std::move(args)), rt_(rt) {}
  TextField* AddTextField(const TextFieldArgs& args) override;
  Button* AddButton(const ButtonArgs& args) override;
  CheckBox* AddCheckBox(const CheckBoxArgs& args) override;
  Label* AddLabel(const LabelArgs& args) override;
  PictureBox* AddPictureBox(const PictureBoxArgs& args) override;
  FileList* AddFileList(const FileListArgs& args) override;
  void Show() override { shown = true; }
  bool Closed() const override { return closed; }
  void SetIcons(const std::string& group, bool alsoOwner) override {
    if (rt_.onIcons) rt_.onIcons(group, alsoOwner);
  }
  // A stand-in handle, unique per form.
  void* NativeHandle() const override { return const_cast<HeadlessForm*>(this); }

  HeadlessTextField* Field(const std::string& name) const { return Find(fields_, name); }
  HeadlessButton* ButtonNamed(const std::string& name) const { return Find(buttons_, name); }
  HeadlessCheckBox* Check(const std::string& name) const { return Find(checks_, name); }
  HeadlessLabel* LabelNamed(const std::string& name) const { return Find(labels_, name); }
  HeadlessPictureBox* Picture(const std::string& name) const { return Find(pictures_, name); }

  const FormArgs& args() const { return args_; }
  // Every control's name and tab index, in creation order.
  std::vector<std::pair<std::string, int>> tabs;
  bool shown = false;
  bool closed = false;

 private:
  template <class T>
  static T* Find(const std::map<std::string, std::unique_ptr<T>>& m, const std::string& name) {
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second.get();
  }

  FormArgs args_;
  HeadlessRuntime& rt_;
  std::map<std::string, std::unique_ptr<HeadlessTextField>> fields_;
  std::map<std::string, std::unique_ptr<HeadlessButton>> buttons_;
  std::map<std::string, std::unique_ptr<HeadlessCheckBox>> checks_;
  std::map<std::string, std::unique_ptr<HeadlessLabel>> labels_;
  std::map<std::string, std::unique_ptr<HeadlessPictureBox>> pictures_;
  std::vector<std::unique_ptr<FileList>> lists_;
};

}  // namespace forms::headless
