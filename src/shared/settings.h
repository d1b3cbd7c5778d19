// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/property_list.h"

namespace sg {

// The display-off delay a first run stores, and what a stored delay that
// cannot be read or is out of range reads as.
inline constexpr std::int32_t kDefaultTimeoutMinutes = 5;
// The most the file keeps, as its 32-bit integers.
inline constexpr std::int32_t kMaxTimeoutMinutes = std::numeric_limits<std::int32_t>::max();

// The in-memory mirrors of properties.plist. Absent keys read as off or 0.
struct Settings {
  bool showMusic = false;
  bool showTime = false;
  bool showBattery = false;
  bool showCapslock = false;
  bool showDoNotDisturb = false;
  // Shows the unread-mail icon, not the shut-down buttons: the name is the
  // stored key's, as is the preference's toggleShutDown.
  bool showShutDown = false;
  bool openAtLogin = false;
  bool useShortcut = false;
  // Kept as stored, so an absent modifier stays absent.
  std::optional<PlistValue> shortcutModifier1;
  std::optional<PlistValue> shortcutModifier2;
  std::optional<PlistValue> shortcutModifier3;
  std::int32_t shortcutKey = 0;
  std::optional<std::string> shortcutString;
  bool timeout = false;
  float timeoutTime = 0;
  bool lockOnWakeVariable = false;
  bool useTimer = false;
  bool dim = false;
  float lockBrightness = 0;
  std::int32_t textColor = 0;
  std::int32_t lockImageType = 0;
  std::int32_t desktopImageType = 0;
  std::int32_t startAnimation = 0;
  std::int32_t closeAnimation = 0;
  std::int32_t wiggleStrength = 0;
  bool wiggleLock = false;
  bool flat = false;
  bool orderMatters = false;
  // The masked field also takes the account's own password.
  bool useAccountPassword = false;
  // Found at start-up, never stored: the machine has no battery.
  bool noBattery = false;

  // Reads the mirrors from a loaded file.
  // A number out of its mirror's range reads as if absent, never wrapped.
  void load(const PlistDictionary& file);

  // The whole minutes stored for a display-off delay: 0 for none or less,
  // and at least 1 for any delay above 0, which must not become one that
  // turns the display off the moment a lock starts.
  static std::int32_t storedTimeout(double minutes);
};

}  // namespace sg
