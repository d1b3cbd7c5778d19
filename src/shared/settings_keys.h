// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keys of properties.plist, spelled as stored files have them.
namespace sg::keys {

inline constexpr const char* showMusic = "showMusic";
inline constexpr const char* showTime = "showTime";
inline constexpr const char* showBattery = "showBattery";
inline constexpr const char* showCapslock = "showCapslock";
inline constexpr const char* showDoNotDisturb = "showDoNotDisturb";
inline constexpr const char* showShutDown = "showShutDown";
inline constexpr const char* openAtLogin = "openAtLogin";
inline constexpr const char* useShortcut = "useShortcut";
inline constexpr const char* shortcutModifier1 = "shortcutModifier1";
inline constexpr const char* shortcutModifier2 = "shortcutModifier2";
inline constexpr const char* shortcutModifier3 = "shortcutModifier3";
inline constexpr const char* shortcutKey = "shortcutKey";
inline constexpr const char* shortcutString = "shortcutString";
inline constexpr const char* timeout = "timeout";
inline constexpr const char* timeoutTime = "timeoutTime";
inline constexpr const char* lockOnWake = "lockOnWake";
inline constexpr const char* useTimer = "useTimer";
inline constexpr const char* hour = "hour";
inline constexpr const char* minute = "minute";
inline constexpr const char* date = "date";
inline constexpr const char* dim = "dim";
// The missing final "s" is how the key has always been stored.
inline constexpr const char* lockBrightnes = "lockBrightnes";
inline constexpr const char* textColor = "textColor";
inline constexpr const char* lockImageType = "lockImageType";
inline constexpr const char* lockImageURL = "lockImageURL";
inline constexpr const char* desktopImageType = "desktopImageType";
inline constexpr const char* desktopImageURL = "desktopImageURL";
inline constexpr const char* startAnimation = "startAnimation";
inline constexpr const char* closeAnimation = "closeAnimation";
inline constexpr const char* wiggleStrength = "wiggleStrength";
inline constexpr const char* wiggleLock = "wiggleLock";
inline constexpr const char* flat = "flat";
inline constexpr const char* orderMatters = "orderMatters";
inline constexpr const char* useAccountPassword = "useAccountPassword";

}  // namespace sg::keys
