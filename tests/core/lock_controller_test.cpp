// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/delegate_fixture.h"

namespace sg::test {
namespace {

// Tests the whole lock cycle on a virtual clock: lock() puts the windows up, the lock-down follows
// 0.4 seconds later, and unlock() or another locker takes them down, at once or after a
// transition. Nothing moves on until a test advances the loop, so each stage can be looked at by
// itself. Fakes of the platform write down input holds, clicks, log lines, brightness and what was
// told about Locked. The later tests cover screens coming and going, sleep, the circuit window,
// the display's light and locks that end early.
const PlistDictionary kAllOn{{"showMusic", true},        {"showTime", true},     {"showBattery", true},
                             {"showDoNotDisturb", true}, {"showShutDown", true}, {"timeout", true},
                             {"timeoutTime", 5}};

class LockControllerTest : public DelegateTest {
 protected:
  // Up, key and locked down.
  void lockFully() {
    // The 0.4 seconds are the length of the lock transition; kiosk mode is entered at its end.
    // Tests of the moments before call lock() directly.
    delegate->lock();
    platform.loop.advance(0.4);
  }
  bool hasSubview(const ViewPtr& v) {
    const auto& subs = lockWindow().contentView()->subviews();
    // Compares pointers: this very view has to be there, not one like it.
    return std::find(subs.begin(), subs.end(), v) != subs.end();
  }
};

// Writes down each step it is told, with the tenths of seconds since it
// was made on the virtual clock, and whether the lock screen was up then.
class StepRecorder : public LockCycleListener {
 public:
  // The loop and the window are kept by reference and must outlive the recorder; the start time is
  // copied, so later notes count from the construction.
  StepRecorder(const RunLoop& loop, const Window& lockWindow)
      : loop_(loop), lockWindow_(lockWindow), start_(loop.now()) {}

  void lockBegan() override { note("began"); }
  void lockScreenBuilt() override { note("built"); }
  void kioskModeEntered() override { note("kiosk"); }
  void unlocked() override { note("unlocked"); }

  std::vector<std::string> steps;

 private:
  void note(const std::string& name) {
    // Rounded and not cut off, because sums such as 0.4 + 10 may fall a hair short of the tenth:
    // 10.4 seconds have to give 104.
    const long tenths = std::lround((loop_.now() - start_) * 10);
    steps.push_back(name + " " + std::to_string(tenths) + (lockWindow_.isVisible() ? " shown" : ""));
  }

  const RunLoop& loop_;
  const Window& lockWindow_;
  double start_;
};

TEST_F(LockControllerTest, ListenersAreToldEachStepOfEveryLockCycleOnce) {
  startWith({});
  StepRecorder recorder(platform.loop, lockWindow());
  delegate->lockController().addListener(recorder);
  lockFully();
  platform.loop.advance(10);
  delegate->lockController().unlock();
  // No lock to end, none to begin again.
  delegate->lockController().unlock();
  // Follows without any time passing, so the second cycle also begins at 104.
  delegate->lock();
  // Taken down before kiosk mode: never locked down.
  platform.loop.advance(0.2);
  delegate->lockController().unlock();
  platform.loop.advance(1);
  // Kiosk mode comes at 4 tenths in the first cycle. The second ends 2 tenths after it began and
  // so has no kiosk entry. Both unlocked entries say shown: listeners are told before the window
  // goes away.
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"began 0", "built 0", "kiosk 4 shown", "unlocked 104 shown",
                                      "began 104", "built 104", "unlocked 106 shown"}));
}

TEST_F(LockControllerTest, RefusedLockTellsNoListener) {
  // Started with nothing stored, so there is no password, and a lock that nobody could open is
  // refused.
  start();
  StepRecorder recorder(platform.loop, lockWindow());
  delegate->lockController().addListener(recorder);
  EXPECT_EQ(delegate->lockController().lock(), LockRefusal::noPassword);
  platform.loop.advance(1);
  EXPECT_TRUE(recorder.steps.empty());
}

TEST_F(LockControllerTest, LockPutsTheScreenUpThenLocksItDown) {
  startWith({});
  delegate->lock();
  // Two states are kept apart: the lock is active from the call on, but counts as locked only
  // after the lock-down.
  EXPECT_TRUE(delegate->isLockActive());
  EXPECT_FALSE(delegate->getLocked());
  // The window fades in and becomes key on the next pass of the loop, so one pass is needed before
  // the checks.
  platform.loop.runPending();
  EXPECT_TRUE(lockWindow().isKeyWindow());
  EXPECT_EQ(lockWindow().level(), WindowLevel::shielding);
  EXPECT_EQ(lockWindow().frame(), makeRect(0, 0, 1440, 900));
  EXPECT_EQ(lockWindow().firstResponder(), delegate->elements().view.get());
  // Held as the lock begins, and again once the lock screen is up.
  EXPECT_EQ(platform.presentationService.calls, std::vector<bool>{true});

  platform.loop.advance(0.4);
  EXPECT_TRUE(delegate->getLocked());
  EXPECT_EQ(platform.presentationService.calls, (std::vector<bool>{true, true}));
  // The click in the corner belongs to the lock-down; a lock that ends sooner makes none.
  EXPECT_EQ(platform.input.clicks, (std::vector<Point>{Point{0, 0}}));
}

TEST_F(LockControllerTest, SecondLockChangesNothing) {
  startWith({});
  delegate->lock();
  // Timers stand for the work a lock has set going: a second lock that took effect would arm more
  // of them.
  const auto timers = platform.loop.validTimers().size();
  delegate->lock();
  EXPECT_EQ(platform.loop.validTimers().size(), timers);
}

TEST_F(LockControllerTest, UnlockWithinTheFirstMomentNeverLocksDown) {
  startWith({});
  delegate->lock();
  // Half of the 0.4 seconds, so the lock-down is still to come when the unlock drops it.
  platform.loop.advance(0.2);
  delegate->lockController().unlock();
  platform.loop.advance(1);
  EXPECT_FALSE(delegate->getLocked());
  // The hold taken as the lock began is given back, with no second hold between the two.
  EXPECT_EQ(platform.presentationService.calls, (std::vector<bool>{true, false}));
  EXPECT_FALSE(lockWindow().isVisible());
  EXPECT_FALSE(delegate->isLockActive());
}

TEST_F(LockControllerTest, RefusedLockDownIsLoggedAndLockingGoesOn) {
  startWith({});
  platform.presentationService.refuse = true;
  lockFully();
  EXPECT_EQ(platform.logService.count("Error.  Make sure you have a valid combination of options."), 1);
  // The refusal does not undo the lock: the window stays up and keeps the keys it can get.
  EXPECT_TRUE(delegate->getLocked());
  EXPECT_TRUE(lockWindow().isKeyWindow());
}

// What those who wait on Locked (xss-lock before a sleep) hear: true as
// soon as the presentation tells that every screen is covered and the input
// held, whether or not the lock screen has finished coming in, and only
// then; false as the lock ends.
TEST_F(LockControllerTest, LockedTellsTheCompleteLockOnlyAndAtOnce) {
  startWith({});
  ScriptingHandler& script = *platform.scriptingService.handler;
  auto& presentation = platform.presentationService;
  auto& heard = platform.scriptingService.lockedChanges;
  // refused and bare set the state at the lock, reportsLater and coveredLater what changes
  // afterwards. Both conditions have to be met: no refusal left and no screen bare.
  struct Case {
    const char* name;
    bool refused;
    bool bare;
    bool unlockEarly;
    // An empty InputRefusal in this list means that nothing is refused any more.
    std::vector<InputRefusal> reportsLater;
    bool coveredLater;
    bool lockedAtOnce;
    bool lockedInTheEnd;
  };
  const Case cases[] = {
      {"covered and held", false, false, false, {}, false, true, true},
      {"refused, then held", true, false, false, {{true, false}, {}}, false, false, true},
      {"refused until the unlock", true, false, false, {{false, true}}, false, false, false},
      {"a screen bare, then covered", false, true, false, {}, true, false, true},
      {"a screen bare until the unlock", false, true, false, {}, false, false, false},
      {"unlocked before the lock-down", false, false, true, {}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row compares the full list of announcements, so those of the row before have to go.
    heard.clear();
    presentation.refuse = c.refused;
    presentation.uncovered = c.bare;
    delegate->lock();
    // Not even the row with everything granted is locked inside the call; the answer comes with
    // the next pass of the loop.
    EXPECT_FALSE(script.locked());
    if (!c.unlockEarly) {
      platform.loop.runPending();
      EXPECT_EQ(script.locked(), c.lockedAtOnce);
      // The end of the lock transition changes nothing.
      platform.loop.advance(0.4);
      EXPECT_EQ(script.locked(), c.lockedAtOnce);
      // In the second row the first report still lacks the keyboard, and the empty one after it
      // completes the lock.
      for (const InputRefusal& refusal : c.reportsLater) presentation.report(refusal);
      if (c.coveredLater) presentation.cover();
      EXPECT_EQ(script.locked(), c.lockedInTheEnd);
    }
    delegate->lockController().unlock();
    platform.loop.advance(1);
    // Nothing that the presentation tells after the unlock counts.
    presentation.cover();
    presentation.report({});
    EXPECT_FALSE(script.locked());
    // Where the lock was never complete nothing at all is heard: a false without a true before it
    // would be an announcement of no change.
    EXPECT_EQ(heard, c.lockedInTheEnd ? (std::vector<bool>{true, false}) : std::vector<bool>{});
  }
}

// A stillgate that its guard started again after a crash: the guard has
// covered and held all along, so Locked is true from the first read and
// never false before the unlock.
TEST_F(LockControllerTest, AResumedLockIsCompleteFromTheStart) {
  startWith({});
  auto& heard = platform.scriptingService.lockedChanges;
  // Drops what the start announced, so that the list holds the resumed lock alone.
  heard.clear();
  delegate->resumeLock();
  EXPECT_TRUE(delegate->isLockActive());
  EXPECT_TRUE(platform.scriptingService.handler->locked());
  // Heard without a pass of the loop, unlike after an ordinary lock.
  EXPECT_EQ(heard, std::vector<bool>{true});
  EXPECT_EQ(platform.presentationService.calls, std::vector<bool>{true});
  platform.loop.advance(0.4);
  EXPECT_TRUE(delegate->getLocked());
  EXPECT_TRUE(platform.scriptingService.handler->locked());
  // The end of the transition must not announce true a second time.
  EXPECT_EQ(heard, std::vector<bool>{true});
  // The resumed lock opens with its sequence as any other does.
  platform.press(0, u"a");
  platform.press(11, u"b");
  platform.press(8, u"c");
  EXPECT_TRUE(delegate->getUnlocking());
  EXPECT_FALSE(platform.scriptingService.handler->locked());
  // False is told as the unlocking starts, with no time passed since the last key.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// With no password to be had, the lock screen cannot come back: the
// guard's covers stay over the screen and the input held, and Locked says
// so until they go.
TEST_F(LockControllerTest, AResumedLockWithoutAPasswordStaysUnderTheGuardsCovers) {
  const char* const kept =
      "The screen stays locked under the guard's covers, which no key opens: the password file could not be "
      "read. On a text console, pkill -x stillgate-guard frees the screen.";
  struct Case {
    const char* name;
    const char* bytes;  // none: no file
    // Whether a guard is there to keep the screen covered. Without one Locked stays false and the
    // log line is left out.
    bool guardKeeps;
    std::vector<bool> heard;
  };
  const Case cases[] = {
      {"unreadable", "garbage", true, {true, false}},
      {"gone", nullptr, true, {true, false}},
      {"no guard to keep it", "garbage", false, {}},
  };
  auto& presentation = platform.presentationService;
  auto& heard = platform.scriptingService.lockedChanges;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing a file that is not there is no error, so each row can begin this way, whatever the
    // row before left.
    std::filesystem::remove(settingsPath());
    if (c.bytes) writeText(settingsPath(), c.bytes);
    presentation.guardKeeps = c.guardKeeps;
    // Forgets the callback of the row before; otherwise the row without a guard would call it
    // further down.
    presentation.freed = nullptr;
    start();
    ScriptingHandler& script = *platform.scriptingService.handler;
    // Closed first, so that its being the key window later is the work of resumeLock.
    delegate->outlets().setPassword->close();
    heard.clear();
    platform.logService.lines.clear();
    delegate->resumeLock();
    // No lock of the program's own is running; Locked is true further down only on account of the
    // guard.
    EXPECT_FALSE(delegate->isLockActive());
    EXPECT_TRUE(presentation.calls.empty());
    EXPECT_TRUE(delegate->outlets().setPassword->isKeyWindow());
    EXPECT_EQ(platform.logService.count(kept), c.guardKeeps ? 1 : 0);
    EXPECT_EQ(script.locked(), c.guardKeeps);
    // Nothing unlocks or locks it meanwhile.
    platform.press(0, u"a");
    // A text that is not empty is the refusal: a lock request cannot start a lock here either.
    EXPECT_FALSE(script.setLock(1).empty());
    // An unlock has no lock to end and must leave the guard's state as it is.
    delegate->lockController().unlock();
    EXPECT_EQ(script.locked(), c.guardKeeps);
    // Ended from a text console, the guard takes its covers with it.
    if (presentation.freed) presentation.freed();
    EXPECT_FALSE(script.locked());
    EXPECT_EQ(heard, c.heard);
  }
}

// With timeoutTime at 5 the display-off timer is set to 5 * 60 = 300 seconds and fires once; the
// timers of 1 and 4 seconds repeat.
TEST_F(LockControllerTest, TimersOfALockCycle) {
  startWith(kAllOn);
  lockFully();
  std::vector<std::pair<double, bool>> armed;
  for (const auto& t : platform.loop.validTimers()) armed.emplace_back(t->interval(), t->repeats());
  // Sorted by interval, so the check does not hang on the order in which the timers were armed.
  std::sort(armed.begin(), armed.end());
  EXPECT_EQ(armed, (std::vector<std::pair<double, bool>>{{1.0, true}, {4.0, true}, {300.0, false}}));

  // The display goes off five minutes after locking.
  platform.loop.advance(299.5 - 0.4);
  EXPECT_EQ(platform.logService.count("turning off"), 0);
  platform.loop.advance(0.5);
  EXPECT_EQ(platform.logService.count("turning off"), 1);
  EXPECT_EQ(platform.brightnessService.value, 0.0f);

  delegate->lockController().unlock();
  // Checks the repeating timers too: one left behind would go on firing with no lock up.
  EXPECT_TRUE(platform.loop.validTimers().empty());
}

TEST_F(LockControllerTest, AllStatusItemsOffArmsTheDisplayOffTimerAlone) {
  startWith({{"showTime", false}, {"timeout", true}, {"timeoutTime", 1}});
  delegate->lock();
  ASSERT_TRUE(delegate->displayPower().displayOffTimer());
  EXPECT_FALSE(delegate->clock().refreshTimer());
  EXPECT_EQ(delegate->elements().time->stringValue(), "");
  EXPECT_TRUE(delegate->elements().enterPassword->isHidden());
  for (const auto& v : delegate->elements().statusViews()) {
    // The Caps Lock text is left out of the check, being among the status views without a switch
    // turned off here.
    if (v != delegate->elements().capslockText) {
      EXPECT_FALSE(hasSubview(v));
    }
  }
  delegate->lockController().unlock();
  // The timer object is still there after the unlock, but it is no longer valid and will not fire.
  EXPECT_FALSE(delegate->displayPower().displayOffTimer()->isValid());
}

TEST_F(LockControllerTest, SwitchedOnStatusViewsComeAndGoWithEachLock) {
  startWith(kAllOn);
  delegate->lock();
  const auto& e = delegate->elements();
  // kAllOn switches everything on, so the whole list of status views has to be in the window.
  for (const auto& v : e.statusViews()) EXPECT_TRUE(hasSubview(v));
  EXPECT_EQ(e.time->stringValue(), "9:41 PM");
  EXPECT_EQ(e.realPercentText->stringValue(), "86");
  EXPECT_EQ(e.mailImage->image()->name(), "mailwhite");
  EXPECT_EQ(platform.scriptsService.names(), std::vector<std::string>{"Mail"});
  delegate->lockController().unlock();
  for (const auto& v : e.statusViews()) EXPECT_FALSE(hasSubview(v));
  // The background and the lock image belong to the window itself and stay for the next lock.
  EXPECT_TRUE(hasSubview(e.background));
  EXPECT_TRUE(hasSubview(e.lockImage));
}

TEST_F(LockControllerTest, UnlockTransitionKeepsTheLockActiveUntilItEnds) {
  startWith({{"closeAnimation", 3}});
  lockFully();
  delegate->lockController().unlock();
  EXPECT_TRUE(delegate->isLockActive());
  EXPECT_FALSE(delegate->getLocked());
  EXPECT_EQ(lockWindow().originAnimation(), (OriginAnimation{{{0, 0}, {1440, 0}}, 0.2}));
  // The slide is kept apart from the frame, which still says 0, 0 while the window moves.
  EXPECT_EQ(lockWindow().frame().origin, (Point{0, 0}));

  // A lock request while the window slides away is ignored.
  delegate->lock();
  // The window goes between 0.18 and 0.19 seconds, just before the 0.2 of the slide are over, but
  // the lock stays active for a while longer and is over by 0.39.
  platform.loop.advance(0.18);
  EXPECT_TRUE(lockWindow().isVisible());
  platform.loop.advance(0.01);
  EXPECT_FALSE(lockWindow().isVisible());
  EXPECT_TRUE(delegate->isLockActive());
  platform.loop.advance(0.2);
  EXPECT_FALSE(delegate->isLockActive());
  // A lock is taken again once the cycle is over, which shows that the one ignored above was not
  // stored up either.
  delegate->lock();
  EXPECT_TRUE(delegate->isLockActive());
}

TEST_F(LockControllerTest, UnlockWithoutTransitionIsImmediate) {
  startWith({});
  lockFully();
  delegate->lockController().unlock();
  EXPECT_FALSE(delegate->isLockActive());
  EXPECT_FALSE(lockWindow().isVisible());
  EXPECT_FALSE(lockWindow().isKeyWindow());
  // The second unlock must add no further release to the calls below.
  delegate->lockController().unlock();
  EXPECT_EQ(platform.presentationService.calls, (std::vector<bool>{true, true, false}));
}

TEST_F(LockControllerTest, LockTransitions) {
  struct Case {
    int kind;
    // Empty for the kinds that fade in instead of sliding.
    std::optional<OriginAnimation> slide;
  };
  // Heights count upward, so kind 1 starts at -900, below the screen, and kind 2 above it; 3 comes
  // from the left and 4 from the right. The unknown 9 fades like 0.
  for (const Case& c : {Case{0, std::nullopt}, Case{1, OriginAnimation{{{0, -900}, {0, 0}}, 0.4}},
                        Case{2, OriginAnimation{{{0, 900}, {0, 0}}, 0.4}},
                        Case{3, OriginAnimation{{{-1440, 0}, {0, 0}}, 0.4}},
                        Case{4, OriginAnimation{{{1440, 0}, {0, 0}}, 0.4}}, Case{9, std::nullopt}}) {
    startWith({{"startAnimation", c.kind}});
    delegate->lock();
    EXPECT_EQ(lockWindow().originAnimation(), c.slide) << c.kind;
    EXPECT_EQ(lockWindow().frame().origin, (Point{0, 0}));
    if (c.slide) {
      EXPECT_TRUE(lockWindow().isKeyWindow());
      // A sliding window is opaque and key from the start; a fading one begins at alpha 0.
      EXPECT_EQ(lockWindow().alphaValue(), 1);
    } else {
      EXPECT_EQ(lockWindow().fadeAnimation(), (FadeAnimation{0, 1, 0.4})) << c.kind;
      // Key on the next pass of the run loop.
      EXPECT_FALSE(lockWindow().isKeyWindow());
      platform.loop.runPending();
      EXPECT_TRUE(lockWindow().isKeyWindow());
    }
  }
}

TEST_F(LockControllerTest, UnlockTransitionEndPoints) {
  struct Case {
    int kind;
    Point end;
  };
  // Each kind leaves in the direction in which the same number comes in: 1 rises from below and
  // goes out at the top. The unknown 7 ends where 4 does, unlike an unknown lock transition, which
  // fades.
  for (const Case& c : {Case{1, {0, 900}}, Case{2, {0, -900}}, Case{3, {1440, 0}}, Case{4, {-1440, 0}},
                        Case{7, {-1440, 0}}}) {
    startWith({{"closeAnimation", c.kind}});
    lockFully();
    delegate->lockController().unlock();
    EXPECT_EQ(lockWindow().originAnimation(), (OriginAnimation{{{0, 0}, c.end}, 0.2})) << c.kind;
  }
}

TEST_F(LockControllerTest, EveryScreenIsCoveredAndFreedAgain) {
  platform.screensService.frames = {makeRect(0, 0, 1024, 768), makeRect(1024, 0, 1024, 768)};
  startWith({});
  lockFully();
  const auto& windows = delegate->elements().windows;
  ASSERT_EQ(windows.size(), 2u);
  // The first entry is the lock window itself; further screens follow after it.
  EXPECT_EQ(windows[0], delegate->elements().window);
  EXPECT_EQ(windows[1]->frame(), makeRect(1024, 0, 1024, 768));
  EXPECT_EQ(windows[1]->level(), WindowLevel::shielding);
  EXPECT_TRUE(windows[1]->isVisible());
  EXPECT_EQ(windows[1]->backgroundPattern()->name(), "linen");
  EXPECT_EQ(lockWindow().backgroundPattern()->name(), "linen");
  // The further screen shows a copy of the lock in its middle.
  const ViewPtr copy = windows[1]->contentView()->subviews().back();
  // Half of 107x159 is taken from the middle of the screen, 512, 384, so the copy is centred, in
  // coordinates of its own window.
  EXPECT_EQ(copy->frame(), makeRect(512 - 53.5, 384 - 79.5, 107, 159));

  delegate->lockController().unlock();
  EXPECT_TRUE(platform.visibleWindows().empty());

  // The next lock shows the same window again, as it was.
  const WindowPtr further = windows[1];
  lockFully();
  EXPECT_EQ(delegate->elements().windows.at(1), further);
  EXPECT_EQ(further->contentView()->subviews().back(), copy);
  EXPECT_TRUE(further->isVisible());
}

TEST_F(LockControllerTest, ScreenAddedWhileLockedIsCovered) {
  startWith({});
  lockFully();
  // Announced during the lock, so the new screen has to be covered right away, with no turn of the
  // loop.
  platform.screensService.change({makeRect(0, 0, 1440, 900), makeRect(1440, 0, 1280, 1024)});
  ASSERT_EQ(delegate->elements().windows.size(), 2u);
  EXPECT_TRUE(delegate->elements().windows[1]->isVisible());
  EXPECT_EQ(delegate->elements().windows[1]->frame(), makeRect(1440, 0, 1280, 1024));

  platform.screensService.change({makeRect(0, 0, 1280, 1024)});
  EXPECT_EQ(delegate->elements().windows.size(), 1u);
  // The window of the screen that went must be hidden as well, not just dropped from the list.
  EXPECT_EQ(platform.visibleWindows().size(), 1u);
  EXPECT_EQ(lockWindow().frame(), makeRect(0, 0, 1280, 1024));
  EXPECT_EQ(delegate->elements().lockImage->frame(), makeRect(640, 512, 107, 159));
}

TEST_F(LockControllerTest, AnotherLockerEngagingTakesTheScreenDown) {
  startWith({});
  lockFully();
  platform.notificationsService.postScreenIsLocked();
  EXPECT_FALSE(delegate->isLockActive());
  // The lock ends without passing through the unlocking state, as nobody has typed the sequence.
  EXPECT_FALSE(delegate->getUnlocking());
  EXPECT_FALSE(lockWindow().isVisible());
  // Without a lock screen up it does nothing.
  platform.notificationsService.postScreenIsLocked();
  EXPECT_FALSE(delegate->isLockActive());
}

}  // namespace
}  // namespace sg::test

namespace sg::test {
namespace {

TEST_F(LockControllerTest, SleepLocksOnlyWhenAskedAndWakingClicksTheLockWindow) {
  auto& notices = platform.notificationsService;
  startWith({});
  TestNotifications::post(notices.willSleep);
  EXPECT_FALSE(delegate->isLockActive());
  TestNotifications::post(notices.didWake);
  // Waking sends a click only while a lock is up; here it would land on the user's desktop.
  EXPECT_TRUE(platform.input.clicks.empty());

  startWith({{"lockOnWake", true}});
  // The lock is made as the machine goes to sleep, not when it wakes, so the screen is covered
  // already at the wake.
  TestNotifications::post(notices.willSleep);
  EXPECT_TRUE(delegate->isLockActive());
  TestNotifications::post(notices.didWake);
  // This click comes from the wake alone: no time has passed, so the one of the lock-down is still
  // to come.
  EXPECT_EQ(platform.input.clicks, (std::vector<Point>{Point{0, 0}}));
}

TEST_F(LockControllerTest, LoginManagersLockRequestLocks) {
  startWith({});
  // The request is followed with lockOnWake unset, which governs sleep only.
  TestNotifications::post(platform.notificationsService.lockRequested);
  EXPECT_TRUE(delegate->isLockActive());
}

}  // namespace
}  // namespace sg::test

namespace sg::test {
namespace {

TEST_F(LockControllerTest, CircuitWindowLiesUnderTheLockWindowWhileItCanSlide) {
  startWith({{"closeAnimation", 0}});
  lockFully();
  platform.loop.advance(0.1);
  // Without a closing slide nothing would uncover the circuit window, so none is made, even 0.1
  // seconds after the lock-down.
  EXPECT_FALSE(delegate->circuitWindow().circuit());

  startWith({{"closeAnimation", 2}});
  lockFully();
  // Not there yet at 0.4 seconds; it is made just after, by 0.41.
  EXPECT_FALSE(delegate->circuitWindow().circuit());
  platform.loop.advance(0.01);
  const WindowPtr circuit = delegate->circuitWindow().circuit();
  ASSERT_TRUE(circuit);
  EXPECT_TRUE(circuit->isVisible());
  // It must not take the keys from the lock window, and its level, screenSaver, is another than
  // the shielding level of the lock window.
  EXPECT_FALSE(circuit->isKeyWindow());
  EXPECT_EQ(circuit->level(), WindowLevel::screenSaver);
  EXPECT_EQ(circuit->frame(), makeRect(0, 0, 1440, 900));
  const auto& image =
      std::dynamic_pointer_cast<ImageView>(circuit->contentView()->subviews().front())->image();
  EXPECT_EQ(image->name(), "circuit.png");
  EXPECT_EQ(image->size(), (Size{1440, 900}));

  delegate->lockController().unlock();
  // Hidden as soon as the unlock begins, while the lock window starts to slide.
  EXPECT_FALSE(circuit->isVisible());
  platform.loop.advance(0.39);
  EXPECT_FALSE(delegate->circuitWindow().circuit());
  // The copy of the pointer taken above keeps the window alive, so its level can still be read
  // after the controller let go of it.
  EXPECT_EQ(circuit->level(), WindowLevel::normal);
}

TEST_F(LockControllerTest, NoCircuitWindowWhenUnlockedBeforeItsTime) {
  startWith({{"closeAnimation", 1}});
  // Stored after startWith, hence the second start, which takes up the one-key sequence.
  storeSequence({"a"});
  start();
  delegate->lock();
  platform.loop.advance(0.4);
  // The sequence is finished at 0.4 seconds, between the lock-down and the moment the circuit
  // window is due, so that pending step has to be dropped.
  platform.press(0, u"a");
  platform.loop.advance(0.01);
  EXPECT_FALSE(delegate->circuitWindow().circuit());
}

TEST_F(LockControllerTest, WakingTheDisplayLeavesNoTimerBehind) {
  startWith(kAllOn);
  storeSequence({"a"});
  start();
  for (int cycle = 0; cycle < 3; ++cycle) {
    lockFully();
    // Together with the 0.4 seconds of lockFully this is past the 300 of the timeout, so the
    // display is dark.
    platform.loop.advance(300);
    ASSERT_EQ(platform.brightnessService.value, 0.0f);
    // The s is no part of the sequence and only wakes the display, which sets the timeout going
    // again; the a then unlocks, and that new timer has to go as well.
    platform.press(1, u"s");
    platform.press(0, u"a");
    platform.loop.advance(1);
    EXPECT_TRUE(platform.loop.validTimers().empty()) << cycle;
  }
}

TEST_F(LockControllerTest, ADisplayTurnedOffComesBackHoweverTheLockEnds) {
  // Dimming off: only the timeout touches the brightness.
  startWith({{"timeout", true}, {"timeoutTime", 1}, {"showDoNotDisturb", true}});
  storeSequence({"p"});
  start();
  auto& field = *delegate->elements().enterPassword;
  auto& brightness = platform.brightnessService.value;
  const auto darken = [&] {
    // Set before each lock to a level of the test's own, so that 0.7 afterwards proves the earlier
    // light came back and not some fixed value.
    brightness = 0.7f;
    lockFully();
    platform.loop.advance(60);
    ASSERT_EQ(brightness, 0.0f);
  };

  // Keys typed into the masked field wake the display, and its unlock
  // leaves the display on.
  darken();
  // Brings up the masked field, which has to be visible before the click five points inside its
  // corner can give it the keys.
  delegate->elements().doNotDisturb->performClick();
  lockWindow().mouseDown({field.frame().origin.x + 5, field.frame().origin.y + 5});
  ASSERT_EQ(lockWindow().firstResponder(), &field);
  platform.press(35, u"p");
  EXPECT_FLOAT_EQ(brightness, 0.7f);
  // Waking started the minute afresh, so the display goes dark a second time in the same lock.
  platform.loop.advance(60);
  ASSERT_EQ(brightness, 0.0f);
  // The text is set and entered without a key press, so it can only be the unlock that gives the
  // light back.
  field.setStringValue("p");
  delegate->passwordEntered(field);
  EXPECT_FLOAT_EQ(brightness, 0.7f);
  platform.loop.advance(1);

  // Another locker taking over.
  darken();
  platform.notificationsService.postScreenIsLocked();
  EXPECT_FLOAT_EQ(brightness, 0.7f);
}

TEST_F(LockControllerTest, ALockTakenDownEarlyLeavesNothingBehind) {
  // Run without and with a closing slide, because the second has the circuit window as one more
  // step to drop.
  for (const int transition : {0, 1}) {
    startWith({{"closeAnimation", transition}});
    platform.input.clicks.clear();
    delegate->lock();
    // A quarter of the way to the lock-down, whose click, hold and kiosk mode must then never
    // come.
    platform.loop.advance(0.1);
    platform.notificationsService.postScreenIsLocked();
    platform.loop.advance(1);
    EXPECT_FALSE(delegate->isLockActive()) << transition;
    EXPECT_FALSE(delegate->getLocked());
    EXPECT_FALSE(delegate->circuitWindow().circuit());
    EXPECT_FALSE(lockWindow().isVisible());
    EXPECT_TRUE(platform.input.clicks.empty());
    EXPECT_EQ(platform.presentationService.calls, (std::vector<bool>{true, false}));
    // The calls pile up over the rounds, and the check above expects those of one lock.
    platform.presentationService.calls.clear();
  }

  // Taken down in the same moment it went up: the fade-in's step that
  // makes the window key must not bring it back.
  startWith({});
  delegate->lock();
  platform.notificationsService.postScreenIsLocked();
  // Gives the step left over from the fade-in time to run, if it was not dropped.
  platform.loop.advance(1);
  EXPECT_FALSE(lockWindow().isVisible());
  EXPECT_FALSE(lockWindow().isKeyWindow());
}

}  // namespace
}  // namespace sg::test
