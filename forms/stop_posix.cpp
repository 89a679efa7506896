// Stop requests on Linux: SIGINT, SIGTERM and SIGHUP raise the flag and
// write a byte to a pipe that an event loop may watch.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "forms/stop.h"

namespace forms {
namespace {

int wakePipe[2] = {-1, -1};

void OnStopSignal(int sig) {
  const int saved = errno;
  StopFlag().store(sig, std::memory_order_relaxed);
  if (wakePipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
  }
  errno = saved;
}

}  // namespace

void CatchStopSignals() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART: a write that waits for a reader (standard output into
    // a pipe that nobody reads) ends, rather than holding the stop up.
    sa.sa_flags = 0;
    sigaction(sig, &sa, nullptr);
  }
}

int StopWakeDescriptor() { return wakePipe[0]; }

}  // namespace forms
