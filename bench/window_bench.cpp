// One "Process" click on the real Linux window, offscreen:
//   window-bench INPUT_FOLDER TARGET_FOLDER
// Prints the seconds from the click until the run returned, the longest
// stretch in milliseconds without a pump that dispatched events, and the
// longest such stretch counted in the thread's CPU time, which leaves out
// the time that other processes had the processor.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <ctime>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/frmMain.h"
#include "forms/qt/qt_runtime.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window-bench INPUT_FOLDER TARGET_FOLDER\n");
    return 64;
  }
  using Clock = std::chrono::steady_clock;
  Clock::time_point last;
  double maxGap = 0, maxCpuGap = 0, lastCpu = 0;
  auto cpuMs = [] {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
  };
  auto mark = [&] {
    const auto now = Clock::now();
    const double cpu = cpuMs();
    maxGap = std::max(maxGap, std::chrono::duration<double, std::milli>(now - last).count());
    maxCpuGap = std::max(maxCpuGap, cpu - lastCpu);
    last = now;
    lastCpu = cpu;
  };
  forms::qt::QtOptions options;
  options.onDispatch = mark;
  options.opener = [](const std::string&) {};
  auto rt = forms::qt::CreateQtRuntime(argc, argv, options);
  app::FrmMain frm(*rt);
  frm.Initialize();
  frm.Load();
  frm.Show();
  frm.txtInputFolder->SetText(argv[1]);
  frm.txtTargetFolder->SetText(argv[2]);
  QCoreApplication::processEvents();

  auto* window = static_cast<QWidget*>(frm.form().NativeHandle());
  auto* process = window->findChild<QPushButton*>(QStringLiteral("cmdProcess"));
  const auto start = Clock::now();
  last = start;
  lastCpu = cpuMs();
  QTest::mouseClick(process, Qt::LeftButton);
  mark();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%.6f %.3f %.3f\n", seconds, maxGap, maxCpuGap);
  return 0;
}
