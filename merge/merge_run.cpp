#include "merge/merge_run.h"

#include <algorithm>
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

// The most input converted without a pump, inside a line that is longer.
constexpr size_t kPumpStretch = 256 << 10;

class Run {
 public:
  Run(RunWindow& w, RunSystem& sys)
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
      w_.runtime.Pump();
      if (w_.closed && w_.closed()) {
        outcome = RunOutcome::WindowClosed;
        break;
      }
    }
    // Give the buffers back between runs.
    in_.Release();
    out_.Release();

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
    Message(texts::CannotRead(fsys::ShownPath(path), reason));
    return false;
  }

  bool WriteFailed(const std::string& path, const std::string& reason) {
    Message(texts::CannotWrite(path, reason));
    return false;
  }

  // Each turn of the conversion lets the window's events through.
  struct Turn {
    forms::Runtime* runtime;
    void operator()() const {
      if (runtime->PumpDue()) runtime->Pump();
    }
  };
  using Convert = Converter<Turn>;

  // Reads, converts and appends one article; false ends the run.
  bool Article(const std::string& name) {
    const std::string path = JoinPath(w_.inputFolder.Text(), name, sep_);
    fsys::OpenArticleResult opened;
    std::string reason;
    std::unique_ptr<fsys::File> f = sys_.files.OpenArticle(path, opened, reason);
    if (opened == fsys::OpenArticleResult::Missing) return true;  // gone since the listing
    if (!f) return ReadFailed(path, reason);

    int64_t length = 0;
    const fsys::Status st = f->Length(length);
    if (!st) return ReadFailed(path, st.reason);
    try {
      in_.reserve(piece_);
    } catch (const std::bad_alloc&) {
      return ReadFailed(path, texts::kNoMemoryReason);
    }
    if (static_cast<uint64_t>(length) <= piece_) return Small(std::move(f), path, static_cast<size_t>(length));
    return Streamed(*f, path, length);
  }

  // An article of one piece: one read, then its block in one write.
  bool Small(std::unique_ptr<fsys::File> f, const std::string& path, size_t length) {
    size_t got = 0;
    fsys::Status st = f->Read(in_.data(), length, got);
    if (!st) return ReadFailed(path, st.reason);
    try {
      out_.Start();
      Convert convert(out_, Turn{&w_.runtime});
      convert.Feed(in_.data(), got);
      convert.Finish();
    } catch (const std::bad_alloc&) {
      return ReadFailed(path, texts::kNoMemoryReason);
    }
    st = f->Close();
    f.reset();
    if (!st) return ReadFailed(path, st.reason);
    if (out_.empty()) return true;

    try {
      CloseBlock(out_, w_.articleSeparator.Text());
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
    const std::string_view block = out_.view();
    size_t written = 0;
    st = WriteAll(*m, block.data(), block.size(), written);
    if (!st) {
      // Leave whole blocks only: cut off what part of the block arrived.
      int64_t length = 0;
      if (written > 0 && m->Length(length) && length >= static_cast<int64_t>(written))
        m->Truncate(length - static_cast<int64_t>(written));
      m->Close();
      return WriteFailed(path, st.reason);
    }
    st = m->Close();
    if (!st) return WriteFailed(path, st.reason);
    return true;
  }

  // Writes all of `data`. A write that comes up short yet reports success
  // (Wine does so on a full disk) is followed by one for the rest, which
  // then either completes or fails with the system's reason.
  static fsys::Status WriteAll(fsys::File& f, const char* data, size_t size, size_t& written) {
    written = 0;
    while (written < size) {
      size_t n = 0;
      const fsys::Status st = f.Append(data + written, size - written, n);
      written += n;
      if (!st) return st;
      if (n == 0) return fsys::Status::Fail(texts::kNothingWrittenReason);
    }
    return fsys::Status::Ok();
  }

  // The master while a streamed article goes to it: opened at the
  // article's first output, and cut back to its old length if the article
  // fails, so that it holds whole blocks only.
  struct Stream {
    std::unique_ptr<fsys::File> file;
    std::string path;
    int64_t start = 0;
    std::string failure;  // why the master could not take the output
  };
  struct WriteFailure {};

  void Write(Stream& s, const char* data, size_t size) {
    fsys::Status st;
    if (!s.file) {
      s.path = MasterPath();
      s.file = sys_.files.OpenMaster(s.path, st);
      if (!s.file) {
        s.failure = st.reason;
        throw WriteFailure{};
      }
      st = s.file->Length(s.start);
      if (!st) {
        s.file->Close();
        s.file.reset();
        s.failure = st.reason;
        throw WriteFailure{};
      }
    }
    size_t written = 0;
    st = WriteAll(*s.file, data, size, written);
    if (!st) {
      s.failure = st.reason;
      throw WriteFailure{};
    }
  }

  static void CutBack(Stream& s) {
    if (!s.file) return;
    s.file->Truncate(s.start);
    s.file->Close();
    s.file.reset();
  }

  // An article larger than one piece: read and converted piece by piece,
  // its output appended whenever the bounded buffer fills up. Article and
  // master are both open meanwhile.
  bool Streamed(fsys::File& f, const std::string& path, int64_t length) {
    Stream s;
    // The output hands its bytes to `s` only while this article lasts.
    struct Detach {
      Output& out;
      ~Detach() { out.Start(); }
    } detach{out_};
    try {
      out_.Start(piece_ + 9, [this, &s](const char* p, size_t n) { Write(s, p, n); });
      Convert convert(out_, Turn{&w_.runtime});
      bool any = false;
      for (int64_t left = length; left > 0;) {
        const size_t want = static_cast<uint64_t>(left) < piece_ ? static_cast<size_t>(left) : piece_;
        size_t got = 0;
        const fsys::Status st = f.Read(in_.data(), want, got);
        if (!st) {
          CutBack(s);
          return ReadFailed(path, st.reason);
        }
        if (got == 0) break;  // the file shrank since its length was taken
        // A line longer than a stretch gives no turn of its own: the window
        // gets one between any two stretches.
        for (size_t at = 0; at < got; at += kPumpStretch) {
          if (any) w_.runtime.Pump();
          any = true;
          convert.Feed(in_.data() + at, std::min(kPumpStretch, got - at));
        }
        left -= static_cast<int64_t>(got);
      }
      convert.Finish();
      const fsys::Status st = f.Close();
      if (!st) {
        CutBack(s);
        return ReadFailed(path, st.reason);
      }
      if (!any) return true;
      CloseBlock(out_, w_.articleSeparator.Text());
      out_.Flush();
    } catch (const WriteFailure&) {
      CutBack(s);
      return WriteFailed(s.path, s.failure);
    } catch (const std::bad_alloc&) {
      CutBack(s);
      return ReadFailed(path, texts::kNoMemoryReason);
    } catch (...) {
      CutBack(s);
      throw;
    }
    const fsys::Status st = s.file->Close();
    s.file.reset();
    if (!st) return WriteFailed(s.path, st.reason);
    return true;
  }

  RunWindow& w_;
  RunSystem& sys_;
  const char sep_;
  const size_t piece_;
  // One piece of an article, and the converted text on its way to the
  // master; both kept for the whole run.
  Buffer in_;
  Output out_;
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
