// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

namespace sg {

// A timer on the main run loop. Invalidating it stops it for good.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void invalidate() = 0;
  virtual bool isValid() const = 0;
  virtual double interval() const = 0;
  virtual bool repeats() const = 0;
};

using TimerPtr = std::shared_ptr<Timer>;

// Every timer and delayed call of the program goes through here, so that
// tests can drive time by hand.
class RunLoop {
 public:
  virtual ~RunLoop() = default;
  // Seconds on a monotonic clock; only differences are meaningful.
  virtual double now() const = 0;
  virtual TimerPtr schedule(double seconds, bool repeats, std::function<void()> action) = 0;
  void performAfterDelay(double seconds, std::function<void()> action) {
    schedule(seconds, false, std::move(action));
  }
};

// Invalidates a timer held in an optional slot; an empty slot is fine.
inline void invalidate(const TimerPtr& timer) {
  if (timer) timer->invalidate();
}

}  // namespace sg
