// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

#include "platform/linux/process/shifted_clock.h"
#include "platform/services/locale.h"

namespace sg {

// Formatting in the user's locale.
class LinuxLocale : public Locale {
 public:
  explicit LinuxLocale(const ShiftedClock& clock);

  std::string shortTime() const override;
  std::string localizedInteger(int value) const override;
  HourMinute currentHourMinute() const override;
  PlistDate currentDate() const override;
  HourMinute hourMinuteOf(PlistDate date) const override;
  std::string translated(const std::string& english) const override;
  std::string translated(const std::string& english, int count) const override;

 private:
  const ShiftedClock& clock_;
  QLocale locale_;
  // Worked out once: the clock asks every second, and at each lock.
  QString shortTimeFormat_;
};

}  // namespace sg
