// The handler guard that both windowed backends run their handlers through,
// the pump's throttle and its ticker, and the rule that shrinks a caption
// rather than cut it.
#include "forms/toolkit.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <system_error>
#include <utility>

#include "forms/texts.h"

namespace forms {

void HandlerGuard::Call(const std::function<void()>& handler) {
  {
    // Counts the nesting while the handler runs and takes it back even when an exception that no
    // catch below matches escapes, so Busy stays right.
    struct Depth {
      int& n;
      explicit Depth(int& d) : n(++d) {}
      ~Depth() { --n; }
    } depth(depth_);
    try {
      handler();
    } catch (const std::bad_alloc&) {
      rt_.ShowMessage(texts::kOutOfMemory, MsgStyle::Ok, texts::kTitle);
    } catch (const std::exception& e) {
      rt_.ShowMessage(e.what(), MsgStyle::Ok, texts::kTitle);
    }
  }
  // Runs only after the depth has unwound, so an action queued during a nested handler waits for
  // the outermost one; exchange clears it before the call.
  if (depth_ == 0 && idle_) std::exchange(idle_, nullptr)();
}

void HandlerGuard::WhenIdle(std::function<void()> action) {
  if (Busy()) {
    // A later request while busy replaces an earlier one; only the last runs.
    idle_ = std::move(action);
  } else {
    action();
  }
}

PumpThrottle::~PumpThrottle() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock so that Tick's predicates see it; the thread is then woken and joined.
    stop_ = true;
  }
  wake_.notify_one();
  if (ticker_.joinable()) ticker_.join();
}

void PumpThrottle::Dispatched() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ticker_.joinable()) {
      try {
        // The ticker starts at the first dispatch, not at construction.
        ticker_ = std::thread([this] { Tick(); });
      } catch (const std::system_error&) {
        return;  // no thread to be had: the flag stays up and every pump dispatches
      }
    }
    // Lowered under the mutex, so Tick cannot miss the change between its check and its wait.
    due_.store(false, std::memory_order_release);
  }
  wake_.notify_one();
}

void PumpThrottle::Tick() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // Sleeps until a pump lowers the flag, then waits kInterval and raises it unless a stop came
    // first.
    wake_.wait(lock, [this] { return stop_ || !due_.load(std::memory_order_relaxed); });
    if (wake_.wait_for(lock, kInterval, [this] { return stop_; })) return;
    due_.store(true, std::memory_order_release);
  }
}

double FitPoints(double points, const std::function<bool(double points)>& fits) {
  constexpr double kStep = 0.25, kLeast = 6.0;
  while (points - kStep >= kLeast && !fits(points)) points -= kStep;
  return points;
}

double Luminance(Color c) {
  auto lin = [](uint8_t v) {
    const double s = v / 255.0;
    // For 128: 0.502 maps to about 0.216.
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c.red) + 0.7152 * lin(c.green) + 0.0722 * lin(c.blue);
}

double ContrastRatio(Color a, Color b) {
  const double la = Luminance(a), lb = Luminance(b);
  // The 0.05 offsets keep the ratio finite: black on white gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color ReadableOn(Color fore, Color back) {
  if (ContrastRatio(fore, back) >= kReadableContrast) return fore;
  const Color black = Rgb(0, 0, 0), white = Rgb(255, 255, 255);
  // Ties go to black.
  return ContrastRatio(black, back) >= ContrastRatio(white, back) ? black : white;
}

}  // namespace forms
