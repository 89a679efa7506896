// Linux names tell case apart: a master name that differs from an existing
// file only in case names another file. And what only a POSIX folder can
// put in an article's place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "forms/texts.h"
#include "fsys/probe.h"
#include "real_run.h"
#include "run_fixture.h"

namespace {

using forms::Answer;
using Names = std::vector<std::string>;

TEST(CasePosix, MasterThatDiffersOnlyInCaseIsANewFile) {
  for (Answer answer : {Answer::Yes, Answer::No, Answer::Cancel}) {
    qmtest::RealRun r;
    qmtest::TempDir::WriteFile(r.out + "master.txt", "old");
    r.rt.answers = {answer};
    EXPECT_EQ(r.Process("Master.txt"), merge::RunOutcome::Completed);
    EXPECT_TRUE(r.rt.messages.empty()) << r.rt.messages[0].text;  // nothing to ask
    EXPECT_EQ(qmtest::TempDir::ReadFile(r.out + "master.txt"), "old");
    EXPECT_EQ(qmtest::TempDir::ReadFile(r.out + "Master.txt"), qmtest::kBlockX);
    EXPECT_EQ(r.OutNames(), (Names{"Master.txt", "master.txt"}));
  }
}

TEST(CasePosix, ProbeAgreesWithTheFileSystem) {
  qmtest::TempDir dir;
  dir.Write("Master.txt", "x");
  dir.Sub("Sub");
  EXPECT_TRUE(fsys::PathExists(dir.Path("Master.txt"), ""));
  EXPECT_FALSE(fsys::PathExists(dir.Path("MASTER.txt"), ""));
  EXPECT_TRUE(fsys::PathExists(dir.Path("Sub"), ""));
  EXPECT_FALSE(fsys::PathExists(dir.Path("sub"), ""));
}

// The same entry under two names, as a case-folding file system gives it,
// stands in here for one: a hard link.
TEST(CasePosix, SameEntryAsksTheFileSystem) {
  qmtest::TempDir dir;
  const fsys::Lister& lister = fsys::SystemLister();
  dir.Write("master.txt", "x");
  EXPECT_FALSE(lister.SameEntry(dir.Folder(), "master.txt", "Master.txt"));
  dir.Write("Master.txt", "y");
  EXPECT_FALSE(lister.SameEntry(dir.Folder(), "master.txt", "Master.txt"));
  ASSERT_EQ(unlink(dir.Path("Master.txt").c_str()), 0);
  ASSERT_EQ(link(dir.Path("master.txt").c_str(), dir.Path("Master.txt").c_str()), 0);
  EXPECT_TRUE(lister.SameEntry(dir.Folder(), "master.txt", "Master.txt"));
}

using SwappedArticle = qmtest::RunFixture;

// An article swapped after the listing for what is no regular file: the
// run does not read it, and does not wait at its open for a writer that
// never comes; it ends there, the master as it was before the article.
TEST_F(SwappedArticle, IsNotReadAndHoldsNothingUp) {
  const struct {
    const char* what;
    std::function<bool(const std::string&)> make;
    std::string reason;
  } cases[] = {
      {"a FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; }, "not a regular file"},
      {"a folder", [](const std::string& p) { return mkdir(p.c_str(), 0700) == 0; }, std::strerror(EISDIR)},
      {"a device", [](const std::string& p) { return symlink("/dev/null", p.c_str()) == 0; }, "not a regular file"},
  };
  const std::string b = in + "b.txt";
  for (const auto& c : cases) {
    qmtest::TempDir::WriteFile(in + "a.txt", "x");
    qmtest::TempDir::WriteFile(b, "y");
    qmtest::stdfs::remove(out + "Master.txt");
    rt.messages.clear();
    rt.pumps = 0;
    bool swapped = false;
    rt.onPump = [&](long long n) {
      if (n == 1) swapped = qmtest::stdfs::remove(b) && c.make(b);
    };
    // A run that still lasts after 2 s waits at the FIFO's open: a writer
    // lets it go on, so that the test fails instead of hanging.
    std::atomic<bool> done{false}, freed{false};
    std::thread watchdog([&] {
      using namespace std::chrono_literals;
      for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(10ms);
      for (struct stat st; !done; std::this_thread::sleep_for(10ms)) {
        if (lstat(b.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) continue;
        const int fd = open(b.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
          freed = true;
          close(fd);
        }
      }
    });
    frm.txtInputFolder->SetText(in);
    frm.txtTargetFolder->SetText(out);
    const merge::RunOutcome outcome = frm.cmdProcess_Click();
    done = true;
    watchdog.join();
    EXPECT_TRUE(swapped) << c.what;
    EXPECT_FALSE(freed) << c.what << ": the run waited at the open";
    EXPECT_EQ(outcome, merge::RunOutcome::Failed) << c.what;
    ASSERT_EQ(rt.messages.size(), 1u) << c.what;
    EXPECT_EQ(rt.messages[0].text, texts::CannotRead(b, c.reason, 2, 2));
    EXPECT_EQ(qmtest::TempDir::ReadFile(out + "Master.txt"), qmtest::kBlockX) << c.what;
    qmtest::stdfs::remove_all(b);
  }
}

// Appending, the master is left out of the articles by its number from
// the listing, also under a second name (a hard link), and through a
// symbolic link from the input folder, whose own number is not its
// target's.
TEST(LinksPosix, MasterIsLeftOutUnderAnyName) {
  qmtest::RealRun r;  // In holds x.txt
  qmtest::TempDir::WriteFile(r.out + "Master.txt", "old");
  ASSERT_EQ(::link((r.out + "Master.txt").c_str(), (r.in + "hard.txt").c_str()), 0);
  ASSERT_EQ(::symlink((r.out + "Master.txt").c_str(), (r.in + "soft.txt").c_str()), 0);
  r.rt.answers = {Answer::No};
  EXPECT_EQ(r.Process("Master.txt"), merge::RunOutcome::Completed);
  EXPECT_EQ(qmtest::TempDir::ReadFile(r.out + "Master.txt"), "old" + qmtest::kBlockX);
  EXPECT_EQ(r.frm.File1->Count(), 1);
}

}  // namespace
