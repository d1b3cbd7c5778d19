#pragma once

#include <string>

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
};

}  // namespace sg
