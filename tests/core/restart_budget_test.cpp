// SPDX-License-Identifier: GPL-3.0-or-later
#include "guard/restart_budget.h"

#include <gtest/gtest.h>

namespace sg::guard {
namespace {

using namespace std::chrono_literals;
using Clock = RestartBudget::Clock;

// Both processes start the other by this budget: five starts a minute, the
// first at once and each later one a second after the one before.
TEST(RestartBudgetTest, FiveStartsAMinuteEachASecondAfterTheOneBefore) {
  RestartBudget budget;
  const Clock::time_point zero{};
  EXPECT_EQ(budget.next(zero), zero);
  budget.started(zero);
  // Wanted at once again: a second after the first.
  EXPECT_EQ(budget.next(zero + 10ms), zero + 1s);
  budget.started(zero + 1s);
  // Wanted long after the one before: at once.
  EXPECT_EQ(budget.next(zero + 20s), zero + 20s);
  budget.started(zero + 20s);
  budget.started(zero + 21s);
  budget.started(zero + 22s);
  EXPECT_EQ(budget.next(zero + 23s), std::nullopt);
  EXPECT_EQ(budget.next(zero + 60s), std::nullopt);
  // A minute after the first, four are left in the minute.
  EXPECT_EQ(budget.next(zero + 60s + 1ms), zero + 60s + 1ms);
  budget.started(zero + 60s + 1ms);
  EXPECT_EQ(budget.next(zero + 60s + 2ms), std::nullopt);
  // Then one more each time the next falls out of the minute.
  EXPECT_EQ(budget.next(zero + 61s + 1ms), zero + 61s + 1ms);
}

}  // namespace
}  // namespace sg::guard
