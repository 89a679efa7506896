// The handler guard that both windowed backends run their handlers through,
// and the rule that shrinks a caption rather than cut it.
#include "forms/toolkit.h"

#include <exception>
#include <new>
#include <utility>

#include "forms/texts.h"

namespace forms {

void HandlerGuard::Run(const std::function<void()>& handler) {
  {
    struct Depth {
      int& n;
      explicit Depth(int& d) : n(++d) {}
      ~Depth() { --n; }
    } depth(depth_);
    try {
      handler();
    } catch (const std::bad_alloc&) {
      rt_.MessageBox(texts::kOutOfMemory, MsgStyle::Ok, texts::kTitle);
    } catch (const std::exception& e) {
      rt_.MessageBox(e.what(), MsgStyle::Ok, texts::kTitle);
    }
  }
  if (depth_ == 0 && idle_) std::exchange(idle_, nullptr)();
}

void HandlerGuard::WhenIdle(std::function<void()> action) {
  if (Busy()) {
    idle_ = std::move(action);
  } else {
    action();
  }
}

double FitPoints(double points, const std::function<bool(double points)>& fits) {
  constexpr double kStep = 0.25, kLeast = 6.0;
  while (points - kStep >= kLeast && !fits(points)) points -= kStep;
  return points;
}

}  // namespace forms
