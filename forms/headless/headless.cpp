#include "forms/headless/headless.h"

#include "forms/file_list_control.h"

namespace forms::headless {

std::unique_ptr<Form> HeadlessRuntime::CreateForm(const FormArgs& args) {
  auto f = std::make_unique<HeadlessForm>(args, *this);
  form_ = f.get();
  return f;
}

Answer HeadlessRuntime::MessageBox(const std::string& text, MsgStyle style, const std::string& title) {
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

void HeadlessRuntime::Pump() {
  ++pumps;
  if (onPump) onPump(pumps);
}

void HeadlessRuntime::ShellOpen(const std::string& target) {
  opened.push_back(target);
  if (onOpen) onOpen(target);
}

int HeadlessRuntime::Run(Form& form) {
  while (!form.Closed()) Pump();
  return 0;
}

TextField* HeadlessForm::AddTextField(const TextFieldArgs& args) {
  tabs.emplace_back(args.name, args.tabIndex);
  return (fields_[args.name] = std::make_unique<HeadlessTextField>(args)).get();
}
Button* HeadlessForm::AddButton(const ButtonArgs& args) {
  tabs.emplace_back(args.name, args.tabIndex);
  return (buttons_[args.name] = std::make_unique<HeadlessButton>(args)).get();
}
CheckBox* HeadlessForm::AddCheckBox(const CheckBoxArgs& args) {
  tabs.emplace_back(args.name, args.tabIndex);
  return (checks_[args.name] = std::make_unique<HeadlessCheckBox>(args)).get();
}
Label* HeadlessForm::AddLabel(const LabelArgs& args) {
  tabs.emplace_back(args.name, args.tabIndex);
  return (labels_[args.name] = std::make_unique<HeadlessLabel>(args, rt_)).get();
}
PictureBox* HeadlessForm::AddPictureBox(const PictureBoxArgs& args) {
  tabs.emplace_back(args.name, args.tabIndex);
  return (pictures_[args.name] = std::make_unique<HeadlessPictureBox>(args)).get();
}
FileList* HeadlessForm::AddFileList(const FileListArgs& args) {
  tabs.emplace_back(args.name, args.tabIndex);
  lists_.push_back(std::make_unique<ArticleFileList>(rt_.lister()));
  return lists_.back().get();
}

}  // namespace forms::headless
