/*
 * Declares the locale service's texts for the clock and for numbers, and its queries for the
 * current or a given time.
 */
#pragma once

#include "platform/services/locale.h"

namespace sg {

// Formatting in the user's locale.
class LinuxLocale : public Locale {
 public:
  std::string shortTime() const override;
  std::string localizedInteger(int value) const override;
  HourMinute currentHourMinute() const override;
  PlistDate currentDate() const override;
  HourMinute hourMinuteOf(PlistDate date) const override;
};

}  // namespace sg
