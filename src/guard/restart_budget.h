// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <deque>
#include <optional>

namespace sg::guard {

// How often either process starts the other after it died: five starts a
// minute, the first at once and each later one a second after the one
// before, so that a peer that dies right away is not started in a loop.
class RestartBudget {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr std::size_t mostStarts = 5;
  static constexpr auto window = std::chrono::minutes(1);
  static constexpr auto pause = std::chrono::seconds(1);

  // When a start wanted at `now` may go; none once the budget is spent.
  std::optional<Clock::time_point> next(Clock::time_point now);
  void started(Clock::time_point at);

 private:
  std::deque<Clock::time_point> starts_;
};

}  // namespace sg::guard
