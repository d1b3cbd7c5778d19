#include "status/battery_indicator.h"

#include <cmath>
#include <limits>

#include "app/app_delegate.h"

namespace sg {

void BatteryIndicator::updateBattery(bool force) {
  auto& d = delegate_;
  if (!force && !d.didResolutionChange()) return;
  auto& e = d.elements();
  const double shift = d.batteryShift();
  const Rect b = e.batteryIcon->frame();
  e.batteryIndicator->setFrame(makeRect(b.origin.x + shift, b.origin.y - 10, b.size.width, b.size.height));

  const bool adapter = d.platform().powerSources().externalPowerAdapter();
  const bool white = d.settings().textColor == 0;
  const char* name = adapter ? (white ? "batterychargingwhite" : "batterycharging")
                             : (white ? "batteryiconwhite" : "batteryicon");
  e.batteryIndicator->setImage(d.imageNamed(name));

  const Rect p = e.percentText->frame();
  e.realPercentText->setFrame(
      makeRect(p.origin.x + shift + 1, p.origin.y + (adapter ? 17 : 16), p.size.width, p.size.height));
}

bool BatteryIndicator::showChargePercentage() {
  const auto percent = chargePercentage();
  if (!percent) return false;
  delegate_.elements().realPercentText->setStringValue(
      delegate_.platform().locale().localizedInteger(*percent));
  return true;
}

std::optional<int> BatteryIndicator::chargePercentage() const {
  const auto sources = delegate_.platform().powerSources().sources();
  if (sources.empty() || !sources.front()) return std::nullopt;
  const auto& first = *sources.front();
  // Without both capacities, or with no maximum, there is no charge to show.
  if (!first.currentCapacity || !first.maxCapacity || *first.maxCapacity == 0) return std::nullopt;
  const double percent = double(*first.currentCapacity) / double(*first.maxCapacity) * 100.0;
  if (!std::isfinite(percent) || std::fabs(percent) > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(percent);
}

}  // namespace sg
