// POSIX: SIGPIPE ignored, closed descriptors 0 to 2 taken by /dev/null,
// standard output written with write(2), which a stop interrupts.
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "forms/stop.h"
#include "fsys/files.h"
#include "tools/std_streams.h"

namespace tools {
namespace {

// A write that a reader holds up after a stop is cut short by this timer.
constexpr suseconds_t kStopWaitUs = 200000;

void OnAlarm(int) {}

void SetAlarm(suseconds_t us) {
  itimerval t{};
  t.it_value.tv_usec = us;
  t.it_interval.tv_usec = us;  // again, should the first come just before the write
  setitimer(ITIMER_REAL, &t, nullptr);
}

}  // namespace

int PrepareStandardStreams() {
  std::signal(SIGPIPE, SIG_IGN);
  // Without SA_RESTART, so that the timer ends a write that waits.
  struct sigaction sa {};
  sa.sa_handler = OnAlarm;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGALRM, &sa, nullptr);
  return fsys::HoldStandardDescriptors() & (1u << STDOUT_FILENO) ? EBADF : 0;
}

bool OutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

// The C library would write the rest of a write that a stop cut short,
// and wait again; this loop gives up instead.
int WriteOutput(const char* data, size_t size) {
  while (size > 0) {
    const bool stopping = forms::StopSignal() != 0;
    if (stopping) SetAlarm(kStopWaitUs);
    const ssize_t n = ::write(STDOUT_FILENO, data, size);
    const int err = errno;
    if (stopping) SetAlarm(0);
    if (n < 0) {
      if (err == EINTR && forms::StopSignal() == 0) continue;
      return err;
    }
    if (n == 0) return EIO;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace tools
