// Headless backend: see headless.h for what it implements and leaves out.
#include "forms/headless/headless.h"

#include "forms/file_list_control.h"

namespace forms::headless {

// Remembers the newest form for form(); the runtime keeps only a raw pointer, and the caller owns
// the form.
std::unique_ptr<Form> HeadlessRuntime::CreateForm(const FormArgs&) {
  auto f = std::make_unique<HeadlessForm>(*this);
  form_ = f.get();
  return f;
}

// OK boxes answer Ok without touching the queue; a Yes/No/Cancel box takes the front queued
// answer, or Cancel when the queue is empty. Each box is logged before the hook sees it.
Answer HeadlessRuntime::ShowMessage(const std::string& text, MsgStyle style, const std::string& title) {
  Answer a = Answer::Ok;
  if (style == MsgStyle::YesNoCancel) {
    a = Answer::Cancel;
    if (!answers.empty()) {
      a = answers.front();
      answers.pop_front();
    }
  }
  messages.push_back({text, style, title, a});
  if (onMessage) onMessage(messages.back());
  return a;
}

// Counts first, so the hook gets 1 at the first pump.
void HeadlessRuntime::Pump() {
  ++pumps;
  if (onPump) onPump(pumps);
}

void HeadlessRuntime::ShellOpen(const std::string& target) {
  opened.push_back(target);
  if (onOpen) onOpen(target);
}

int HeadlessRuntime::EventLoop(Form&) { return 0; }

TextField* HeadlessForm::AddTextField(const TextFieldArgs& args) {
  fields_.push_back(std::make_unique<HeadlessTextField>(args.text, args.onChange));
  return fields_.back().get();
}
Button* HeadlessForm::AddButton(const ButtonArgs& args) {
  // Keyed by name, so a second button of the same name replaces the first in the map.
  return (buttons_[args.name] = std::make_unique<HeadlessButton>(args.onClick)).get();
}
CheckBox* HeadlessForm::AddCheckBox(const CheckBoxArgs& args) {
  checks_.push_back(std::make_unique<HeadlessCheckBox>(args.value));
  return checks_.back().get();
}
Label* HeadlessForm::AddLabel(const LabelArgs& args) {
  labels_.push_back(std::make_unique<HeadlessLabel>(args, rt_));
  return labels_.back().get();
}
void HeadlessForm::AddPictureBox(const PictureBoxArgs&) {}
FileList* HeadlessForm::AddFileList(const FileListArgs&) {
  // Each list reads its folder through the runtime's lister, which a test may set.
  lists_.push_back(std::make_unique<ArticleFileList>(rt_.lister()));
  return lists_.back().get();
}

HeadlessButton* HeadlessForm::ButtonNamed(const std::string& name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second.get();
}

}  // namespace forms::headless
