// SPDX-License-Identifier: GPL-3.0-or-later
#include "status/battery_indicator.h"

#include <cmath>
#include <limits>

#include "appearance/layout.h"

namespace sg {

// Draws the battery image to suit the power adapter and the text colour, and writes the charge as
// a whole percentage. An unforced update does nothing until the resolution has changed. The charge
// is read afresh from the first power source at each call, and the text stays as it was when that
// source gives no usable number.
void BatteryIndicator::updateBattery(bool force) {
  if (!force && !layout_.didResolutionChange()) return;
  auto& e = elements_;
  e.batteryIndicator->setFrame(layout_.batteryFrame());

  const bool adapter = platform_.powerSources().externalPowerAdapter();
  const bool white = settings_.textColor == 0;
  const char* name = adapter ? (white ? "batterychargingwhite" : "batterycharging")
                             : (white ? "batteryiconwhite" : "batteryicon");
  e.batteryIndicator->setImage(platform_.images().imageNamed(name));
  // The text's place depends on the adapter too, so it moves together with the change of image.
  e.realPercentText->setFrame(layout_.chargeFrame(adapter));
}

bool BatteryIndicator::showChargePercentage() {
  const auto percent = chargePercentage();
  if (!percent) return false;
  elements_.realPercentText->setStringValue(platform_.locale().localizedInteger(*percent));
  return true;
}

std::optional<int> BatteryIndicator::chargePercentage() const {
  const auto sources = platform_.powerSources().sources();
  if (sources.empty() || !sources.front()) return std::nullopt;
  const auto& first = *sources.front();
  // Without both capacities, or with no maximum, there is no charge to show.
  if (!first.currentCapacity || !first.maxCapacity || *first.maxCapacity == 0) return std::nullopt;
  const double percent = double(*first.currentCapacity) / double(*first.maxCapacity) * 100.0;
  // Casting a double that an int cannot hold is undefined behaviour, so such a value counts as no
  // charge.
  if (!std::isfinite(percent) || std::fabs(percent) > std::numeric_limits<int>::max()) return std::nullopt;
  // The fraction is dropped, not rounded: 999 of 1000 is 99.9 and gives 99, so 100 appears only at
  // the full capacity.
  return static_cast<int>(percent);
}

}  // namespace sg
