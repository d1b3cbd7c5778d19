// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/services/locale.h"
#include "shared/preferences_outlets.h"
#include "shared/settings.h"
#include "shared/settings_store.h"

namespace sg {

// The display while locked: dimmed to a brightness, and turned off after
// a number of minutes. Each takes effect at the next lock.
class DisplayOptions {
 public:
  DisplayOptions(Settings& settings, SettingsStore& store, PreferencesOutlets& outlets, const Locale& locale)
      : settings_(settings), store_(store), outlets_(outlets), locale_(locale) {}

  void toggleTurnOffDisplay();
  // Not bounded to 0 to 1 here: the display takes what it can.
  void setLockBrightness(float value);
  void toggleTimeout();
  // The fraction stays in memory; the file keeps whole minutes, and a
  // delay above 0 keeps at least one.
  void setTimeout(float minutes);
  // The unit after a number of minutes, in the language's plural form.
  static std::string minutesAfter(const Locale& locale, float minutes);

 private:
  Settings& settings_;
  SettingsStore& store_;
  PreferencesOutlets& outlets_;
  const Locale& locale_;
};

}  // namespace sg
