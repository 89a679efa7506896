// The master path on Windows: names ignore case, and the ordinary path
// rules apply (a trailing dot or space is dropped, a slash separates).
#include <gtest/gtest.h>
#include <windows.h>

#include "forms/texts.h"
#include "fsys/probe.h"
#include "fsys/text.h"
#include "fsys/win32/wide_names.h"
#include "real_run.h"
#include "wide_file.h"

namespace {

using forms::Answer;
using merge::RunOutcome;
using Names = std::vector<std::string>;

std::string Prompt(const std::string& masterPath) { return texts::OverwritePrompt(masterPath); }

TEST(MasterPathWin32, NamesIgnoreCase) {
  qmtest::RealRun r;
  qmtest::TempDir::WriteFile(r.out + "Master.txt", "old");
  r.rt.answers = {Answer::Yes};
  EXPECT_EQ(r.Process("MASTER.TXT"), RunOutcome::Completed);
  ASSERT_EQ(r.rt.messages.size(), 1u);
  EXPECT_EQ(r.rt.messages[0].text, Prompt(r.out + "MASTER.TXT"));
  EXPECT_EQ(r.OutNames(), Names{"MASTER.TXT"});
  EXPECT_EQ(qmtest::TempDir::ReadFile(r.out + "Master.txt"), qmtest::kBlockX);

  qmtest::TempDir dir;
  dir.Sub("Sub");
  EXPECT_TRUE(fsys::PathExists(dir.Path("sub"), ""));
}

// "Master.txt." and "Master.txt " name Master.txt, which the probe then
// finds, so the user is asked.
TEST(MasterPathWin32, TrailingDotOrSpaceIsDropped) {
  for (const char* typed : {"Master.txt.", "Master.txt ", "Master.txt. ."}) {
    qmtest::RealRun r;
    EXPECT_EQ(r.Process(typed), RunOutcome::Completed);
    EXPECT_EQ(r.OutNames(), Names{"Master.txt"}) << typed;
    r.rt.answers = {Answer::No};
    EXPECT_EQ(r.Process(typed), RunOutcome::Completed);
    ASSERT_EQ(r.rt.messages.size(), 1u) << typed;
    EXPECT_EQ(r.rt.messages[0].text, Prompt(r.out + typed));
    EXPECT_EQ(qmtest::TempDir::ReadFile(r.out + "Master.txt"), qmtest::kBlockX + qmtest::kBlockX) << typed;
  }
}

// Folder texts that end in a slash get no backslash after it.
TEST(MasterPathWin32, FolderTextEndingInASlash) {
  qmtest::RealRun r;
  const std::string in = r.in.substr(0, r.in.size() - 1) + "/";
  const std::string out = r.out.substr(0, r.out.size() - 1) + "/";
  r.frm.chkOpenMaster->SetValue(1);
  EXPECT_EQ(r.Process(in, out, "Master.txt"), RunOutcome::Completed);
  EXPECT_TRUE(r.rt.messages.empty());
  EXPECT_EQ(qmtest::TempDir::ReadFile(r.out + "Master.txt"), qmtest::kBlockX);
  EXPECT_EQ(r.rt.opened, Names{out + "Master.txt"});
  r.rt.answers = {Answer::Cancel};
  EXPECT_EQ(r.Process(in, out, "Master.txt"), RunOutcome::Cancelled);
  ASSERT_EQ(r.rt.messages.size(), 1u);
  EXPECT_EQ(r.rt.messages[0].text, Prompt(out + "Master.txt"));
}

// Without the \\?\ prefix a device name reaches the device; the run refuses
// it rather than write there.
TEST(MasterPathWin32, DeviceNamedMasterIsRefused) {
  qmtest::RealRun r;
  EXPECT_EQ(r.Process("nul.txt"), RunOutcome::Failed);
  ASSERT_EQ(r.rt.messages.size(), 1u);
  EXPECT_EQ(r.rt.messages[0].text, "Could not write the master file\r\n" + r.out + "nul.txt\r\nnot a disk file\r\n\r\n"
                                   "The run stopped at article 1 of 1. The master file holds the articles before it.");
  EXPECT_TRUE(r.OutNames().empty());
}

}  // namespace

namespace {

using qmtest::WriteWide;

std::string Block(const std::string& line) { return "<p>" + line + "</p>\r\n\r\n%BREAK%\r\n\r\n"; }

const std::wstring kRu = L"\u041F\u0440\u0438\u0432\u0435\u0442.txt", kPl = L"\u0141\u00F3d\u017A.txt",
                   kEmoji = L"\U0001F600.txt";

// Every article is merged, whatever its name; appending to a master in the
// input folder still leaves the master out.
TEST(WideNamesWin32, EveryArticleIsMerged) {
  qmtest::RealRun r;  // In holds x.txt
  WriteWide(r.in, L"a.txt", "a");
  WriteWide(r.in, kRu, "ru");
  WriteWide(r.in, kPl, "pl");
  WriteWide(r.in, kEmoji, "\xF0\x9F\x98\x80");
  WriteWide(r.in, L"z.txt", "z");
  // a, x and z, then the names the code page lacks letters of, by those
  // letters' code points: Ł (U+0141), П (U+041F), the emoji.
  const std::string all = Block("a") + Block("x") + Block("z") + Block("pl") + Block("ru") + Block("\xF0\x9F\x98\x80");
  EXPECT_EQ(r.Process("Master.txt"), RunOutcome::Completed);
  EXPECT_TRUE(r.rt.messages.empty());
  EXPECT_EQ(qmtest::TempDir::ReadFile(r.out + "Master.txt"), all);

  qmtest::TempDir::WriteFile(r.in + "Master.txt", "");
  r.rt.answers = {Answer::No};
  EXPECT_EQ(r.Process(r.in, r.in, "Master.txt"), RunOutcome::Completed);
  EXPECT_EQ(r.rt.messages.size(), 1u);  // the prompt alone
  EXPECT_EQ(qmtest::TempDir::ReadFile(r.in + "Master.txt"), all);
}

// An article that cannot be read is named in the message exactly (the
// window shows it in UTF-16; the tool writes "?" for each letter the code
// page lacks); the articles before it are in the master.
TEST(WideNamesWin32, MessageNamesTheArticleExactly) {
  if (GetACP() != 1252) GTEST_SKIP() << "expects the Western code page, not " << GetACP();
  qmtest::RealRun r;
  WriteWide(r.in, kRu, "ru");
  const std::wstring path = std::wstring(r.in.begin(), r.in.end()) + kRu;
  HANDLE lock = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  EXPECT_EQ(r.Process("Master.txt"), RunOutcome::Failed);
  CloseHandle(lock);
  ASSERT_EQ(r.rt.messages.size(), 1u);
  const std::string& text = r.rt.messages[0].text;
  EXPECT_EQ(text.rfind("Could not read the article\r\n" + r.in + fsys::win32::CoreText(kRu) + "\r\n", 0), 0u) << text;
  EXPECT_NE(fsys::win32::WideText(text).find(std::wstring(r.in.begin(), r.in.end()) + kRu), std::wstring::npos);
  EXPECT_EQ(fsys::ReadableText(text).rfind("Could not read the article\r\n" + r.in + "??????.txt\r\n", 0), 0u);
  EXPECT_EQ(qmtest::TempDir::ReadFile(r.out + "Master.txt"), qmtest::kBlockX);
}

// The bytes of the file at a wide path, or "<missing>".
std::string ReadWide(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  std::string out(1 << 16, '\0');
  DWORD n = 0;
  ReadFile(h, out.data(), static_cast<DWORD>(out.size()), &n, nullptr);
  CloseHandle(h);
  out.resize(n);
  return out;
}

std::wstring W(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Folders and masters named in any script, each beside the name that the
// code page's best fit would make of it: every run merges its own folder
// into its own master, the prompt names that master, and the twins stay as
// they were.
TEST(WideNamesWin32, FoldersAndMastersKeepEveryLetter) {
  using fsys::win32::CoreText;
  qmtest::RealRun r;
  const std::wstring root = W(r.root.Folder());
  const std::wstring folders[] = {L"\u0141\u00F3d\u017A in", L"L\u00F3dz in", L"\u041F\u0440\u0438\u0432\u0435\u0442",
                                  L"\u6771\u4EAC", L"\U0001F600 \uFF0Din"};
  // Each folder's one article says which folder it is in.
  const std::string bodies[] = {"f0", "f1", "f2", "f3", "f4"};
  static_assert(std::size(bodies) == std::size(folders));
  for (size_t i = 0; i < std::size(folders); ++i) {
    ASSERT_TRUE(CreateDirectoryW((root + folders[i]).c_str(), nullptr));
    WriteWide("\\\\?\\" + r.root.Folder(), folders[i] + L"\\a.txt", bodies[i]);
  }
  for (size_t i = 0; i < std::size(folders); ++i) {
    r.rt.answers = {Answer::Yes};
    EXPECT_EQ(r.Process(CoreText(root + folders[i] + L"\\"), r.out, "Master.txt"), RunOutcome::Completed) << i;
    EXPECT_EQ(ReadWide(W(r.out) + L"Master.txt"), Block(bodies[i])) << i;
  }

  const std::wstring out = W(r.out);
  const struct {
    std::wstring master, twin;
  } masters[] = {{L"\u0141\u00F3d\u017A.txt", L"L\u00F3dz.txt"},
                 {L"\uFF2D\uFF41\uFF53\uFF54\uFF45\uFF52.txt", L"Master.txt"},
                 {L"\u041F\u0440\u0438.txt", L"L\u00F3dz.txt"},
                 {L"\u6771\u4EAC.txt", L"Master.txt"},
                 {L"\U0001F600.txt", L"Master.txt"}};
  WriteWide(r.out, L"L\u00F3dz.txt", "twin");
  const std::string masterBefore = ReadWide(out + L"Master.txt");
  for (const auto& m : masters) {
    const std::string name = CoreText(m.master);
    r.rt.messages.clear();
    EXPECT_EQ(r.Process(name), RunOutcome::Completed);
    EXPECT_TRUE(r.rt.messages.empty()) << "asked about a master that does not exist";
    EXPECT_EQ(ReadWide(out + m.master), qmtest::kBlockX);
    r.rt.answers = {Answer::No};
    EXPECT_EQ(r.Process(name), RunOutcome::Completed);
    ASSERT_EQ(r.rt.messages.size(), 1u);
    EXPECT_EQ(fsys::win32::WideText(r.rt.messages[0].text), fsys::win32::WideText(Prompt(r.out + name)));
    EXPECT_NE(fsys::win32::WideText(r.rt.messages[0].text).find(out + m.master + L" already exists"),
              std::wstring::npos);
    EXPECT_EQ(ReadWide(out + m.master), qmtest::kBlockX + qmtest::kBlockX);
    r.rt.answers = {Answer::Yes};
    EXPECT_EQ(r.Process(name), RunOutcome::Completed);
    EXPECT_EQ(ReadWide(out + m.master), qmtest::kBlockX);
    EXPECT_EQ(ReadWide(out + L"L\u00F3dz.txt"), "twin");
    EXPECT_EQ(ReadWide(out + L"Master.txt"), masterBefore);
  }
}

// The separator's letters that the code page lacks take its default
// conversion in the master.
TEST(WideNamesWin32, SeparatorTakesTheCodePagesConversion) {
  if (GetACP() != 1252) GTEST_SKIP() << "expects the Western code page, not " << GetACP();
  qmtest::RealRun r;
  r.frm.txtArticleSeparator->SetText(fsys::win32::CoreText(L"--\u0141\u00F3d\u017A--"));
  EXPECT_EQ(r.Process("Master.txt"), RunOutcome::Completed);
  EXPECT_EQ(qmtest::TempDir::ReadFile(r.out + "Master.txt"), "<p>x</p>\r\n\r\n--L\xF3" "dz--\r\n\r\n");
}

}  // namespace
