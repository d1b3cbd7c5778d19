// SPDX-License-Identifier: GPL-3.0-or-later
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/delegate_fixture.h"

namespace sg::test {
namespace {

using Request = std::pair<DisplayControl, float>;
constexpr auto kBacklight = DisplayControl::backlight;
constexpr auto kDpms = DisplayControl::dpms;
constexpr auto kGamma = DisplayControl::gamma;

const PlistDictionary kDimAndTurnOff{
    {"dim", true}, {"lockBrightnes", 0.25}, {"timeout", true}, {"timeoutTime", 1}};

class DisplayLightTest : public DelegateTest {
 protected:
  // A lock that dims, goes dark after its minute, is woken by a key and
  // ends.
  void lockDarkenWakeAndUnlock() {
    delegate->lock();
    platform.scriptsService.finish();
    platform.scriptsService.finish();
    platform.loop.advance(60);
    platform.press(1, u"s");
    delegate->lockController().unlock();
    platform.loop.advance(1);
  }
};

TEST_F(DisplayLightTest, TheDisplayIsDimmedAndTurnedOffInTheWaysItOffers) {
  struct Case {
    std::set<DisplayControl> offered;
    std::vector<Request> requests;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases{
      // The backlight, wherever there is one: the level of before the lock
      // comes back at the key and at the unlock.
      {{kBacklight, kDpms, kGamma},
       {{kBacklight, 0.25f}, {kBacklight, 0}, {kBacklight, 0.75f}, {kBacklight, 0.75f}},
       {"The display is turned off by its backlight.", "The display is dimmed by its backlight."}},
      // Monitors: off by DPMS, dimmed by the gamma, and the key turns them
      // on at the light they had before the lock.
      {{kDpms, kGamma},
       {{kGamma, 0.25f}, {kDpms, 0}, {kDpms, 1}, {kGamma, 1}, {kGamma, 1}},
       {"The monitors are turned off by DPMS.",
        "The monitors are dimmed by their gamma: there is no backlight."}},
      {{kGamma},
       {{kGamma, 0.25f}, {kGamma, 0}, {kGamma, 1}, {kGamma, 1}},
       {"The monitors are darkened by their gamma: there is no backlight and no DPMS.",
        "The monitors are dimmed by their gamma: there is no backlight."}},
      {{kDpms},
       {{kDpms, 0}, {kDpms, 1}},
       {"The monitors are turned off by DPMS.",
        "The display cannot be dimmed: there is no backlight and no gamma."}},
      {{},
       {},
       {"The display cannot be turned off: there is no backlight, no DPMS and no gamma.",
        "The display cannot be dimmed: there is no backlight and no gamma."}},
  };
  for (const auto& c : cases) {
    platform.brightnessService = {};
    platform.brightnessService.offered = c.offered;
    platform.logService.lines.clear();
    startWith(kDimAndTurnOff);
    lockDarkenWakeAndUnlock();
    EXPECT_EQ(platform.brightnessService.requests, c.requests) << c.lines.front();
    std::vector<std::string> told;
    for (const auto& line : platform.logService.lines)
      if (line.rfind("The ", 0) == 0) told.push_back(line);
    EXPECT_EQ(told, c.lines);
  }
}

TEST_F(DisplayLightTest, EachWayIsLoggedOnceAndAgainWhenItChanges) {
  platform.brightnessService.offered = {kGamma};
  startWith(kDimAndTurnOff);
  lockDarkenWakeAndUnlock();
  lockDarkenWakeAndUnlock();
  const std::string dimmed = "The monitors are dimmed by their gamma: there is no backlight.";
  EXPECT_EQ(platform.logService.count(dimmed), 1);
  EXPECT_EQ(platform.logService.count(
                "The monitors are darkened by their gamma: there is no backlight and no DPMS."),
            1);
  // A panel with a backlight plugged in.
  platform.brightnessService.offered = {kBacklight, kGamma};
  lockDarkenWakeAndUnlock();
  EXPECT_EQ(platform.logService.count("The display is dimmed by its backlight."), 1);
  EXPECT_EQ(platform.logService.count("The display is turned off by its backlight."), 1);
  EXPECT_EQ(platform.logService.count(dimmed), 1);
}

TEST_F(DisplayLightTest, WhatDimmedTheDisplayGivesItsLightBack) {
  // A backlight that comes during the lock is left alone: the gamma that
  // dimmed the monitors is the one given back.
  platform.brightnessService.offered = {kGamma};
  startWith({{"dim", true}, {"lockBrightnes", 0.25}});
  delegate->lock();
  platform.brightnessService.offered = {kBacklight, kGamma};
  platform.scriptsService.finish();
  platform.scriptsService.finish();
  delegate->lockController().unlock();
  EXPECT_EQ(platform.brightnessService.requests, (std::vector<Request>{{kGamma, 0.25f}, {kGamma, 1}}));
  EXPECT_TRUE(platform.brightnessService.writes.empty());
}

}  // namespace
}  // namespace sg::test
