#include "merge/merge_run.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "forms/texts.h"
#include "fsys/probe.h"
#include "fsys/text.h"
#include "merge/appender.h"
#include "merge/buffer.h"
#include "merge/convert.h"

namespace merge {

std::string JoinPath(const std::string& folder, const std::string& name, char sep) {
  std::string path = folder;
  if (!path.empty() && !fsys::IsSeparator(path.back(), sep)) path += sep;
  path += name;
  return path;
}

namespace {

// In this order: the two "..." buttons, Reset, Process.
void SetEnabled(RunButtons& b, bool on) {
  for (forms::Button* button : {&b.inputFolder, &b.targetFolder, &b.reset, &b.process}) button->SetEnabled(on);
}

// The most input converted without a pump, inside a line that is longer.
constexpr size_t kPumpStretch = 256 << 10;

class MergeRun {
 public:
  MergeRun(WindowControls& w, RunSystem& sys)
      : w_(w), sys_(sys), sep_(sys.lister.Separator()), piece_(sys.pieceSize ? sys.pieceSize : 1) {}

  RunOutcome Go() {
    // The folders, input first.
    if (!fsys::PathExists("", w_.inputFolder.Text(), sys_.lister)) {
      Message(texts::kBadInputFolder);
      return RunOutcome::BadInput;
    }
    if (!fsys::PathExists("", w_.targetFolder.Text(), sys_.lister)) {
      Message(texts::kBadTargetFolder);
      return RunOutcome::BadTarget;
    }

    // An existing master: overwrite, append or stop.
    bool appending = false;
    if (fsys::PathExists(MasterPath(), "", sys_.lister)) {
      const forms::Answer a =
          w_.runtime.ShowMessage(texts::OverwritePrompt(MasterPath()), forms::MsgStyle::YesNoCancel, texts::kTitle);
      // A stop request while the prompt waited answers it Cancel, whatever
      // came back: nothing is deleted.
      if (w_.runtime.StopRequested()) return RunOutcome::Cancelled;
      if (a == forms::Answer::Yes) {
        const std::string path = MasterPath();
        fsys::Status st = sys_.files.Delete(path);
        // A delete that reports success yet leaves the file has failed.
        if (st && fsys::PathExists(path, "", sys_.lister)) st = fsys::Status::Fail(texts::kStillThereReason);
        if (!st) {
          Message(texts::CannotDelete(path, st.reason));
          return RunOutcome::Failed;
        }
      } else if (a == forms::Answer::No) {
        appending = true;
      } else {
        return RunOutcome::Cancelled;
      }
    }

    // Empty name and separator fields get their defaults.
    if (w_.masterFilename.Text().empty()) w_.masterFilename.SetText(texts::kDefaultMaster);
    if (w_.articleSeparator.Text().empty()) w_.articleSeparator.SetText(texts::kDefaultSeparator);

    // The articles of this run, listed after any deletion.
    w_.files.SetPath(w_.inputFolder.Text());
    if (appending) LeaveOutMaster();

    // No second run, reset or folder pick while this one lasts, and the
    // session's end says why it waits.
    SetButtons(false);
    w_.runtime.SessionEndReason(texts::kMergingReason);

    // Each article: caption and pump, its block, pump.
    const long long last = static_cast<long long>(w_.files.Count()) - 1;
    RunOutcome outcome = RunOutcome::Completed;
    for (long long i = 0; i <= last; ++i) {
      at_ = i + 1;
      articlePath_ = w_.files.Name(i);  // the whole path once the article is opened
      w_.wait.SetCaption(texts::ProgressCaption(at_, w_.files.Count()));
      w_.runtime.Pump();
      if (w_.runtime.StopRequested()) {
        outcome = Stop(i + 1);
        break;
      }
      MasterAppender master(sys_.files, [this] { return MasterPath(); });
      const Step step = Article(w_.files.Name(i), master);
      // An article that ended early leaves the master as it was before it,
      // unless another program shortened it meanwhile.
      master.CutBack();
      if (master.Changed() && sys_.notes) sys_.notes->masterChanged = true;
      if (step != Step::Next) {
        outcome = step == Step::Stopped ? Stop(i + 1) : RunOutcome::Failed;
        break;
      }
      w_.runtime.Pump();
      if (w_.runtime.StopRequested()) {
        outcome = Stop(i + 2);
        break;
      }
      // A closed window ends the run between articles, never inside one.
      if (w_.closed && w_.closed()) {
        outcome = RunOutcome::WindowClosed;
        break;
      }
    }
    at_ = 0;
    // Give the buffers back between runs.
    in_.Release();
    out_.Release();

    // Buttons back, caption cleared, then the master opened if asked for.
    w_.runtime.SessionEndReason("");
    SetButtons(true);
    w_.wait.SetCaption("");
    // A stop after the last check, or with no article to check it at, still
    // keeps the master from being opened and the run from counting as
    // complete.
    if (outcome == RunOutcome::Completed && w_.runtime.StopRequested()) outcome = RunOutcome::Stopped;
    if (outcome != RunOutcome::Completed) return outcome;

    if (w_.openMaster.Value() == 1) w_.runtime.ShellOpen(MasterPath());
    return RunOutcome::Completed;
  }

  // The article the run is on, counted from 1 as the caption counts it,
  // and its path; 0 and "" before the first article and after the last.
  long long At() const { return at_; }
  const std::string& ArticlePath() const { return articlePath_; }

 private:
  std::string MasterPath() const {
    return JoinPath(w_.targetFolder.Text(), w_.masterFilename.Text(), sep_);
  }

  // The run stops with article `article` (from 1) the first whose block is
  // not in the master.
  RunOutcome Stop(long long article) {
    if (sys_.stopPoint) *sys_.stopPoint = {article, static_cast<long long>(w_.files.Count())};
    return RunOutcome::Stopped;
  }

  void Message(const std::string& text) { w_.runtime.ShowMessage(text, forms::MsgStyle::Ok, texts::kTitle); }

  void SetButtons(bool on) { SetEnabled(w_.buttons, on); }

  // The master must never be merged into itself when it lies among the
  // articles and is appended to.
  void LeaveOutMaster() {
    // The master is asked about once; each article is compared by the
    // number its listing gave, or, where the listing gives none, by asking.
    const std::string master = MasterPath();
    const std::string input = w_.inputFolder.Text();
    const fsys::FileSystem::MasterIdentity m = sys_.files.IdentifyMaster(master, input);
    if (!m.found || m.elsewhere) return;
    for (int64_t i = w_.files.Count() - 1; i >= 0; --i) {
      const uint64_t id = w_.files.FileId(i);
      const bool same = id != 0 && m.listedId != 0 ? id == m.listedId
                                                   : sys_.files.SameFile(JoinPath(input, w_.files.Name(i), sep_), master);
      if (same) w_.files.Remove(i);
    }
  }

  // How an article ended.
  enum class Step { Next, Failed, Stopped };

  // The master is cut back before the message, which waits for the user.
  Step ReadFailed(MasterAppender& master, const std::string& path, const std::string& reason) {
    master.CutBack();
    Message(texts::CannotRead(path, reason, at_, w_.files.Count()));
    return Step::Failed;
  }

  Step WriteFailed(const MasterAppender& master) {
    Message(texts::CannotWrite(master.Path(), master.Reason(), at_, w_.files.Count()));
    return Step::Failed;
  }

  // Each turn of the conversion lets the window's events through.
  struct Turn {
    forms::Runtime* runtime;
    void operator()() const {
      if (runtime->PumpDue()) runtime->Pump();
    }
  };
  using Convert = Converter<Turn>;

  // Counts the article when it held an LF that ends no line.
  void NoteLoneLf(const Convert& convert, const std::string& path) {
    LoneLfTally* t = sys_.notes ? &sys_.notes->loneLf : nullptr;
    if (!t || !convert.LoneLf()) return;
    if (t->articles++ == 0) t->first = path;
  }

  // Reads, converts and appends one article, in one loop for every size:
  // pieces are read, converted and closed into a block, which the appender
  // takes. Within one piece the whole block is held and goes out in one
  // write, after the article is closed; beyond it the output goes out
  // whenever about one piece has gathered. After any early end the caller
  // cuts the master back to its length before the article.
  Step Article(const std::string& name, MasterAppender& master) {
    const std::string path = JoinPath(w_.inputFolder.Text(), name, sep_);
    articlePath_ = path;
    fsys::OpenArticleResult opened;
    std::string reason;
    std::unique_ptr<fsys::File> f = sys_.files.OpenArticle(path, opened, reason);
    if (opened == fsys::OpenArticleResult::Missing) return Step::Next;  // gone since the listing
    if (!f) return ReadFailed(master, path, reason);
    int64_t length = 0;
    fsys::Status st = f->Length(length);
    if (!st) return ReadFailed(master, path, st.reason);

    in_.reserve(piece_);
    const bool onePiece = static_cast<uint64_t>(length) <= piece_;
    out_.Start([&master](const char* p, size_t n) { return master.Write(p, n); },
               onePiece ? Output::kUnbounded : piece_ + kParaExtra);
    // The output hands its bytes to `master` only while this article lasts.
    struct Detach {
      Output& out;
      ~Detach() { out.Start(); }
    } detach{out_};

    Convert convert(out_, Turn{&w_.runtime});
    bool any = false;
    for (int64_t left = length; left > 0;) {
      // A stop comes before the next piece is read.
      if (w_.runtime.StopRequested()) return Step::Stopped;
      const size_t want = static_cast<uint64_t>(left) < piece_ ? static_cast<size_t>(left) : piece_;
      size_t got = 0;
      st = f->Read(in_.data(), want, got);
      if (!st) return ReadFailed(master, path, st.reason);
      // The end of the file came before the length taken at the open.
      if (got < want) return ReadFailed(master, path, texts::kShrankReason);
      // A line longer than a stretch gives no turn of its own: the window
      // gets one between any two stretches.
      for (size_t at = 0; at < got; at += kPumpStretch) {
        if (any) {
          w_.runtime.Pump();
          if (w_.runtime.StopRequested()) return Step::Stopped;
        }
        any = true;
        convert.Feed(in_.data() + at, std::min(kPumpStretch, got - at));
        if (out_.Failed()) return WriteFailed(master);
      }
      left -= static_cast<int64_t>(got);
    }
    convert.Finish();
    NoteLoneLf(convert, path);
    // A stop seen only now (one piece is converted at once) still comes
    // before the block.
    if (w_.runtime.StopRequested()) return Step::Stopped;
    st = f->Close();
    f.reset();
    if (!st) return ReadFailed(master, path, st.reason);
    if (!any) return Step::Next;

    CloseBlock(out_, fsys::SeparatorBytes(w_.articleSeparator.Text()));
    out_.Flush();
    if (out_.Failed() || !master.Close()) return WriteFailed(master);
    return Step::Next;
  }

  WindowControls& w_;
  RunSystem& sys_;
  const char sep_;
  const size_t piece_;
  long long at_ = 0;
  std::string articlePath_;
  // One piece of an article, and the converted text on its way to the
  // master; both kept for the whole run.
  Buffer in_;
  Output out_;
};

}  // namespace

RunOutcome RunMerge(WindowControls& w, RunSystem& sys) {
  MergeRun run(w, sys);
  try {
    return run.Go();
  } catch (const std::exception& e) {
    // Whatever gave out, the window is usable again and says why, and
    // where the run stopped once it was on its articles. The master was
    // cut back as the article's appender went.
    w.runtime.SessionEndReason("");
    SetEnabled(w.buttons, true);
    w.wait.SetCaption("");
    const bool memory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
    const std::string reason = memory ? texts::kNoMemoryReason : e.what();
    const std::string text =
        run.At() > 0 ? texts::CannotMerge(run.ArticlePath(), reason, run.At(), w.files.Count())
                     : texts::RunStopped(reason);
    w.runtime.ShowMessage(text, forms::MsgStyle::Ok, texts::kTitle);
    return RunOutcome::Failed;
  }
}

}  // namespace merge
