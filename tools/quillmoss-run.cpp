// quillmoss-run: one merge run over the real file system, without a window.
// Options follow the GNU conventions through getopt_long, which both C
// libraries carry; what the run shows or asks becomes one line on standard
// output, for scripts to read. The merge is the job and standard output
// only its report: a report that cannot be written never cuts the run short.
#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/frmMain.h"
#include "forms/headless/headless.h"
#include "fsys/text.h"
#include "tools/desktop_open.h"
#include "tools/stop_status.h"
#include "tools/tool_platform.h"
#include "tools/std_streams.h"

namespace {

const char kName[] = "quillmoss-run";
constexpr int kOutputError = 3;  // the run ended well, its report did not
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
  message: TEXT     a message the window would show
  answer: ANSWER    the button that answered it: OK, Yes, No or Cancel
  open: PATH        the master file, handed to the desktop (--open)
In TEXT and PATH a backslash is written as \\, LF as \n, CR as \r and any
other control byte as \xHH, so that every event is one line; a message's
line breaks are CR LF, written \r\n. Each line shows as it happens on a
terminal; to a pipe or a file the lines go in large pieces.

Every message that reports a failure is also written to standard error.
After the run, standard error notes the articles in which an LF ends no
line: convert such files first, for instance with unix2dos.

Exit status:
  0   the run reached its end
  1   a folder was not found, or the run was cancelled
  2   an article could not be read, or the master file could not be
      written or deleted
  3   the run reached its end, but standard output could not be written
  64  the command line was wrong
)";

// Then the statuses of a stop (tools/tool_platform.h), and the rest.
const char kHelpEnd[] = R"(
A failing standard output (a full disk, a pipe closed early) never stops
the run; the write error is reported on standard error once it has ended.

Report bugs to: <)" QM_BUG_ADDRESS R"(>
Quillmoss home page: <)" QM_PRODUCT_URL R"(>
)";

const char kVersion[] = "quillmoss-run (Quillmoss) " QM_VERSION R"(
Copyright (C) )" QM_COPYRIGHT R"(
License MIT: <https://opensource.org/licenses/MIT>.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
)";

// Text on one line: LF, CR and the other control bytes escaped, and a
// backslash too when `backslash` is set.
std::string Escape(std::string_view text, bool backslash) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' && backslash) {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

// An event line's text: escaped in full, so that no name can forge a line
// or break a path. Names the code page lacks show their "?" (fsys/text.h).
std::string EscapeLine(const std::string& text) { return Escape(fsys::ReadableText(text), true); }

// A line on standard error is read by people: control bytes are escaped,
// backslashes (Windows paths) stay as they are.
std::string ForPeople(const std::string& text) { return Escape(fsys::ReadableText(text), false); }

// Standard output, the run's report: one line per event, each written as
// it comes on a terminal, in pieces of 64 KiB otherwise. The first write
// that fails is kept and nothing more is written; the caller reports it
// once the run is over.
class Report {
 public:
  // `error`: the error that standard output meets from the start (it is
  // closed), or 0; it counts once something is to be written, as a tool
  // that writes nothing has nothing to report.
  void Start(int error) { startError_ = error; }
  void LineByLine(bool on) { lineByLine_ = on; }

  void Line(std::string_view head, const std::string& text) {
    std::string s(head);
    s += EscapeLine(text);
    s += '\n';
    Put(s);
  }
  void Put(std::string_view s) {
    if (error_) return;
    if (startError_) {
      error_ = startError_;
      return;
    }
    pending_ += s;
    if (lineByLine_ || pending_.size() >= kPiece) Flush();
  }
  void Flush() {
    if (!error_ && !pending_.empty()) error_ = tools::WriteOutput(pending_.data(), pending_.size());
    pending_.clear();
  }
  int error() const { return error_; }

 private:
  static constexpr size_t kPiece = 1 << 16;
  std::string pending_;
  bool lineByLine_ = false;
  int startError_ = 0;
  int error_ = 0;
};

Report report;

// One line on standard error, after what standard output holds so far.
void Diagnose(const std::string& text) {
  report.Flush();
  std::fprintf(stderr, "%s: %s\n", kName, text.c_str());
}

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

// The command line, for the notes on quoting.
std::vector<std::string> arguments;

// A note for each argument that quoting has run together with others.
void QuoteHints(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (const std::string hint = tools::QuoteHint(a); !hint.empty())
      std::fprintf(stderr, "%s: %s\n", kName, ForPeople(hint).c_str());
}

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "%s: %s\n", kName, fsys::ReadableText(problem).c_str());
  QuoteHints(arguments);
  std::fprintf(stderr, "Try '%s --help' for more information.\n", kName);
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
        report.Put(kHelp);
        report.Put(tools::StopStatusHelp());
        report.Put(kHelpEnd);
        return 0;
      case 'V':
        report.Put(kVersion);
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
  QuoteHints({o.input, o.target, o.master.value_or("")});
  return std::nullopt;
}

// The one place that drives the window: it fills the fields as a user
// would, answers the prompt from the options and clicks Process.
merge::RunOutcome ClickProcess(const Options& o, merge::RunNotes& notes) {
  forms::headless::HeadlessRuntime rt;
  rt.NoEventsToPump();
  rt.answers.push_back(o.answer.value_or(forms::Answer::Cancel));
  rt.onCaption = [](const std::string& name, const std::string& caption) {
    if (name == "lblWait") report.Line("progress: ", caption);
  };
  rt.onMessage = [&o](const forms::headless::Message& m) {
    report.Line("message: ", m.text);
    report.Line("answer: ", forms::AnswerName(m.answer));
    // An OK box reports a failure; the prompt about the master is a question.
    if (m.style == forms::MsgStyle::Ok) Diagnose(ForPeople(m.text));
    if (m.style == forms::MsgStyle::YesNoCancel && !o.answer)
      Diagnose("the master file exists; cancelled, as no --answer was given");
  };
  rt.onOpen = [](const std::string& path) {
    report.Line("open: ", path);
    report.Flush();  // before the desktop's program can write anything
    std::string reason;
    if (!tools::OpenWithDesktop(path, reason)) Diagnose("cannot open " + ForPeople(path) + ": " + reason);
  };

  app::FrmMain frm(rt);
  frm.Initialize();
  frm.Load();
  frm.txtInputFolder->SetText(o.input);
  frm.txtTargetFolder->SetText(o.target);
  if (o.master) frm.txtMasterFilename->SetText(*o.master);
  if (o.separator) frm.txtArticleSeparator->SetText(*o.separator);
  if (o.open) frm.chkOpenMaster->SetValue(1);
  frm.notes = &notes;
  return frm.cmdProcess_Click();
}

int RunStatus(merge::RunOutcome outcome, const merge::RunNotes& notes) {
  if (outcome == merge::RunOutcome::Stopped) {
    report.Flush();  // the events first, as for any line on standard error
    return tools::StoppedStatus(kName, notes.masterChanged);
  }
  // The master cannot be mended once another program has cut it.
  if (notes.masterChanged) Diagnose(tools::kMasterChanged);
  switch (outcome) {
    case merge::RunOutcome::Completed: return 0;
    case merge::RunOutcome::BadInput:
    case merge::RunOutcome::BadTarget:
    case merge::RunOutcome::Cancelled: return 1;
    default: return 2;
  }
}

// Only CR LF ends a line; a user whose articles end their lines in LF
// alone learns why they came out as one paragraph each.
void NoteLoneLf(const merge::LoneLfTally& t) {
  if (t.articles == 0) return;
  Diagnose("note: " + std::to_string(t.articles) + (t.articles == 1 ? " article holds" : " articles hold") +
           " an LF without a CR before it, the first being " + ForPeople(t.first));
  Diagnose("note: only CR LF ends a line, so such an LF stays inside its line; convert the articles "
           "first, for instance with unix2dos");
}

// The report's write error, once all is done, and the status that says so.
int Finish(int status) {
  report.Flush();
  if (report.error() == 0) return status;
  std::fprintf(stderr, "%s: write error: %s\n", kName, std::strerror(report.error()));
  return status == 0 ? kOutputError : status;
}

}  // namespace

int main(int argc, char** argv) {
  report.Start(tools::PrepareStandardStreams());
  arguments = tools::Arguments(argc, argv);
  std::vector<char*> args;
  for (std::string& a : arguments) args.push_back(a.data());
  args.push_back(nullptr);
  Options options;
  if (const auto done = Parse(static_cast<int>(arguments.size()), args.data(), options)) return Finish(*done);
  forms::CatchStopSignals();
  // Each line shows as it happens on a terminal (a console on Windows,
  // not a device such as NUL that the C library takes for one).
  report.LineByLine(tools::OutputIsTerminal());
  merge::RunNotes notes;
  const merge::RunOutcome outcome = ClickProcess(options, notes);
  const int status = RunStatus(outcome, notes);
  NoteLoneLf(notes.loneLf);
  return Finish(status);
}
