// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/settings.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <variant>

#include "shared/settings_keys.h"

namespace sg {

namespace {

const PlistValue* find(const PlistDictionary& file, const char* key) {
  const auto it = file.find(key);
  return it == file.end() ? nullptr : &it->second;
}

// What a stored value reads as in each kind of mirror: an absent one, or
// a number out of the mirror's range, as off or 0 (an absent object and a
// text that is no string stay absent).
void assign(bool& mirror, const PlistValue* v) { mirror = v && v->boolValue(); }

void assign(std::int32_t& mirror, const PlistValue* v) {
  const std::int64_t value = v ? v->longValue() : 0;
  const bool fits =
      value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
  mirror = fits ? static_cast<std::int32_t>(value) : 0;
}

void assign(float& mirror, const PlistValue* v) {
  const float value = v ? v->floatValue() : 0.0f;
  mirror = std::isfinite(value) ? value : 0.0f;
}

void assign(std::optional<PlistValue>& mirror, const PlistValue* v) {
  mirror = v ? std::optional<PlistValue>(*v) : std::nullopt;
}

void assign(std::optional<std::string>& mirror, const PlistValue* v) {
  mirror = v && v->isString() ? std::optional<std::string>(v->stringValue()) : std::nullopt;
}

// The number a value holds; a string holds one only when it starts with
// one.
std::optional<double> numberIn(const PlistValue& v) {
  if (v.isInteger() || v.isReal() || v.isBoolean()) return v.doubleValue();
  if (!v.isString()) return std::nullopt;
  const std::string text = v.stringValue();
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin != end && (*begin == ' ' || *begin == '\t' || *begin == '\n')) ++begin;
  if (begin != end && *begin == '+') ++begin;
  double value = 0;
  if (std::from_chars(begin, end, value).ec != std::errc()) return std::nullopt;
  return value;
}

// A stored delay that is no number, below 0 or beyond what the file keeps
// (NaN, or a wrapped one) reads as the first-run one, rather than as a
// delay that turns the display off the moment every lock starts.
float readTimeout(const PlistDictionary& file) {
  const auto* v = find(file, keys::timeoutTime);
  const auto minutes = v ? numberIn(*v) : std::nullopt;
  if (!minutes || !(*minutes >= 0 && *minutes <= kMaxTimeoutMinutes)) return float(kDefaultTimeoutMinutes);
  return float(Settings::storedTimeout(*minutes));
}

// The mirrors read as they are, each with its key; the display-off delay
// is read apart.
using Mirror = std::variant<bool Settings::*, std::int32_t Settings::*, float Settings::*,
                            std::optional<PlistValue> Settings::*, std::optional<std::string> Settings::*>;

struct StoredMirror {
  const char* key;
  Mirror mirror;
};

const StoredMirror kMirrors[] = {
    {keys::dim, &Settings::dim},
    {keys::lockBrightnes, &Settings::lockBrightness},
    {keys::textColor, &Settings::textColor},
    {keys::showMusic, &Settings::showMusic},
    {keys::showTime, &Settings::showTime},
    {keys::showBattery, &Settings::showBattery},
    {keys::timeout, &Settings::timeout},
    {keys::lockOnWake, &Settings::lockOnWakeVariable},
    {keys::lockImageType, &Settings::lockImageType},
    {keys::showDoNotDisturb, &Settings::showDoNotDisturb},
    {keys::showShutDown, &Settings::showShutDown},
    {keys::openAtLogin, &Settings::openAtLogin},
    {keys::useShortcut, &Settings::useShortcut},
    {keys::useTimer, &Settings::useTimer},
    {keys::orderMatters, &Settings::orderMatters},
    {keys::useAccountPassword, &Settings::useAccountPassword},
    {keys::shortcutModifier1, &Settings::shortcutModifier1},
    {keys::shortcutModifier2, &Settings::shortcutModifier2},
    {keys::shortcutModifier3, &Settings::shortcutModifier3},
    {keys::shortcutKey, &Settings::shortcutKey},
    {keys::shortcutString, &Settings::shortcutString},
    {keys::startAnimation, &Settings::startAnimation},
    {keys::closeAnimation, &Settings::closeAnimation},
    {keys::wiggleStrength, &Settings::wiggleStrength},
    {keys::wiggleLock, &Settings::wiggleLock},
    {keys::flat, &Settings::flat},
};

}  // namespace

void Settings::load(const PlistDictionary& file) {
  for (const StoredMirror& stored : kMirrors)
    std::visit([&](auto mirror) { assign(this->*mirror, find(file, stored.key)); }, stored.mirror);
  timeoutTime = readTimeout(file);
  // The caps-lock notice is on at every start, whatever was stored.
  showCapslock = true;
}

std::int32_t Settings::storedTimeout(double minutes) {
  if (!(minutes > 0)) return 0;
  if (minutes >= kMaxTimeoutMinutes) return kMaxTimeoutMinutes;
  return minutes < 1 ? 1 : static_cast<std::int32_t>(minutes);
}

}  // namespace sg
