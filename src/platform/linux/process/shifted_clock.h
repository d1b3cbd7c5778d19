// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

#include "platform/services/log.h"

namespace sg {

// The wall clock as the program reads it, and the pace of its timers: the
// real ones, unless STILLGATE_TEST_CLOCK says "REAL SHOWN RATE" (at the real
// Unix time REAL the clock shows SHOWN, and from there it and every timer run
// RATE times as fast), so that end-to-end tests of the clock and the daily
// lock need not wait for a minute to turn.
class ShiftedClock {
 public:
  explicit ShiftedClock(Log& log);

  QDateTime now() const;
  // The program's seconds in one real second.
  double rate() const { return rate_; }

 private:
  double realOrigin_ = 0;
  double shownOrigin_ = 0;
  double rate_ = 1;
  bool shifted_ = false;
};

}  // namespace sg
