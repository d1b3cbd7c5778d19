// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

#include "platform/linux/process/shifted_clock.h"
#include "platform/run_loop.h"

namespace sg {

// Timers on the Qt event loop of the main thread.
class LinuxRunLoop : public RunLoop {
 public:
  explicit LinuxRunLoop(const ShiftedClock& clock);
  double now() const override;
  TimerPtr schedule(double seconds, bool repeats, std::function<void()> action) override;

 private:
  std::chrono::steady_clock::time_point start_;
  double rate_;
};

}  // namespace sg
