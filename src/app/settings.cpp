/*
 * Copies stored preferences from a property list into the Settings mirrors. Each value goes
 * through a small typed reader built on find(), so load() needs no checks of its own for missing
 * keys. Mirrors that load() reads are overwritten even when their key is absent, so a second load
 * leaves no old value in them.
 */
#include "app/settings.h"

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
  // Only a missing key is handled here; what a value of another type becomes is up to PlistValue.
  return v ? v->intValue() : 0;
}

float readFloat(const PlistDictionary& file, const char* key) {
  const auto* v = find(file, key);
  return v ? v->floatValue() : 0.0f;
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
  timeoutTime = static_cast<float>(readInt(file, keys::timeoutTime));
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
  // Takes the value only if it really is a string. A missing key or another type clears the
  // mirror, so nothing from an earlier load survives.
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

}  // namespace sg
