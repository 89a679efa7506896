// One merge run over the real file system with the headless window:
//   quillmoss-run [--master NAME] [--separator TEXT] [--answer yes|no|cancel]
//                 [--open] INPUT_FOLDER TARGET_FOLDER
// Prints one line per event; exit status 0 when the run reached its end,
// 1 when a folder check or Cancel ended it, 2 on a file failure, 64 on bad
// usage.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/frmMain.h"
#include "forms/headless/headless.h"

namespace {

const char kUsage[] =
    "usage: quillmoss-run [--master NAME] [--separator TEXT] [--answer yes|no|cancel] [--open] "
    "INPUT_FOLDER TARGET_FOLDER\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 64;
}

std::string ShowBreaks(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\\n";
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void Line(const std::string& head, const std::string& text) {
  std::string s = head + text + "\n";
  std::fwrite(s.data(), 1, s.size(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string master, separator;
  bool haveMaster = false, haveSeparator = false, open = false;
  forms::Answer answer = forms::Answer::Cancel;
  std::vector<std::string> folders;

  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (a == "--master") {
      if (!value(master)) return Usage();
      haveMaster = true;
    } else if (a == "--separator") {
      if (!value(separator)) return Usage();
      haveSeparator = true;
    } else if (a == "--answer") {
      std::string v;
      if (!value(v)) return Usage();
      if (v == "yes")
        answer = forms::Answer::Yes;
      else if (v == "no")
        answer = forms::Answer::No;
      else if (v == "cancel")
        answer = forms::Answer::Cancel;
      else
        return Usage();
    } else if (a == "--open") {
      open = true;
    } else if (a == "--") {
      for (++i; i < argc; ++i) folders.push_back(argv[i]);
    } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
      return Usage();
    } else {
      folders.push_back(a);
    }
  }
  if (folders.size() != 2) return Usage();
  // One progress line per article: buffered in large pieces, also where the
  // C library takes a device such as NUL for a console.
  static char outBuffer[1 << 16];
  std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);

  forms::headless::HeadlessRuntime rt;
  rt.answers.push_back(answer);
  rt.onCaption = [](const std::string& name, const std::string& caption) {
    if (name == "lblWait") Line("progress: ", caption);
  };
  rt.onMessage = [](const forms::headless::Message& m) {
    Line("message: ", ShowBreaks(m.text));
    Line("answer: ", forms::AnswerName(m.answer));
  };
  rt.onOpen = [](const std::string& path) { Line("open: ", path); };

  app::FrmMain frm(rt);
  frm.Initialize();
  frm.Load();
  frm.txtInputFolder->SetText(folders[0]);
  frm.txtTargetFolder->SetText(folders[1]);
  if (haveMaster) frm.txtMasterFilename->SetText(master);
  if (haveSeparator) frm.txtArticleSeparator->SetText(separator);
  if (open) frm.chkOpenMaster->SetValue(1);

  const merge::RunOutcome outcome = frm.cmdProcess_Click();
  std::fflush(stdout);
  switch (outcome) {
    case merge::RunOutcome::Completed: return 0;
    case merge::RunOutcome::BadInput:
    case merge::RunOutcome::BadTarget:
    case merge::RunOutcome::Cancelled: return 1;
    default: return 2;
  }
}
