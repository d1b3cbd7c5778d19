// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/display_options.h"

#include <cmath>
#include <cstdint>

#include "platform/translatable.h"
#include "shared/settings_keys.h"

namespace sg {

namespace {
// A count that our languages put in their form for many.
constexpr int kMany = 100;
}  // namespace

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
  outlets_.timeoutUnit->setStringValue(minutesAfter(locale_, minutes));
}

std::string DisplayOptions::minutesAfter(const Locale& locale, float minutes) {
  // The plural forms are of whole numbers: a fraction of a minute takes
  // the form of many.
  const bool whole = std::isfinite(minutes) && minutes == std::trunc(minutes) && std::fabs(minutes) < 1e6F;
  return locale.translated(SG_TR_N("Stillgate", "minutes"), whole ? int(minutes) : kMany);
}

}  // namespace sg
