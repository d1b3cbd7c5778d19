// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/delegate_fixture.h"

namespace sg::test {
namespace {

using LockScreenItemsTest = DelegateTest;

TEST_F(LockScreenItemsTest, ScriptingLockAndMail) {
  startWith({{"showShutDown", true}});
  ScriptingHandler& script = *platform.scriptingService.handler;
  // Reading answers 1 while the screen is still open, and 1 again once it is locked, so the answer
  // tells nothing about the state. Of the two values set here, 1 locks and 2 does nothing.
  EXPECT_EQ(script.lock(), 1);
  script.setLock(2);
  EXPECT_FALSE(delegate->isLockActive());
  script.setLock(1);
  EXPECT_TRUE(delegate->isLockActive());
  EXPECT_EQ(script.lock(), 1);

  struct Case {
    int count;
    std::string image;
  };
  // Nine is the last count with an image of its own: 9 gives mailwhite9 and 12 gives mailwhite9+.
  // A negative count also lands on 9+, while 0 gives the image without a number.
  for (const Case& c : {Case{3, "mailwhite3"}, Case{12, "mailwhite9+"}, Case{-1, "mailwhite9+"},
                        Case{9, "mailwhite9"}, Case{0, "mailwhite"}}) {
    script.setMail(c.count);
    EXPECT_EQ(delegate->elements().mailImage->image()->name(), c.image) << c.count;
    EXPECT_EQ(delegate->elements().mailImage->image()->size(), (Size{25, 25}));
  }
  // The same count again changes nothing, even in another colouring.
  script.setMail(4);
  delegate->settings().textColor = 1;
  script.setMail(4);
  EXPECT_EQ(delegate->elements().mailImage->image()->name(), "mailwhite4");
  // The read answers 1 although the count is 4, and it must not redraw the icon either.
  EXPECT_EQ(script.mail(), 1);
  EXPECT_EQ(delegate->elements().mailImage->image()->name(), "mailwhite4");

  // Unlocking resets the count, so the next lock does not begin with old mail.
  delegate->lockController().unlock();
  EXPECT_EQ(delegate->mail().mailCount(), 0);
}

TEST_F(LockScreenItemsTest, MailScriptRunsEveryFourSecondsWhileLocked) {
  startWith({{"showShutDown", true}});
  delegate->lock();
  auto& scripts = platform.scriptsService;
  ASSERT_EQ(scripts.runs.size(), 1u);
  // A script still running is not started a second time.
  platform.loop.advance(4);
  EXPECT_EQ(scripts.runs.size(), 1u);
  scripts.finish({ScriptResult::Status::loadError, "no such script"});
  platform.loop.advance(4);
  scripts.finish({ScriptResult::Status::runError, "exit status 2"});
  platform.loop.advance(4);
  scripts.finish();
  EXPECT_EQ(scripts.runs.size(), 3u);
  EXPECT_EQ(platform.logService.lines, (std::vector<std::string>{"Mail script load error: no such script",
                                                                 "Mail script run error: exit status 2"}));

  delegate->lockController().unlock();
  platform.loop.advance(20);
  EXPECT_EQ(scripts.runs.size(), 3u);
}

TEST_F(LockScreenItemsTest, AScriptThatCannotBeLoadedIsToldOnceUntilItLoads) {
  startWith({{"showShutDown", true}});
  auto& scripts = platform.scriptsService;
  const ScriptResult missing{ScriptResult::Status::loadError, "scripts/Mail was found in none of /a, /b"};
  const ScriptResult locked{ScriptResult::Status::loadError, "/a/scripts/Mail is not executable"};
  const auto lockAndUnlock = [&](const std::vector<ScriptResult>& tries) {
    delegate->lock();
    for (std::size_t i = 0; i < tries.size(); ++i) {
      if (i > 0) platform.loop.advance(4);
      scripts.finish(tries[i]);
    }
    delegate->lockController().unlock();
    platform.loop.advance(1);
  };
  lockAndUnlock({missing, missing, missing});
  lockAndUnlock({missing, missing});
  // Another reason is told; one that loads ends the stretch, whether it
  // runs or fails.
  lockAndUnlock({locked, locked, {}, missing, missing});
  lockAndUnlock({{ScriptResult::Status::runError, "exit status 1"}, missing});
  EXPECT_EQ(platform.logService.lines,
            (std::vector<std::string>{"Mail script load error: scripts/Mail was found in none of /a, /b",
                                      "Mail script load error: /a/scripts/Mail is not executable",
                                      "Mail script load error: scripts/Mail was found in none of /a, /b",
                                      "Mail script run error: exit status 1",
                                      "Mail script load error: scripts/Mail was found in none of /a, /b"}));
}

TEST_F(LockScreenItemsTest, ClockAndBatteryRefreshEverySecond) {
  startWith({{"showBattery", true}});
  delegate->lock();
  platform.localeService.time = "21:42";
  platform.power.list = {PowerSourceDescription{5100, 5000}};
  platform.loop.advance(1);
  const auto& e = delegate->elements();
  EXPECT_EQ(e.time->stringValue(), "21:42");
  EXPECT_EQ(e.realPercentText->stringValue(), "102");

  // No maximum capacity: the last percentage stays.
  platform.power.list = {PowerSourceDescription{5100, 0}};
  platform.loop.advance(1);
  EXPECT_EQ(e.realPercentText->stringValue(), "102");

  const auto timer = delegate->clock().refreshTimer();
  delegate->lockController().unlock();
  platform.localeService.time = "21:43";
  platform.loop.advance(5);
  EXPECT_FALSE(timer->isValid());
  EXPECT_EQ(e.time->stringValue(), "21:42");
}

TEST_F(LockScreenItemsTest, IconRowPacksTheShownIcons) {
  // The offset of an icon that is not shown stays 0 and is not checked.
  struct Case {
    bool battery, dnd, mail;
    double mailX, batteryX, dndX;
  };
  // Offsets from the battery anchor's left edge.
  for (const Case& c : {Case{true, false, false, 0, 0, 0}, Case{true, true, false, 0, -25, 25},
                        Case{true, false, true, -20, 25, 0}, Case{false, true, true, -20, 0, 25},
                        Case{true, true, true, -40, 0, 50}}) {
    platform.power.adapter = true;
    // The mail icon hangs on the showShutDown option. Each case starts anew, so no frame is left
    // over from the one before.
    startWith({{"showBattery", c.battery}, {"showDoNotDisturb", c.dnd}, {"showShutDown", c.mail}});
    delegate->lock();
    const auto& e = delegate->elements();
    const Rect b = e.batteryIcon->frame();
    const Rect p = e.percentText->frame();
    // The anchors batteryIcon and percentText give the positions; the icons drawn are other
    // elements, placed relative to them.
    const double rowY = b.origin.y - 10;
    if (c.battery) {
      EXPECT_EQ(e.batteryIndicator->frame(),
                makeRect(b.origin.x + c.batteryX, rowY, b.size.width, b.size.height));
      // The percentage moves along with the battery. With battery and do-not-disturb shown the
      // battery offset is -25, so the text stands 24 left of its own anchor and 17 above it.
      EXPECT_EQ(e.realPercentText->frame().origin, (Point{p.origin.x + c.batteryX + 1, p.origin.y + 17}));
      EXPECT_EQ(e.batteryIndicator->image()->name(), "batterychargingwhite");
    }
    if (c.dnd) {
      EXPECT_EQ(e.doNotDisturb->frame(), makeRect(b.origin.x + c.dndX, rowY, 25, 25));
    }
    if (c.mail) {
      EXPECT_EQ(e.mailImage->frame(), makeRect(b.origin.x + c.mailX, rowY, 25, 25));
    }
  }
}

TEST_F(LockScreenItemsTest, IconRowStandsUnderTheAnchorsOfTheScreensSize) {
  platform.screensService.frames = {makeRect(0, 0, 1280, 800)};
  startWith({{"showDoNotDisturb", true}, {"showShutDown", true}});
  delegate->lock();
  const auto& e = delegate->elements();
  const Rect b = e.batteryIcon->frame();
  // The do-not-disturb icon starts 25 right of the anchor and is 25 wide, so 50 is its right edge,
  // which must still fit on the narrower screen.
  EXPECT_LT(b.origin.x + 50, 1280);
  EXPECT_EQ(e.doNotDisturb->frame(), makeRect(b.origin.x + 25, b.origin.y - 10, 25, 25));
  EXPECT_EQ(e.mailImage->frame(), makeRect(b.origin.x - 20, b.origin.y - 10, 25, 25));
}

TEST_F(LockScreenItemsTest, IconRowFollowsOnlyAChangeOfBothDimensions) {
  startWith({{"showDoNotDisturb", true}});
  delegate->lock();
  delegate->lockController().unlock();
  const Rect placed = delegate->elements().doNotDisturb->frame();
  // An emptied frame shows whether the layout ran: it stays empty if the icon was not placed
  // again.
  delegate->elements().doNotDisturb->setFrame({});
  platform.screensService.frames = {makeRect(0, 0, 1440, 1000)};
  EXPECT_FALSE(delegate->layout().didResolutionChange());
  delegate->layout().updateDoNotDisturb(false);
  EXPECT_EQ(delegate->elements().doNotDisturb->frame(), Rect{});
  // Now width and height both differ from the earlier screens, so the same call places the icon
  // again.
  platform.screensService.frames = {makeRect(0, 0, 1920, 1200)};
  EXPECT_TRUE(delegate->layout().didResolutionChange());
  delegate->layout().updateDoNotDisturb(false);
  EXPECT_EQ(delegate->elements().doNotDisturb->frame(), placed);
}

TEST_F(LockScreenItemsTest, DimmingSavesRunsBothScriptsThenDimsAndUnlockRestores) {
  startWith({{"dim", true}, {"lockBrightnes", 0.25}});
  auto& screen = platform.brightnessService;
  screen.value = 0.8f;
  delegate->lock();
  // The brightness is saved at the lock, before either script has finished. Saved after the
  // dimming, it would be 0.25 and the unlock would restore nothing.
  EXPECT_FLOAT_EQ(delegate->dimming().savedBrightness(), 0.8f);
  auto& scripts = platform.scriptsService;
  scripts.finish();
  // One script is still to run, and the display is written only after the second.
  EXPECT_TRUE(screen.writes.empty());
  scripts.finish();
  EXPECT_EQ(scripts.names(), (std::vector<std::string>{"animateOn", "Stillgate"}));
  EXPECT_EQ(screen.writes, std::vector<float>{0.25f});
  delegate->lockController().unlock();
  EXPECT_EQ(screen.writes, (std::vector<float>{0.25f, 0.8f}));
}

TEST_F(LockScreenItemsTest, DimmingFinishingAfterTheUnlockLeavesTheDisplayAlone) {
  startWith({{"dim", true}, {"lockBrightnes", 0.25}});
  platform.brightnessService.value = 0.8f;
  delegate->lock();
  delegate->lockController().unlock();
  // The unlock has already written 0.8. If these late endings still dimmed, the open desktop would
  // be left at 0.25.
  platform.scriptsService.finish();
  platform.scriptsService.finish();
  EXPECT_EQ(platform.brightnessService.writes, std::vector<float>{0.8f});
}

}  // namespace
}  // namespace sg::test

namespace sg::test {
namespace {

TEST_F(LockScreenItemsTest, ShutDownRunsItsScriptAndCancelTakesThePairAwayForGood) {
  startWith({});
  delegate->lock();
  const auto& e = delegate->elements();
  // The shut-down button shows without any option being set.
  EXPECT_FALSE(e.shutDown->isHidden());
  e.shutDown->performClick();
  EXPECT_EQ(platform.scriptsService.names(), std::vector<std::string>{"ShutDownScript"});

  e.cancel->performClick();
  // The pair goes after 0.2 s: still there at 0.19 s, gone at 0.21 s.
  platform.loop.advance(0.19);
  EXPECT_FALSE(e.cancel->isHidden());
  platform.loop.advance(0.02);
  EXPECT_TRUE(e.shutDown->isHidden());
  EXPECT_TRUE(e.cancel->isHidden());
  delegate->lockController().unlock();
  // A new lock does not bring the buttons back.
  delegate->lock();
  EXPECT_TRUE(e.shutDown->isHidden());
}

}  // namespace
}  // namespace sg::test
