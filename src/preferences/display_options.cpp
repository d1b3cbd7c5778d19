// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/display_options.h"

#include <cstdint>

#include "shared/settings_keys.h"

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
  store_.writeKey(keys::timeoutTime, std::int64_t{Settings::storedTimeout(minutes)});
}

}  // namespace sg
