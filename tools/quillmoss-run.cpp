// quillmoss-run: one merge run over the real file system, without a window.
// Options follow the GNU conventions through getopt_long, which both C
// libraries carry; what the run shows or asks becomes one line on standard
// output, for scripts to read.
#include <getopt.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/frmMain.h"
#include "forms/headless/headless.h"
#include "tools/console.h"
#include "tools/desktop_open.h"

namespace {

const char kName[] = "quillmoss-run";
constexpr int kUsageError = 64;  // EX_USAGE

const char kHelp[] =
    R"(Usage: quillmoss-run [OPTION]... INPUT_FOLDER TARGET_FOLDER
Merge the *.txt articles of INPUT_FOLDER, in name order, into one master
file in TARGET_FOLDER, as the Process button of the Quillmoss window does.

Lines end with CR LF; a lone LF stays inside its line. Every line that
holds more than spaces becomes <p>line</p>, other lines stay empty, and a
separator line closes each article. All other bytes pass through unchanged.

  -m, --master=NAME      name of the master file (default Master.txt)
  -s, --separator=TEXT   separator line (default %BREAK%)
  -a, --answer=ANSWER    what to do when the master file exists:
                           yes, overwrite  delete it and write it anew
                           no, append      append to it
                           cancel          leave it as it is and stop
                         Without --answer an existing master file is left
                         as it is, standard error says so, and the run
                         stops with status 1.
  -o, --open             when the run has reached its end, open the master
                         file in the desktop's program for it
  -h, --help             show this help and exit
  -V, --version          show the version and exit

An empty NAME or TEXT stands for the default, as in the window.

Standard output has one line per event:
  progress: TEXT    the progress caption, once per article; empty at the end
  message: TEXT     a message the window would show, line breaks as \n
  answer: ANSWER    the button that answered it: OK, Yes, No or Cancel
  open: PATH        the master file, handed to the desktop (--open)

Exit status:
  0   the run reached its end
  1   a folder was not found, or the run was cancelled
  2   an article could not be read, or the master file could not be
      written or deleted
  64  the command line was wrong
)";

struct Options {
  std::string input, target;
  std::optional<std::string> master, separator;
  std::optional<forms::Answer> answer;  // none: the prompt is cancelled
  bool open = false;
};

const option kLongOptions[] = {
    {"master", required_argument, nullptr, 'm'},
    {"separator", required_argument, nullptr, 's'},
    {"answer", required_argument, nullptr, 'a'},
    {"open", no_argument, nullptr, 'o'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

const option* LongOption(int val) {
  for (const option* o = kLongOptions; o->name; ++o)
    if (o->val == val) return o;
  return nullptr;
}

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kName, problem.c_str(), kName);
  return kUsageError;
}

// The message for an option that getopt_long turned down. The C libraries
// differ in the code they return for a value given to a flag, so the
// option's own text decides: a long option has been stepped past, so it is
// argv[optind - 1]; an unknown long option leaves optopt at 0.
int OptionError(int argc, char** argv) {
  const std::string arg = optind >= 1 && optind <= argc ? argv[optind - 1] : "";
  const option* known = optopt ? LongOption(optopt) : nullptr;
  if (optopt == 0) return UsageError("unrecognized option '" + arg + "'");
  if (known == nullptr) return UsageError(std::string("invalid option -- '") + char(optopt) + "'");
  if (arg.rfind("--", 0) != 0)
    return UsageError(std::string("option requires an argument -- '") + char(optopt) + "'");
  const std::string name = std::string("--") + known->name;
  if (known->has_arg == no_argument) return UsageError("option '" + name + "' doesn't allow an argument");
  return UsageError("option '" + name + "' requires an argument");
}

bool ParseAnswer(const std::string& text, std::optional<forms::Answer>& answer) {
  static const struct {
    const char* word;
    forms::Answer answer;
  } kWords[] = {{"yes", forms::Answer::Yes},       {"overwrite", forms::Answer::Yes},
                {"no", forms::Answer::No},         {"append", forms::Answer::No},
                {"cancel", forms::Answer::Cancel}};
  for (const auto& w : kWords)
    if (text == w.word) {
      answer = w.answer;
      return true;
    }
  return false;
}

// Fills `o` from the command line. Returns the exit status when the tool
// is done (help, version, a usage error), otherwise nothing.
std::optional<int> Parse(int argc, char** argv, Options& o) {
  opterr = 0;  // the messages are ours, the same in both builds
  optind = 0;  // a fresh scan in either C library
  int c;
  while ((c = getopt_long(argc, argv, ":m:s:a:ohV", kLongOptions, nullptr)) != -1) {
    switch (c) {
      case 'm': o.master = optarg; break;
      case 's': o.separator = optarg; break;
      case 'a':
        if (!ParseAnswer(optarg, o.answer))
          return UsageError(std::string("invalid argument '") + optarg +
                            "' for '--answer'; valid arguments are yes, overwrite, no, append, cancel");
        break;
      case 'o': o.open = true; break;
      case 'h':
        std::fputs(kHelp, stdout);
        return 0;
      case 'V':
        std::printf("%s (Quillmoss) %s\nCopyright (c) 2026 the Quillmoss developers\nLicense: MIT\n", kName,
                    QM_VERSION);
        return 0;
      default: return OptionError(argc, argv);
    }
  }
  const int operands = argc - optind;
  if (operands == 0) return UsageError("missing INPUT_FOLDER and TARGET_FOLDER");
  if (operands == 1) return UsageError(std::string("missing TARGET_FOLDER after '") + argv[optind] + "'");
  if (operands > 2) return UsageError(std::string("extra operand '") + argv[optind + 2] + "'");
  o.input = argv[optind];
  o.target = argv[optind + 1];
  return std::nullopt;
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

// The one place that drives the window: it fills the fields as a user
// would, answers the prompt from the options and clicks Process.
merge::RunOutcome RunWindow(const Options& o) {
  forms::headless::HeadlessRuntime rt;
  rt.NoEventsToPump();
  rt.answers.push_back(o.answer.value_or(forms::Answer::Cancel));
  rt.onCaption = [](const std::string& name, const std::string& caption) {
    if (name == "lblWait") Line("progress: ", caption);
  };
  rt.onMessage = [&o](const forms::headless::Message& m) {
    Line("message: ", ShowBreaks(m.text));
    Line("answer: ", forms::AnswerName(m.answer));
    if (m.style == forms::MsgStyle::YesNoCancel && !o.answer) {
      std::fflush(stdout);
      std::fprintf(stderr, "%s: the master file exists; cancelled, as no --answer was given\n", kName);
    }
  };
  rt.onOpen = [](const std::string& path) {
    Line("open: ", path);
    std::fflush(stdout);  // before the desktop's program can write anything
    std::string reason;
    if (!tools::OpenWithDesktop(path, reason))
      std::fprintf(stderr, "%s: cannot open %s: %s\n", kName, path.c_str(), reason.c_str());
  };

  app::FrmMain frm(rt);
  frm.Initialize();
  frm.Load();
  frm.txtInputFolder->SetText(o.input);
  frm.txtTargetFolder->SetText(o.target);
  if (o.master) frm.txtMasterFilename->SetText(*o.master);
  if (o.separator) frm.txtArticleSeparator->SetText(*o.separator);
  if (o.open) frm.chkOpenMaster->SetValue(1);
  return frm.cmdProcess_Click();
}

}  // namespace

int main(int argc, char** argv) {
  tools::UseConsoleText();
  Options options;
  if (const auto done = Parse(argc, argv, options)) return *done;
  // One progress line per article: buffered in large pieces, also where the
  // C library takes a device such as NUL for a console.
  static char outBuffer[1 << 16];
  std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);

  const merge::RunOutcome outcome = RunWindow(options);
  std::fflush(stdout);
  switch (outcome) {
    case merge::RunOutcome::Completed: return 0;
    case merge::RunOutcome::BadInput:
    case merge::RunOutcome::BadTarget:
    case merge::RunOutcome::Cancelled: return 1;
    default: return 2;
  }
}
