// What the windowed backends share where the program meets their toolkit:
// the guard that every event handler runs through, the throttle of the
// event pump, and the rule that shrinks a caption rather than cut it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "forms/forms.h"

namespace forms {

// An exception stops here, at the toolkit's boundary, and is shown in a
// message box. A close that comes while a handler runs (a merge run lets
// events in) is acted on once the outermost handler has returned.
class HandlerGuard {
 public:
  explicit HandlerGuard(Runtime& rt) : rt_(rt) {}
  void Call(const std::function<void()>& handler);
  // True while a handler runs.
  bool Busy() const { return depth_ > 0; }
  // Runs `action` at once when no handler runs, else once the outermost
  // one has returned.
  void WhenIdle(std::function<void()> action);

 private:
  Runtime& rt_;
  int depth_ = 0;
  std::function<void()> idle_;
};

// A run pumps twice per line, millions of times on a large article, so a
// pump that is not due must cost next to nothing: it reads one flag. A
// ticker thread raises the flag a few milliseconds after the last pump
// that dispatched, so the next pump dispatches once input or painting has
// waited that long, however slow the work between two pumps. The ticker
// waits, without a timer, until a pump takes the flag down again, so a
// window at rest wakes nothing.
class PumpThrottle {
 public:
  PumpThrottle() = default;
  PumpThrottle(const PumpThrottle&) = delete;
  PumpThrottle& operator=(const PumpThrottle&) = delete;
  ~PumpThrottle();

  // True when this pump is to dispatch; the first pump always does.
  bool Due() const { return due_.load(std::memory_order_acquire); }
  // The flag that Due reads, for a runtime's PumpDue.
  const std::atomic<bool>& Flag() const { return due_; }
  // The pump has dispatched: the flag goes down and comes up again
  // `kInterval` later.
  void Dispatched();

  static constexpr std::chrono::milliseconds kInterval{4};

 private:
  void Tick();

  std::atomic<bool> due_{true};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread ticker_;
};

// A stand-in face may be wider than the one the table was drawn for: a
// caption that would be cut off gets a smaller size instead, a quarter
// point at a time, 6 points at the least. `fits` says whether the caption
// fits at a size; the size to use is returned.
double FitPoints(double points, const std::function<bool(double points)>& fits);

// Relative luminance, 0 (black) to 1 (white), and the contrast ratio of
// two colours, 1 to 21, as the web's accessibility guidelines define them.
double Luminance(Color c);
double ContrastRatio(Color a, Color b);
// The least contrast of text against its background.
inline constexpr double kReadableContrast = 4.5;
// The text colour to paint on `back`: `fore` when it reads there, else
// black or white, whichever reads better; both colours are given as red,
// green and blue.
Color ReadableOn(Color fore, Color back);

}  // namespace forms
