#pragma once

#include <optional>

namespace sg {

class AppDelegate;

// The battery image of the icon row and its charge in percent.
class BatteryIndicator {
 public:
  explicit BatteryIndicator(AppDelegate& delegate) : delegate_(delegate) {}

  void updateBattery(bool force);
  // Writes the charge of the first power source; false when there is none
  // to show.
  bool showChargePercentage();

 private:
  std::optional<int> chargePercentage() const;

  AppDelegate& delegate_;
};

}  // namespace sg
