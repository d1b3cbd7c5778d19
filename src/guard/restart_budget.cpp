// SPDX-License-Identifier: GPL-3.0-or-later
#include "guard/restart_budget.h"

#include <algorithm>

namespace sg::guard {

// Keeps the start times oldest first. With starts at 0, 1 and 2 s, one wanted at 2.2 s may go at 3
// s.
std::optional<RestartBudget::Clock::time_point> RestartBudget::next(Clock::time_point now) {
  while (!starts_.empty() && now - starts_.front() > window) starts_.pop_front();
  // After five starts within 4 s, none is granted until the first is over a minute old.
  if (starts_.size() >= mostStarts) return std::nullopt;
  if (starts_.empty()) return now;
  return std::max(now, starts_.back() + pause);
}

void RestartBudget::started(Clock::time_point at) { starts_.push_back(at); }

}  // namespace sg::guard
