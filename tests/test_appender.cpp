// The master appender against a master that fails call by call: the open,
// each write, the length, the cut back and the close.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "merge/appender.h"

namespace {

// A master in memory. `failAt` names the calls that fail ("open",
// "append2" for the second write, "length", "truncate", "close"); each
// write takes at most `take` bytes.
struct Script {
  std::string disk = "old";
  std::vector<std::string> failAt;
  size_t take = 1 << 20;
  std::vector<std::string> calls;
  int open = 0;  // files open now

  fsys::Status Call(const std::string& name) {
    calls.push_back(name);
    if (std::find(failAt.begin(), failAt.end(), name) != failAt.end()) return fsys::Status::Fail(name + " failed");
    return fsys::Status::Ok();
  }
};
class ScriptFile : public fsys::File {
 public:
  explicit ScriptFile(Script& s) : s_(s) { ++s_.open; }
  fsys::Status Length(int64_t& n) override {
    n = static_cast<int64_t>(s_.disk.size());
    return s_.Call("length");
  }
  fsys::Status Read(char*, size_t, size_t& got) override {
    got = 0;
    return s_.Call("read");
  }
  fsys::Status Append(const char* d, size_t n, size_t& written) override {
    // A broken loop that never ends meets a failure here, not a hang.
    const auto appends = std::count_if(s_.calls.begin(), s_.calls.end(),
                                       [](const std::string& c) { return c.rfind("append", 0) == 0; });
    if (appends >= 100) return fsys::Status::Fail("too many writes");
    written = std::min(n, s_.take);
    s_.disk.append(d, written);
    return s_.Call("append" + std::to_string(appends + 1));
  }
  fsys::Status Truncate(int64_t n) override {
    const fsys::Status st = s_.Call("truncate");
    if (st) s_.disk.resize(static_cast<size_t>(n));
    return st;
  }
  fsys::Status Close() override {
    --s_.open;
    return s_.Call("close");
  }

 private:
  Script& s_;
};

class ScriptFs : public fsys::FileSystem {
 public:
  explicit ScriptFs(Script& s) : s_(s) {}
  std::unique_ptr<fsys::File> OpenArticle(const std::string&, fsys::OpenArticleResult& r, std::string&) override {
    r = fsys::OpenArticleResult::Failed;
    return nullptr;
  }
  std::unique_ptr<fsys::File> OpenMaster(const std::string& path, fsys::Status& st) override {
    paths.push_back(path);
    st = s_.Call("open");
    if (!st) return nullptr;
    return std::make_unique<ScriptFile>(s_);
  }
  fsys::Status Delete(const std::string&) override { return fsys::Status::Ok(); }
  bool SameFile(const std::string&, const std::string&) override { return false; }
  std::vector<std::string> paths;

 private:
  Script& s_;
};

using Calls = std::vector<std::string>;

// Two writes of one block, then the close, with calls that fail: the
// master ends with whole blocks only, and closed; `disk` is what follows
// the master's old content. The same for a new or empty master, whose
// first block is cut back to nothing.
TEST(MasterAppender, EachCallThatFails) {
  const size_t all = 1 << 20;
  struct {
    Calls failAt;
    size_t take;
    std::string disk, reason;
    Calls calls;
  } cases[] = {
      {{}, all, "abcdef", "", {"open", "append1", "append2", "close"}},
      // Short writes that report success: the rest follows.
      {{}, 2, "abcdef", "", {"open", "append1", "append2", "append3", "append4", "close"}},
      {{"open"}, all, "", "open failed", {"open"}},
      // The first write fails after it took what it could.
      {{"append1"}, 2, "", "append1 failed", {"open", "append1", "length", "truncate", "close"}},
      // A failure in the second write takes the first one's bytes back too.
      {{"append2"}, all, "", "append2 failed", {"open", "append1", "append2", "length", "truncate", "close"}},
      // Without the length or the cut back the master cannot be mended; it
      // is still closed, and the write's reason is told.
      {{"append2", "length"}, all, "abcdef", "append2 failed", {"open", "append1", "append2", "length", "close"}},
      {{"append2", "truncate"}, all, "abcdef", "append2 failed",
       {"open", "append1", "append2", "length", "truncate", "close"}},
      // A close that fails: the master is opened once more and cut back.
      {{"close"}, all, "", "close failed",
       {"open", "append1", "append2", "close", "open", "length", "truncate", "close"}},
  };
  for (const std::string old : {"old", ""}) {
    for (const auto& c : cases) {
      const std::string what = (c.failAt.empty() ? "none" : c.failAt[0]) + ", old \"" + old + "\"";
      Script s;
      s.disk = old;
      s.failAt = c.failAt;
      s.take = c.take;
      ScriptFs fs(s);
      int asked = 0;
      merge::MasterAppender m(fs, [&] {
        ++asked;
        return std::string("M.txt");
      });
      const bool ok = m.Write("abc", 3) && m.Write("def", 3) && m.Close();
      EXPECT_EQ(ok, c.failAt.empty()) << what;
      EXPECT_EQ(s.disk, old + c.disk) << what;
      EXPECT_FALSE(m.Changed()) << what;
      EXPECT_EQ(m.Reason(), c.reason) << what;
      EXPECT_EQ(s.calls, c.calls) << what;
      EXPECT_EQ(s.open, 0) << what;
      EXPECT_FALSE(m.IsOpen()) << what;
      EXPECT_EQ(asked, 1) << what;  // the path is asked once, at the first output
      EXPECT_EQ(m.Path(), "M.txt") << what;
    }
  }
}

// Another program shortened the master while the article went to it:
// its length before the article can no longer be told, so the master is
// left as that program made it, and the appender says so.
TEST(MasterAppender, MasterShortenedByAnotherProgram) {
  struct {
    size_t cutTo;
    std::string disk;
    bool changed;
  } cases[] = {
      {0, "", true},
      {5, "oldab", true},
  };
  for (const auto& c : cases) {
    Script s;
    ScriptFs fs(s);
    merge::MasterAppender m(fs, [] { return std::string("M.txt"); });
    ASSERT_TRUE(m.Write("abc", 3));
    ASSERT_TRUE(m.Write("def", 3));
    s.disk.resize(c.cutTo);
    m.CutBack();
    EXPECT_EQ(s.disk, c.disk) << c.cutTo;
    EXPECT_EQ(m.Changed(), c.changed) << c.cutTo;
    EXPECT_EQ(s.open, 0) << c.cutTo;
  }
}

// A write that takes nothing and reports no failure ends the appender,
// rather than being tried again for ever.
TEST(MasterAppender, WriteOfNothingEndsIt) {
  Script s;
  s.take = 0;
  ScriptFs fs(s);
  merge::MasterAppender m(fs, [] { return std::string("M.txt"); });
  EXPECT_FALSE(m.Write("abc", 3));
  EXPECT_EQ(m.Reason(), "nothing was written");
  EXPECT_EQ(s.calls, (Calls{"open", "append1", "close"}));  // nothing to cut back
  EXPECT_EQ(s.disk, "old");
  EXPECT_EQ(s.open, 0);
}

// A stop, or an appender that goes out of scope open (an early end of any
// kind), cuts the master back to its length before the article; one that
// never wrote never opened it.
TEST(MasterAppender, CutBackAndScopeEnd) {
  for (bool explicitCut : {true, false}) {
    Script s;
    ScriptFs fs(s);
    {
      merge::MasterAppender m(fs, [] { return std::string("M.txt"); });
      ASSERT_TRUE(m.Write("abc", 3));
      ASSERT_TRUE(m.Write("def", 3));
      if (explicitCut) m.CutBack();
    }
    EXPECT_EQ(s.disk, "old");
    EXPECT_EQ(s.calls, (Calls{"open", "append1", "append2", "length", "truncate", "close"}));
    EXPECT_EQ(s.open, 0);
  }
  Script s;
  ScriptFs fs(s);
  {
    merge::MasterAppender m(fs, [] { return std::string("M.txt"); });
    m.CutBack();
    EXPECT_TRUE(m.Close());
  }
  EXPECT_TRUE(s.calls.empty());
  EXPECT_TRUE(fs.paths.empty());
}

}  // namespace
