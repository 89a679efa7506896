// The file code's own loops, one table of cases for every platform: a
// script of what the system calls beneath a loop do, one entry per call,
// and what the loop gives then. Each platform's test swaps its calls for
// ones that follow the script, through an adapter:
//   struct Adapter {
//     Adapter();   // swaps read and write for the scripted ones
//     ~Adapter();  // puts the system's calls back
//     static constexpr bool kInterrupts;  // a call can be interrupted
//     // A short write that reports success goes back to the caller,
//     // where it may hide a full disk, rather than being written on.
//     static constexpr bool kShortWriteReturns;
//     void Load(const Script&);  // the script from the next call on
//     int CallsMade() const;     // the scripted calls made since
//     std::string ReadFailure(), WriteFailure();  // the reasons they give
//     // Makes the length and the cut back fail, and their reasons.
//     void FailLengthAndTruncate();
//     std::string LengthFailure(), TruncateFailure();
//   };
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "fsys/files.h"
#include "tmpdir.h"

namespace qmtest::loops {

// One call beneath a loop: it takes at most `bytes` bytes (the real call
// runs with that size; 0 does nothing and reports success), or it is
// interrupted, or it fails with the adapter's failure for that loop.
// When the script is used up the real call runs.
struct Step {
  enum Kind { Bytes, Interrupted, Fails } kind = Bytes;
  long bytes = 0;
};
inline Step Take(long bytes) { return {Step::Bytes, bytes}; }
inline constexpr Step kInterrupted{Step::Interrupted};
inline constexpr Step kFails{Step::Fails};
using Script = std::deque<Step>;

inline bool Interrupts(const Script& s) {
  return std::any_of(s.begin(), s.end(), [](const Step& st) { return st.kind == Step::Interrupted; });
}

inline const std::string kTen = "0123456789";

// The ten bytes read in one call: short reads and interruptions are read
// on, a read of 0 bytes is the end of the file (the caller compares), a
// failure gives its reason with what was read before it.
struct ReadCase {
  const char* what;
  Script script;
  bool ok;
  std::string got;
  int calls;
};
inline const std::vector<ReadCase>& ReadCases() {
  static const std::vector<ReadCase> cases = {
      {"short reads", {Take(3), Take(3), Take(3)}, true, kTen, 4},
      {"interrupted", {kInterrupted, Take(4), kInterrupted}, true, kTen, 4},
      {"a read of 0 bytes", {Take(4), Take(0)}, true, "0123", 2},
      {"a failure", {Take(4), kFails}, false, "0123", 2},
  };
  return cases;
}

// The ten bytes written in one call. An interrupted write is written
// again, and a write of 0 bytes returns what was written so far. A short
// write is written on where the system means it, and returned where it may
// hide a full disk (Wine reports a short write as success). A failure
// gives its reason with what was written before it.
struct Outcome {
  bool ok;
  std::string master;
};
struct WriteCase {
  const char* what;
  Script script;
  Outcome writtenOn, returned;  // after a short write
};
inline const std::vector<WriteCase>& WriteCases() {
  static const std::vector<WriteCase> cases = {
      {"whole", {}, {true, kTen}, {true, kTen}},
      {"short writes", {Take(3), Take(3), Take(3)}, {true, kTen}, {true, "012"}},
      {"short, reported as success", {Take(4)}, {true, kTen}, {true, "0123"}},
      // Only where calls can be interrupted.
      {"interrupted", {kInterrupted, Take(4), kInterrupted}, {true, kTen}, {true, kTen}},
      {"a write of 0 bytes", {Take(4), Take(0)}, {true, "0123"}, {true, "0123"}},
      {"nothing, reported as success", {Take(0)}, {true, ""}, {true, ""}},
      {"a full disk", {kFails}, {false, ""}, {false, ""}},
      {"a full disk after a short write", {Take(4), kFails}, {false, "0123"}, {true, "0123"}},
  };
  return cases;
}

// The cases under the real file code, with the adapter's calls beneath.
template <class Adapter>
class FileLoops : public ::testing::Test {
 protected:
  std::unique_ptr<fsys::File> Article(const std::string& bytes) {
    dir_.Write("a.txt", bytes);
    fsys::OpenArticleResult r;
    std::string reason;
    auto f = fsys::SystemFileSystem().OpenArticle(dir_.Path("a.txt"), r, reason);
    EXPECT_TRUE(f) << reason;
    return f;
  }
  std::unique_ptr<fsys::File> Master() {
    fsys::Status st;
    auto f = fsys::SystemFileSystem().OpenMaster(dir_.Path("m.txt"), st);
    EXPECT_TRUE(f) << st.reason;
    return f;
  }
  std::string MasterBytes() const { return TempDir::ReadFile(dir_.Path("m.txt")); }

  void ReadLoop() {
    for (const ReadCase& c : ReadCases()) {
      if (!Adapter::kInterrupts && Interrupts(c.script)) continue;
      auto f = Article(kTen);
      ASSERT_TRUE(f) << c.what;
      calls_.Load(c.script);
      char buf[16] = {};
      size_t got = 99;
      const fsys::Status st = f->Read(buf, 10, got);
      EXPECT_EQ(st.ok, c.ok) << c.what;
      EXPECT_EQ(st.reason, c.ok ? "" : calls_.ReadFailure()) << c.what;
      EXPECT_EQ(std::string(buf, got), c.got) << c.what;
      EXPECT_EQ(calls_.CallsMade(), c.calls) << c.what;
      f->Close();
    }
  }

  void WriteLoop() {
    for (const WriteCase& c : WriteCases()) {
      if (!Adapter::kInterrupts && Interrupts(c.script)) continue;
      const Outcome& want = Adapter::kShortWriteReturns ? c.returned : c.writtenOn;
      std::error_code ec;
      stdfs::remove(dir_.Path("m.txt"), ec);
      auto f = Master();
      ASSERT_TRUE(f) << c.what;
      calls_.Load(c.script);
      size_t written = 99;
      const fsys::Status st = f->Append(kTen.data(), kTen.size(), written);
      EXPECT_EQ(st.ok, want.ok) << c.what;
      EXPECT_EQ(st.reason, want.ok ? "" : calls_.WriteFailure()) << c.what;
      EXPECT_EQ(written, want.master.size()) << c.what;
      EXPECT_TRUE(f->Close()) << c.what;
      EXPECT_EQ(MasterBytes(), want.master) << c.what;
    }
  }

  // The length and the cut back report the system's reason.
  void LengthAndTruncateFailures() {
    auto f = Master();
    ASSERT_TRUE(f);
    size_t written = 0;
    ASSERT_TRUE(f->Append("abc", 3, written));
    calls_.FailLengthAndTruncate();
    int64_t length = 0;
    EXPECT_EQ(f->Length(length).reason, calls_.LengthFailure());
    EXPECT_EQ(f->Truncate(0).reason, calls_.TruncateFailure());
    EXPECT_TRUE(f->Close());
    EXPECT_EQ(MasterBytes(), "abc");
  }

  Adapter calls_;
  TempDir dir_;
};

}  // namespace qmtest::loops
