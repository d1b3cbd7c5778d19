/*
 * Each action changes the setting in memory first and then writes it to the store. The two toggles
 * also set their check box and enable or disable the text field that goes with it, so controls,
 * memory and file agree.
 */
#include "preferences/display_options.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "app/settings_keys.h"

namespace sg {

void DisplayOptions::toggleTurnOffDisplay() {
  settings_.dim = !settings_.dim;
  store_.writeKey(keys::dim, settings_.dim);
  outlets_.dimCheck->setState(settings_.dim);
  outlets_.brightnessText->setEnabled(settings_.dim);
}

void DisplayOptions::setLockBrightness(float value) {
  settings_.lockBrightness = value;
  store_.writeKey(keys::lockBrightnes, double(value));
}

void DisplayOptions::toggleTimeout() {
  settings_.timeout = !settings_.timeout;
  store_.writeKey(keys::timeout, settings_.timeout);
  outlets_.timeoutCheck->setState(settings_.timeout);
  outlets_.timeoutTextBox->setEnabled(settings_.timeout);
}

void DisplayOptions::setTimeout(float minutes) {
  settings_.timeoutTime = minutes;
  // Truncated toward zero; a number beyond what the file's integers hold
  // is kept at their edge rather than wrapped.
  constexpr double lowest = std::numeric_limits<std::int32_t>::min();
  constexpr double highest = std::numeric_limits<std::int32_t>::max();
  // Clamping comes before the cast because a value too large for the integer type would make the
  // conversion undefined. For example, 7.9 is stored as 7 and 1e12 as 2147483647.
  const double whole = std::trunc(std::fmax(lowest, std::fmin(highest, double(minutes))));
  store_.writeKey(keys::timeoutTime, std::int64_t(whole));
}

}  // namespace sg
