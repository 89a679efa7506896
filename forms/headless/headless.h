// Headless backend, for the core's tests and quillmoss-run.
// Implements: forms::Runtime and forms::Form in memory: fields, captions
// and the check box hold their values, message boxes are answered from a
// list, and the pump, captions, messages, shell opens, icons and the folder
// picker each call a hook that a test or the tool may set.
// Leaves out: windows, drawing, fonts, places, the tab order and the event
// loop (EventLoop returns at once).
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
  void InitCommonControls() override {}
  Answer ShowMessage(const std::string& text, MsgStyle style, const std::string& title) override;
  void Pump() override;
  std::string FirstPickerFolder() override { return firstPickerFolder; }
  void ShellOpen(const std::string& target) override;
  int EventLoop(Form& form) override;
  std::optional<std::string> PickFolder(const std::string& title, const std::string& startFolder) override {
    if (!pickFolder) return std::nullopt;
    return pickFolder(title, startFolder);
  }

  // A tool without a window has no events: the pumps inside an article's
  // lines are left out. Tests keep them all, to count and act at them.
  void NoEventsToPump() {
    static const std::atomic<bool> never{false};
    pumpDue_ = &never;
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
  std::string firstPickerFolder = "/opt/quillmoss/";

  HeadlessForm* form() const { return form_; }
  fsys::Lister& lister() { return lister_; }

 private:
  fsys::Lister& lister_;
  HeadlessForm* form_ = nullptr;
};

class HeadlessTextField final : public TextField {
 public:
  HeadlessTextField(std::string text, std::function<void()> onChange)
      : text_(std::move(text)), onChange_(std::move(onChange)) {}
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override {
    if (text == text_) return;  // an unchanged text raises no Change
    text_ = text;
    selected_ = false;
    if (onChange_) onChange_();
  }
  void SelectAll() override { selected_ = true; }
  // The whole text is selected, and nothing has changed it since.
  bool AllSelected() const { return selected_; }

 private:
  std::string text_;
  bool selected_ = false;
  std::function<void()> onChange_;
};

class HeadlessButton final : public Button {
 public:
  explicit HeadlessButton(std::function<void()> onClick) : onClick_(std::move(onClick)) {}
  void SetEnabled(bool on) override { enabled_ = on; }
  bool Enabled() const override { return enabled_; }
  // A click reaches the handler only while the button is enabled.
  bool Click() {
    if (!enabled_) return false;
    if (onClick_) onClick_();
    return true;
  }

 private:
  std::function<void()> onClick_;
  bool enabled_ = true;
};

class HeadlessCheckBox final : public CheckBox {
 public:
  explicit HeadlessCheckBox(int value) : value_(value) {}
  int Value() const override { return value_; }
  void SetValue(int value) override { value_ = value; }

 private:
  int value_;
};

class HeadlessLabel final : public Label {
 public:
  HeadlessLabel(const LabelArgs& args, HeadlessRuntime& rt)
      : name_(args.name), rt_(rt), caption_(args.caption), color_(args.foreColor) {}
  std::string Caption() const override { return caption_; }
  void SetCaption(const std::string& caption) override {
    caption_ = caption;
    if (rt_.onCaption) rt_.onCaption(name_, caption);
  }
  void SetForeColor(Color color) override { color_ = color; }
  Color ForeColor() const override { return color_; }

 private:
  std::string name_;
  HeadlessRuntime& rt_;
  std::string caption_;
  Color color_;
};

class HeadlessForm final : public Form {
 public:
  explicit HeadlessForm(HeadlessRuntime& rt) : rt_(rt) {}
  TextField* AddTextField(const TextFieldArgs& args) override;
  Button* AddButton(const ButtonArgs& args) override;
  CheckBox* AddCheckBox(const CheckBoxArgs& args) override;
  Label* AddLabel(const LabelArgs& args) override;
  void AddPictureBox(const PictureBoxArgs& args) override;
  FileList* AddFileList(const FileListArgs& args) override;
  void Show() override {}
  bool Closed() const override { return closed; }
  void SetIcons(const std::string& group, bool alsoOwner) override {
    if (rt_.onIcons) rt_.onIcons(group, alsoOwner);
  }
  // A stand-in handle, unique per form.
  void* NativeHandle() const override { return const_cast<HeadlessForm*>(this); }

  // The button of that name, null when there is none.
  HeadlessButton* ButtonNamed(const std::string& name) const;

  // Set by a test: the user has closed the window.
  bool closed = false;

 private:
  HeadlessRuntime& rt_;
  std::vector<std::unique_ptr<TextField>> fields_;
  std::map<std::string, std::unique_ptr<HeadlessButton>> buttons_;
  std::vector<std::unique_ptr<CheckBox>> checks_;
  std::vector<std::unique_ptr<Label>> labels_;
  std::vector<std::unique_ptr<FileList>> lists_;
};

}  // namespace forms::headless
