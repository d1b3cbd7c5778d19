// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/run_loop.h"

namespace sg::test {

// A run loop whose clock only moves when a test says so.
class VirtualRunLoop : public RunLoop {
 public:
  double now() const override { return now_; }
  TimerPtr schedule(double seconds, bool repeats, std::function<void()> action) override;

  // Moves the clock forward, firing every due timer in time order.
  void advance(double seconds);
  // Runs what is due now, as the next pass of a real loop would.
  void runPending() { advance(0); }
  // Timers still armed.
  std::vector<TimerPtr> validTimers() const;

 private:
  class VirtualTimer;
  std::vector<std::shared_ptr<VirtualTimer>> timers_;
  double now_ = 1000;
  std::uint64_t nextSequence_ = 0;
};

}  // namespace sg::test
