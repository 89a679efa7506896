// What only a POSIX folder can hold: FIFOs, dot files, names that are not
// UTF-8, and links.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "fsys/file_list.h"
#include "tmpdir.h"

namespace {

using Names = std::vector<std::string>;

TEST(FileListPosix, OnlyRegularVisibleFiles) {
  qmtest::TempDir dir;
  dir.Write("a.txt", "a");
  dir.Write(".hidden.txt", "h");
  dir.Write("\xff\xfe.txt", "latin");  // not UTF-8, still listed
  ASSERT_EQ(mkfifo(dir.Path("fifo.txt").c_str(), 0600), 0);
  ASSERT_EQ(symlink(dir.Path("a.txt").c_str(), dir.Path("link.txt").c_str()), 0);
  ASSERT_EQ(symlink(dir.Path("gone").c_str(), dir.Path("dangling.txt").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", dir.Path("dev.txt").c_str()), 0);
  EXPECT_EQ(fsys::ListArticles(dir.Folder()), (Names{"a.txt", "link.txt", "\xff\xfe.txt"}));
}

}  // namespace
