// Stop requests on Windows: each console event stands for a signal, and
// Ctrl+C stops quillmoss-run.exe inside an article, the master cut back
// to its length before it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "forms/stop_win32.h"
#include "tmpdir.h"

namespace {

TEST(StopWin32, EachConsoleEventGivesItsStatus) {
  const struct {
    DWORD event;
    int status;
  } cases[] = {
      {CTRL_C_EVENT, 130},     {CTRL_BREAK_EVENT, 149},    {CTRL_CLOSE_EVENT, 143},
      {CTRL_LOGOFF_EVENT, 143}, {CTRL_SHUTDOWN_EVENT, 143},
  };
  for (const auto& c : cases) EXPECT_EQ(128 + forms::ConsoleEventSignal(c.event), c.status) << c.event;
}

// This process takes the Ctrl+C that it sends to its console, and its
// child inherits no "ignore Ctrl+C".
BOOL WINAPI Ignore(DWORD) { return TRUE; }

int64_t Size(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA a;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a)) return -1;
  return (static_cast<int64_t>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
}

TEST(StopWin32, CtrlCStopsTheToolInsideAnArticle) {
  const char* tool = std::getenv("QM_TOOL");
  ASSERT_TRUE(tool) << "QM_TOOL names quillmoss-run.exe";
  // A console of its own, shared with the tool: the one that Wine gives a
  // program started without a terminal takes no control events.
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  ASSERT_TRUE(SetConsoleCtrlHandler(nullptr, FALSE));
  ASSERT_TRUE(SetConsoleCtrlHandler(Ignore, TRUE));

  qmtest::TempDir root;
  const std::string in = root.Sub("In"), out = root.Sub("Out");
  const std::string block = "<p>x</p>\r\n\r\n%BREAK%\r\n\r\n";
  qmtest::TempDir::WriteFile(in + "a.txt", "x");
  // 32 pieces of 1 MiB, each handed to the master as it is converted.
  std::string line(1022, 'b');
  line += "\r\n";
  std::string big;
  for (int i = 0; i < 32 * 1024; ++i) big += line;
  qmtest::TempDir::WriteFile(in + "b.txt", big);
  qmtest::TempDir::WriteFile(out + "Master.txt", "old");
  const std::string master = out + "Master.txt";

  // Folders without their last backslash, which would escape the quote.
  std::string cmd = std::string("\"") + tool + "\" -a append \"" + in.substr(0, in.size() - 1) + "\" \"" +
                    out.substr(0, out.size() - 1) + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  // Ended and closed however the test ends, held still or not.
  struct Child : PROCESS_INFORMATION {
    ~Child() {
      if (!hProcess) return;
      TerminateProcess(hProcess, 1);
      CloseHandle(hThread);
      CloseHandle(hProcess);
    }
  } pi{};
  ASSERT_TRUE(CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  // Held still once b's first output is in the master, so that Ctrl+C
  // comes inside the article whatever the machine's speed.
  const int64_t before = 3 + static_cast<int64_t>(block.size());
  int64_t size = 0;
  for (int i = 0; i < 20000 && (size = Size(master)) <= before; ++i) {
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
    Sleep(1);
  }
  ASSERT_NE(SuspendThread(pi.hThread), static_cast<DWORD>(-1));
  size = Size(master);
  EXPECT_GT(size, before);
  EXPECT_LT(size, before + static_cast<int64_t>(big.size()));  // b is not finished
  ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
  Sleep(1000);  // the console's handler thread raises the flag meanwhile
  ResumeThread(pi.hThread);

  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
  DWORD status = 0;
  GetExitCodeProcess(pi.hProcess, &status);
  EXPECT_EQ(status, 130u);
  EXPECT_EQ(Size(master), 3 + static_cast<int64_t>(block.size()));
  EXPECT_EQ(qmtest::TempDir::ReadFile(master).substr(0, 100), "old" + block);
  SetConsoleCtrlHandler(Ignore, FALSE);
}

}  // namespace
