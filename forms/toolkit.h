// What the windowed backends share where the program meets their toolkit:
// the guard that every event handler runs through, the throttle of the
// event pump, and the rule that shrinks a caption rather than cut it.
#pragma once

#include <chrono>
#include <functional>

#include "forms/forms.h"

namespace forms {

// An exception stops here, at the toolkit's boundary, and is shown in a
// message box. A close that comes while a handler runs (a merge run lets
// events in) is acted on once the outermost handler has returned.
class HandlerGuard {
 public:
  explicit HandlerGuard(Runtime& rt) : rt_(rt) {}
  void Run(const std::function<void()>& handler);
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
// pump dispatches only when input waits or a few milliseconds have passed
// since the last one that did; both are looked at every 64th call.
class PumpThrottle {
 public:
  // True when this pump is to dispatch. `inputWaiting`, where the toolkit
  // can tell, is asked only when the time has not yet come.
  bool Due(bool (*inputWaiting)() = nullptr) {
    if (++calls_ < kEvery) return false;
    calls_ = 0;
    return Clock::now() - last_ >= kInterval || (inputWaiting != nullptr && inputWaiting());
  }
  // The pump has dispatched.
  void Dispatched() { last_ = Clock::now(); }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr int kEvery = 64;
  static constexpr std::chrono::milliseconds kInterval{4};
  int calls_ = kEvery - 1;  // the first pump of a run looks
  Clock::time_point last_{};
};

// A stand-in face may be wider than the one the table was drawn for: a
// caption that would be cut off gets a smaller size instead, a quarter
// point at a time, 6 points at the least. `fits` says whether the caption
// fits at a size; the size to use is returned.
double FitPoints(double points, const std::function<bool(double points)>& fits);

}  // namespace forms
