// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/property_list.h"

namespace sg {

struct HourMinute {
  int hour = 0;
  int minute = 0;
};

class Locale {
 public:
  virtual ~Locale() = default;
  virtual std::string shortTime() const = 0;
  virtual std::string localizedInteger(int value) const = 0;
  virtual HourMinute currentHourMinute() const = 0;
  virtual PlistDate currentDate() const = 0;
  // The hour and minute of a date in the local time zone.
  virtual HourMinute hourMinuteOf(PlistDate date) const = 0;
  // Our English text in the user's language, for a text that is joined with
  // one of the world's (a track's title, the system's reason) before it is
  // shown; every other text is translated where the backend shows it.
  virtual std::string translated(const std::string& english) const = 0;
  // A text marked with SG_TR_N in the plural form of the count.
  virtual std::string translated(const std::string& english, int count) const = 0;
};

}  // namespace sg
