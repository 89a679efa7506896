// What only Windows names can do: device names that bear "*.txt".
#include <gtest/gtest.h>
#include <windows.h>

#include "fsys/file_list.h"
#include "fsys/files.h"
#include "tmpdir.h"

namespace {

// The bytes of an article as a run opens and reads it.
std::string ReadArticle(const std::string& path) {
  fsys::OpenArticleResult r;
  std::string reason;
  auto f = fsys::SystemFileSystem().OpenArticle(path, r, reason);
  if (!f) {
    ADD_FAILURE() << path << ": " << reason;
    return {};
  }
  char buf[64];
  size_t got = 0;
  EXPECT_TRUE(f->Read(buf, sizeof buf, got)) << path;
  f->Close();
  return std::string(buf, got);
}

TEST(FilesWin32, DeviceNamedArticleIsReadAsAFile) {
  qmtest::TempDir dir;
  const std::string path = "\\\\?\\" + dir.Path("aux.txt");
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "dev", 3, &n, nullptr));
  CloseHandle(h);

  EXPECT_EQ(ReadArticle(dir.Path("aux.txt")), "dev");
  DeleteFileA(path.c_str());
}

TEST(FilesWin32, DevicesAreNotArticles) {
  fsys::OpenArticleResult r;
  std::string reason;
  EXPECT_FALSE(fsys::SystemFileSystem().OpenArticle("\\\\.\\NUL", r, reason));
  EXPECT_EQ(r, fsys::OpenArticleResult::Failed);
}

TEST(FilesWin32, FoldCaseOfTheCodePage) {
  EXPECT_EQ(fsys::SystemLister().FoldCase("MASTER.Txt"), "master.txt");
}

}  // namespace

namespace {

// Names outside ASCII cross as bytes of the ANSI code page: listed, sorted
// and opened under the same bytes.
TEST(FilesWin32, AnsiNamesRoundTrip) {
  qmtest::TempDir dir;
  const std::string name = "caf\xE9.txt";  // "café" in the usual Western code page
  const std::string path = dir.Path(name);
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "\xE9", 1, &n, nullptr));
  CloseHandle(h);
  dir.Write("B.txt", "b");

  EXPECT_EQ(fsys::ListArticles(dir.Folder()), (std::vector<std::string>{"B.txt", name}));
  EXPECT_EQ(ReadArticle(path), "\xE9");
}

}  // namespace
