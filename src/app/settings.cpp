#include "app/settings.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "app/settings_keys.h"

namespace sg {

namespace {

// The pointer leads into the dictionary itself, so it holds only while the dictionary lives and
// the entry stays in it.
const PlistValue* find(const PlistDictionary& file, const char* key) {
  const auto it = file.find(key);
  return it == file.end() ? nullptr : &it->second;
}

bool readBool(const PlistDictionary& file, const char* key) {
  const auto* v = find(file, key);
  return v && v->boolValue();
}

std::int32_t readInt(const PlistDictionary& file, const char* key) {
  const auto* v = find(file, key);
  const std::int64_t value = v ? v->longValue() : 0;
  const bool fits =
      value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
  return fits ? static_cast<std::int32_t>(value) : 0;
}

float readFloat(const PlistDictionary& file, const char* key) {
  const auto* v = find(file, key);
  const float value = v ? v->floatValue() : 0.0f;
  return std::isfinite(value) ? value : 0.0f;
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

// Returns a copy, which can outlive the file. An empty result means the key was absent, which a
// stored 0 does not.
std::optional<PlistValue> readObject(const PlistDictionary& file, const char* key) {
  const auto* v = find(file, key);
  return v ? std::optional<PlistValue>(*v) : std::nullopt;
}

}  // namespace

void Settings::load(const PlistDictionary& file) {
  dim = readBool(file, keys::dim);
  lockBrightness = readFloat(file, keys::lockBrightnes);
  textColor = readInt(file, keys::textColor);
  showMusic = readBool(file, keys::showMusic);
  showTime = readBool(file, keys::showTime);
  showBattery = readBool(file, keys::showBattery);
  timeout = readBool(file, keys::timeout);
  lockOnWakeVariable = readBool(file, keys::lockOnWake);
  timeoutTime = readTimeout(file);
  lockImageType = readInt(file, keys::lockImageType);
  // The caps-lock notice is on at every start, whatever was stored.
  showCapslock = true;
  showDoNotDisturb = readBool(file, keys::showDoNotDisturb);
  showShutDown = readBool(file, keys::showShutDown);
  openAtLogin = readBool(file, keys::openAtLogin);
  useShortcut = readBool(file, keys::useShortcut);
  useTimer = readBool(file, keys::useTimer);
  orderMatters = readBool(file, keys::orderMatters);
  shortcutModifier1 = readObject(file, keys::shortcutModifier1);
  shortcutModifier2 = readObject(file, keys::shortcutModifier2);
  shortcutModifier3 = readObject(file, keys::shortcutModifier3);
  shortcutKey = readInt(file, keys::shortcutKey);
  if (const auto* s = find(file, keys::shortcutString); s && s->isString())
    shortcutString = s->stringValue();
  else
    shortcutString.reset();
  startAnimation = readInt(file, keys::startAnimation);
  closeAnimation = readInt(file, keys::closeAnimation);
  wiggleStrength = readInt(file, keys::wiggleStrength);
  wiggleLock = readBool(file, keys::wiggleLock);
  flat = readBool(file, keys::flat);
}

std::int32_t Settings::storedTimeout(double minutes) {
  if (!(minutes > 0)) return 0;
  if (minutes >= kMaxTimeoutMinutes) return kMaxTimeoutMinutes;
  return minutes < 1 ? 1 : static_cast<std::int32_t>(minutes);
}

}  // namespace sg
