// What both windowed backends share: the handler guard, the pump's
// throttle and the rule that shrinks a caption.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

#include "forms/headless/headless.h"
#include "forms/toolkit.h"

namespace {

TEST(HandlerGuard, ExceptionsStopAtTheBoundaryAsMessages) {
  forms::headless::HeadlessRuntime rt;
  forms::HandlerGuard guard(rt);
  guard.Call([] { throw std::bad_alloc(); });
  guard.Call([] { throw std::runtime_error("disk on fire"); });
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text, "Not enough memory.");
  EXPECT_EQ(rt.messages[1].text, "disk on fire");
  for (const auto& m : rt.messages) {
    EXPECT_EQ(m.title, "Quillmoss");
    EXPECT_EQ(m.style, forms::MsgStyle::Ok);
  }
  EXPECT_FALSE(guard.Busy());
}

TEST(HandlerGuard, WhatWaitsForIdleRunsAfterTheOutermostHandler) {
  forms::headless::HeadlessRuntime rt;
  forms::HandlerGuard guard(rt);
  std::vector<std::string> log;
  guard.WhenIdle([&] { log.push_back("at once"); });
  EXPECT_EQ(log, std::vector<std::string>{"at once"});
  log.clear();

  // A close during a nested handler (a click let in by a run's pump) waits
  // for the run's handler, even when the inner one throws.
  guard.Call([&] {
    guard.Call([&] {
      EXPECT_TRUE(guard.Busy());
      guard.WhenIdle([&] { log.push_back("closed"); });
      throw std::runtime_error("inner");
    });
    log.push_back("outer returns");
  });
  EXPECT_EQ(log, (std::vector<std::string>{"outer returns", "closed"}));
  guard.Call([] {});
  EXPECT_EQ(log.size(), 2u);  // once only
}

TEST(FitPoints, QuarterPointsDownToSixAndNoFurther) {
  struct {
    double fitsFrom;  // the caption fits at this size and below
    double expect;
  } cases[] = {{20, 8.25}, {8.25, 8.25}, {8.0, 8.0}, {7.1, 7.0}, {6.0, 6.0}, {1.0, 6.0}};
  for (const auto& c : cases) {
    std::vector<double> tried;
    const double got = forms::FitPoints(8.25, [&](double points) {
      tried.push_back(points);
      return points <= c.fitsFrom;
    });
    EXPECT_DOUBLE_EQ(got, c.expect) << c.fitsFrom;
    for (size_t i = 1; i < tried.size(); ++i) EXPECT_DOUBLE_EQ(tried[i - 1] - tried[i], 0.25) << c.fitsFrom;
  }
}

// The progress strip's text in the desktop schemes: the scheme's text
// colour where it reads, else black or white, always at 4.5 to 1 or more.
TEST(ReadableOn, SchemeTextGivesWayOnlyWhereItDoesNotRead) {
  using forms::Rgb;
  struct {
    const char* scheme;
    forms::Color text, strip, expect;
  } cases[] = {
      {"standard", Rgb(0, 0, 0), Rgb(227, 227, 227), Rgb(0, 0, 0)},
      {"high contrast black", Rgb(255, 255, 255), Rgb(192, 192, 192), Rgb(0, 0, 0)},
      {"high contrast white", Rgb(0, 0, 0), Rgb(192, 192, 192), Rgb(0, 0, 0)},
      {"dark strip", Rgb(255, 255, 255), Rgb(64, 64, 64), Rgb(255, 255, 255)},
      {"mid grey text on dark", Rgb(128, 128, 128), Rgb(40, 40, 40), Rgb(255, 255, 255)},
      {"yellow on mid blue", Rgb(255, 255, 0), Rgb(0, 0, 160), Rgb(255, 255, 0)},
  };
  for (const auto& c : cases) {
    const forms::Color got = forms::ReadableOn(c.text, c.strip);
    EXPECT_EQ(got, c.expect) << c.scheme;
    EXPECT_GE(forms::ContrastRatio(got, c.strip), 4.5) << c.scheme;
  }
  EXPECT_NEAR(forms::ContrastRatio(Rgb(0, 0, 0), Rgb(255, 255, 255)), 21.0, 1e-9);
  EXPECT_NEAR(forms::ContrastRatio(Rgb(255, 255, 255), Rgb(192, 192, 192)), 1.8, 0.05);
}

// The first pump dispatches; after each dispatch the next is not due for
// the interval, then due again on its own, with no pump in between to look
// at a clock. A throttle that never throttles fails the first check.
TEST(PumpThrottle, DownForTheIntervalThenDueAgain) {
  using Clock = std::chrono::steady_clock;
  forms::PumpThrottle throttle;
  EXPECT_TRUE(throttle.Due());
  for (int i = 0; i < 3; ++i) {
    const auto dispatched = Clock::now();
    throttle.Dispatched();
    const auto give_up = dispatched + std::chrono::seconds(5);
    while (!throttle.Due() && Clock::now() < give_up) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto due = Clock::now();
    EXPECT_TRUE(throttle.Due()) << i;
    EXPECT_GE(due - dispatched, forms::PumpThrottle::kInterval) << i;
  }
}

// A throttle ends its ticker with it, whether the ticker waits out an
// interval or waits for a pump, and one that never dispatched ends too.
TEST(PumpThrottle, EndsWhateverItsTickerDoes) {
  auto done = std::make_shared<std::atomic<int>>(0);
  std::thread([done] {
    for (int i = 0; i < 20; ++i) {
      { forms::PumpThrottle unused; }
      {
        forms::PumpThrottle inInterval;
        inInterval.Dispatched();
      }
      {
        forms::PumpThrottle waitingForAPump;
        waitingForAPump.Dispatched();
        while (!waitingForAPump.Due()) std::this_thread::yield();
      }
      ++*done;
    }
  }).detach();
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (*done < 20 && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(*done, 20) << "a throttle did not end";
}

}  // namespace
