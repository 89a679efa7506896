#include "merge/merge_run.h"

#include <cstdint>
#include <new>
#include <utility>

#include "forms/texts.h"
#include "fsys/probe.h"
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

class Run {
 public:
  Run(RunWindow& w, RunSystem& sys) : w_(w), sys_(sys), sep_(sys.lister.Separator()) {}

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
          w_.runtime.MessageBox(texts::OverwritePrompt(MasterPath()), forms::MsgStyle::YesNoCancel, texts::kTitle);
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

    // No second run, reset or folder pick while this one lasts.
    SetButtons(false);

    // Each article: caption and pump, its block, pump.
    const long long last = static_cast<long long>(w_.files.Count()) - 1;
    RunOutcome outcome = RunOutcome::Completed;
    for (long long i = 0; i <= last; ++i) {
      w_.wait.SetCaption(texts::ProgressCaption(i + 1, w_.files.Count()));
      w_.runtime.Pump();
      if (!Article(w_.files.Name(i))) {
        outcome = RunOutcome::Failed;
        break;
      }
      text_.clear();
      w_.runtime.Pump();
      if (w_.closed && w_.closed()) {
        outcome = RunOutcome::WindowClosed;
        break;
      }
    }
    // Give the memory of a large article back between runs.
    text_.Release();

    // Buttons back, caption cleared, then the master opened if asked for.
    SetButtons(true);
    w_.wait.SetCaption("");
    if (outcome != RunOutcome::Completed) return outcome;

    if (w_.openMaster.Value() == 1) w_.runtime.ShellOpen(MasterPath());
    return RunOutcome::Completed;
  }

 private:
  std::string MasterPath() const {
    return JoinPath(w_.targetFolder.Text(), w_.masterFilename.Text(), sep_);
  }

  void Message(const std::string& text) { w_.runtime.MessageBox(text, forms::MsgStyle::Ok, texts::kTitle); }

  void SetButtons(bool on) { SetEnabled(w_.buttons, on); }

  // The master must never be merged into itself when it lies among the
  // articles and is appended to.
  void LeaveOutMaster() {
    const std::string master = MasterPath();
    const std::string input = w_.inputFolder.Text();
    for (int64_t i = w_.files.Count() - 1; i >= 0; --i) {
      if (sys_.files.SameFile(JoinPath(input, w_.files.Name(i), sep_), master)) w_.files.Remove(i);
    }
  }

  bool ReadFailed(const std::string& path, const std::string& reason) {
    Message(texts::CannotRead(path, reason));
    return false;
  }

  bool WriteFailed(const std::string& path, const std::string& reason) {
    Message(texts::CannotWrite(path, reason));
    return false;
  }

  // Reads, converts and appends one article; false ends the run.
  bool Article(const std::string& name) {
    const std::string path = JoinPath(w_.inputFolder.Text(), name, sep_);
    fsys::OpenArticleResult opened;
    std::string reason;
    std::unique_ptr<fsys::File> f = sys_.files.OpenArticle(path, opened, reason);
    if (opened == fsys::OpenArticleResult::Missing) return true;  // gone since the listing
    if (!f) return ReadFailed(path, reason);

    int64_t length = 0;
    fsys::Status st = f->Length(length);
    if (!st) return ReadFailed(path, st.reason);
    // The article is read behind room for what its paragraphs add (an
    // eighth, as for lines of 56 bytes or more), and converted in place.
    size_t got = 0;
    size_t room = 0;
    try {
      if (static_cast<uint64_t>(length) > SIZE_MAX / 4) throw std::bad_alloc();
      room = static_cast<size_t>(length) / 8 + 4096;
      text_.clear();  // nothing of the last block is kept
      text_.resize(room + static_cast<size_t>(length));
    } catch (const std::exception&) {
      return ReadFailed(path, texts::kNoMemoryReason);
    }
    st = f->Read(text_.data() + room, static_cast<size_t>(length), got);
    if (!st) return ReadFailed(path, st.reason);

    try {
      text_.resize(ConvertArticleInPlace(text_, room, got, [this] { w_.runtime.Pump(); }));
    } catch (const std::bad_alloc&) {
      return ReadFailed(path, texts::kNoMemoryReason);
    }
    st = f->Close();
    f.reset();
    if (!st) return ReadFailed(path, st.reason);
    if (text_.empty()) return true;

    try {
      MakeArticleBlockInPlace(text_, w_.articleSeparator.Text());
    } catch (const std::bad_alloc&) {
      return ReadFailed(path, texts::kNoMemoryReason);
    }
    return AppendBlock();
  }

  bool AppendBlock() {
    const std::string path = MasterPath();
    fsys::Status st;
    std::unique_ptr<fsys::File> m = sys_.files.OpenMaster(path, st);
    if (!m) return WriteFailed(path, st.reason);
    size_t written = 0;
    st = m->Append(text_.data(), text_.size(), written);
    if (!st || written != text_.size()) {
      // Leave whole blocks only: cut off what part of the block arrived.
      int64_t length = 0;
      if (written > 0 && m->Length(length) && length >= static_cast<int64_t>(written))
        m->Truncate(length - static_cast<int64_t>(written));
      m->Close();
      return WriteFailed(path, st ? texts::ShortWrite(written, text_.size()) : st.reason);
    }
    st = m->Close();
    if (!st) return WriteFailed(path, st.reason);
    return true;
  }

  RunWindow& w_;
  RunSystem& sys_;
  const char sep_;
  // The article, then its block, for the whole run.
  Buffer text_;
};

}  // namespace

RunOutcome RunMerge(RunWindow& w, RunSystem& sys) {
  Run run(w, sys);
  try {
    return run.Go();
  } catch (const std::exception& e) {
    // Whatever gave out, the window is usable again and says why.
    SetEnabled(w.buttons, true);
    w.wait.SetCaption("");
    const bool memory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
    w.runtime.MessageBox(texts::RunStopped(memory ? texts::kNoMemoryReason : e.what()), forms::MsgStyle::Ok,
                         texts::kTitle);
    return RunOutcome::Failed;
  }
}

}  // namespace merge
