// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/process/shifted_clock.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace sg {

namespace {
// A pace beyond this turns every timer into a busy loop.
constexpr double kMaxRate = 1000;
}  // namespace

// Maps real time to shown time along a straight line: a real origin, the shown time that belongs
// to it, and a rate. The constructor reads all three from the environment or, if any is unusable,
// keeps the real clock.
ShiftedClock::ShiftedClock(Log& log) {
  const char* setting = std::getenv("STILLGATE_TEST_CLOCK");
  if (!setting || !*setting) return;
  std::istringstream words(setting);
  double real = 0, shown = 0, rate = 0;
  std::string rest;
  const bool read = static_cast<bool>(words >> real >> shown >> rate) && !(words >> rest);
  // Written as a negated range so that a rate that is not a number fails too.
  if (!read || !std::isfinite(real) || !std::isfinite(shown) || !(rate > 0 && rate <= kMaxRate)) {
    log.log("STILLGATE_TEST_CLOCK is not \"REAL SHOWN RATE\": the real clock is used.");
    return;
  }
  realOrigin_ = real;
  shownOrigin_ = shown;
  rate_ = rate;
  shifted_ = true;
  log.log("The clock is shifted for tests (STILLGATE_TEST_CLOCK).");
}

QDateTime ShiftedClock::now() const {
  QDateTime real = QDateTime::currentDateTime();
  if (!shifted_) return real;
  const double seconds = double(real.toMSecsSinceEpoch()) / 1000.0;
  // With "100 5000 60", real second 110 shows as 5000 + 10 * 60 = 5600.
  const double shown = shownOrigin_ + (seconds - realOrigin_) * rate_;
  return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(shown * 1000.0)));
}

}  // namespace sg
