// SPDX-License-Identifier: GPL-3.0-or-later
// The settings layer over any values a file can hold: a properties.plist
// of our keys (and others) with values of every type, nested or not, and a
// settings.plist of any list, both written as a program would write them,
// then read by start-up, locked and unlocked. The mirrors must hold only
// what a setting can be: finite numbers, and a display-off delay that is
// none or at least a minute.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "shared/settings_keys.h"
#include "started_controller.h"
#include "support/files_on_disk.h"

namespace {

using namespace sg;
using fuzz::fail;

constexpr const char* kKeys[] = {keys::showMusic,
                                 keys::showTime,
                                 keys::showBattery,
                                 keys::showCapslock,
                                 keys::showDoNotDisturb,
                                 keys::showShutDown,
                                 keys::openAtLogin,
                                 keys::useShortcut,
                                 keys::shortcutModifier1,
                                 keys::shortcutModifier2,
                                 keys::shortcutModifier3,
                                 keys::shortcutKey,
                                 keys::shortcutString,
                                 keys::timeout,
                                 keys::timeoutTime,
                                 keys::lockOnWake,
                                 keys::useTimer,
                                 keys::hour,
                                 keys::minute,
                                 keys::date,
                                 keys::dim,
                                 keys::lockBrightnes,
                                 keys::textColor,
                                 keys::lockImageType,
                                 keys::lockImageURL,
                                 keys::desktopImageType,
                                 keys::desktopImageURL,
                                 keys::startAnimation,
                                 keys::closeAnimation,
                                 keys::wiggleStrength,
                                 keys::wiggleLock,
                                 keys::flat,
                                 keys::orderMatters};

// Numbers that the mirrors' ranges and conversions turn on.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kEdges[] = {0,      0.5,     1,     -1,           59,           60,
                             24,     1e10,    -1e10, 2147483647.0, 2147483648.0, -2147483649.0,
                             9.3e18, -9.3e18, 1e300, kNan,         kInfinity,    -kInfinity,
                             0.0001};

PlistValue value(FuzzedDataProvider& in, int depth);

double number(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return kEdges[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kEdges) - 1)];
  return in.ConsumeFloatingPoint<double>();
}

std::string text(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) {
    // A number as text: the settings read a string's leading number.
    return std::to_string(number(in)) + in.ConsumeRandomLengthString(4);
  }
  return in.ConsumeRandomLengthString(16);
}

PlistValue value(FuzzedDataProvider& in, int depth) {
  switch (in.ConsumeIntegralInRange(0, depth < 3 ? 8 : 6)) {
    case 0:
      return in.ConsumeBool();
    case 1:
      return in.ConsumeIntegral<std::int64_t>();
    case 2:
      return in.ConsumeIntegral<std::uint64_t>();
    case 3:
      return number(in);
    case 4:
      return text(in);
    case 5:
      return PlistDate{number(in)};
    case 6:
      return PlistData{in.ConsumeRandomLengthString(8)};
    case 7: {
      PlistArray items;
      for (int n = in.ConsumeIntegralInRange(0, 4); n > 0; --n) items.push_back(value(in, depth + 1));
      return items;
    }
    default: {
      PlistDictionary entries;
      for (int n = in.ConsumeIntegralInRange(0, 4); n > 0; --n)
        entries[in.ConsumeRandomLengthString(8)] = value(in, depth + 1);
      return entries;
    }
  }
}

PlistDictionary properties(FuzzedDataProvider& in) {
  PlistDictionary file;
  for (int n = in.ConsumeIntegralInRange(0, 40); n > 0 && in.remaining_bytes() > 0; --n) {
    const std::string key = in.ConsumeBool()
                                ? kKeys[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kKeys) - 1)]
                                : in.ConsumeRandomLengthString(8);
    file[key] = value(in, 0);
  }
  return file;
}

PlistArray sequence(FuzzedDataProvider& in) {
  PlistArray keys;
  for (int n = in.ConsumeIntegralInRange(0, 12); n > 0; --n)
    keys.push_back(in.ConsumeBool() ? PlistValue(in.ConsumeRandomLengthString(4)) : value(in, 1));
  return keys;
}

void checkMirrors(const Settings& settings, const PlistDictionary& file) {
  if (!std::isfinite(settings.timeoutTime) || settings.timeoutTime < 0)
    fail("the display-off delay is no delay");
  if (settings.timeoutTime > 0 && settings.timeoutTime < 1)
    fail("the display-off delay is less than a minute");
  // A stored delay above none never reads as one that turns the display
  // off the moment every lock starts.
  const auto stored = file.find(keys::timeoutTime);
  if (stored != file.end() && (stored->second.isInteger() || stored->second.isReal()) &&
      stored->second.doubleValue() > 0 && settings.timeoutTime < 1)
    fail("a display-off delay above none reads as none");
  if (!std::isfinite(settings.lockBrightness)) fail("the lock brightness is no number");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  fuzz::homesInMemory();
  const PlistDictionary file = properties(in);
  const PlistArray keys = sequence(in);

  Settings direct;
  direct.load(file);
  checkMirrors(direct, file);

  fuzz::StartedController controller;
  std::filesystem::create_directories(controller.platform.pathsService.libraryFolder());
  // What no file can hold is not written, as a program would not write it.
  const auto xml = plist::toXml(PlistValue(file));
  const bool written = xml.has_value();
  if (written) test::writeText(controller.propertiesPath(), *xml);
  if (const auto sequenceXml = plist::toXml(PlistValue(keys)))
    test::writeText(controller.settingsPath(), *sequenceXml);
  controller.start();
  checkMirrors(controller.delegate->settings(), written ? file : PlistDictionary{});
  if (controller.delegate->sequence().isChosen()) controller.lockAndUnlock(400);
  checkMirrors(controller.delegate->settings(), written ? file : PlistDictionary{});
  return 0;
}
