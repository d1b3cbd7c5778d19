// SPDX-License-Identifier: GPL-3.0-or-later
#include "lock/lock_controller.h"

#include "appearance/background_composer.h"
#include "appearance/layout.h"
#include "lock/circuit_window.h"

namespace sg {

namespace {
// Runs the lock cycle. lock() sets the flags, builds the window and starts its transition, and
// kioskMode() follows by timer; unlock() lets the input go, tells the listeners and takes the
// windows down, at once or after a slide. Each lock and unlock raises cycle_, and steps queued
// through afterDelay() run only if it has not changed since. Completion is kept apart from the
// flags: lockedDown() or resumeLock() reports it, and setComplete() passes changes on to
// scripting.
constexpr double kKioskDelay = 0.4;
constexpr double kUnActiveDelay = 0.2;
constexpr double kCircuitDelay = 0.01;
constexpr const char* kOptionsError = "Error.  Make sure you have a valid combination of options.";
constexpr const char* kUnreadableRefused =
    "The screen was not locked: the password file could not be read. Choose a new password.";
constexpr const char* kNotChosenRefused =
    "The screen was not locked: no password has been chosen yet. Choose a password.";
constexpr const char* kKeptCovered =
    "The screen stays locked under the guard's covers, which no key opens: the password file could not be "
    "read. On a text console, pkill -x stillgate-guard frees the screen.";
}  // namespace

LockController::LockController(Platform& platform, const Settings& settings, LockState& state,
                               LockScreenElements& elements, const UnlockSequence& sequence,
                               Window& setupWindow, Parts parts)
    : platform_(platform),
      settings_(settings),
      state_(state),
      elements_(elements),
      sequence_(sequence),
      setupWindow_(setupWindow),
      parts_(parts),
      transitions_(platform.screens(), settings, elements, *this) {}

LockRefusal LockController::lock() {
  if (state_.lockActive) return LockRefusal::none;
  if (!sequence_.isChosen()) {
    const bool unreadable = sequence_.availability() == UnlockSequence::Availability::unreadable;
    platform_.log().log(unreadable ? kUnreadableRefused : kNotChosenRefused);
    setupWindow_.makeKeyAndOrderFront();
    return unreadable ? LockRefusal::unreadablePassword : LockRefusal::noPassword;
  }
  ++cycle_;
  // Before anything is drawn: nothing typed from here on reaches another
  // program. Kiosk mode holds again and tells of a refusal.
  platform_.presentation().holdInput(true);
  parts_.layout.positionLock();
  state_.lockActive = true;
  state_.unlocking = false;
  tellListeners(&LockCycleListener::lockBegan);
  openWindow();
  platform_.presentation().windowsShown();
  return LockRefusal::none;
}

void LockController::resumeLock() {
  if (lock() == LockRefusal::none) return setComplete(true);
  // On false nothing counts as complete. The callback ends the completion set below; lockActive
  // stays false meanwhile, because lock() refused before touching the flags.
  if (!platform_.presentation().keepCovered([this] { setComplete(false); })) return;
  platform_.log().log(kKeptCovered);
  setComplete(true);
}

void LockController::openWindow() {
  const auto& s = settings_;
  auto& e = elements_;
  if (!s.showDoNotDisturb) e.enterPassword->setHidden(true);
  if (s.showTime) e.time->setStringValue(platform_.locale().shortTime());

  parts_.layout.sizeLockWindow();
  parts_.background.updateBackground();
  addStatusViews();
  fullScreen();
}

void LockController::addStatusViews() {
  const auto& s = settings_;
  auto& e = elements_;
  const auto& content = e.window->contentView();
  if (s.showMusic) {
    content->addSubview(e.musicText);
    content->addSubview(e.albumCover);
    content->addSubview(e.playPauseImage);
  }
  if (s.showBattery) {
    content->addSubview(e.batteryIndicator);
    content->addSubview(e.realPercentText);
  }
  if (s.showCapslock) content->addSubview(e.capslockText);
  // This method does not add the time view, so switching the time off empties its text instead of
  // leaving the view out.
  if (!s.showTime) e.time->setStringValue("");
  if (s.showShutDown) content->addSubview(e.mailImage);
  if (s.showDoNotDisturb) content->addSubview(e.doNotDisturb);
  tellListeners(&LockCycleListener::lockScreenBuilt);
}

void LockController::fullScreen() {
  transitions_.playLockTransition();
  // The delay equals the 0.4 s in which Transitions brings the window in, so kiosk mode waits for
  // the motion to end.
  afterDelay(kKioskDelay, [this] { kioskMode(); });
  elements_.window->makeFirstResponder(elements_.view.get());
}

// Called by Transitions, at once for a slide and through a zero delay for a fade. The level is set
// first, so the window comes to the front already shielding.
void LockController::makeWindowKey() {
  auto& window = *elements_.window;
  window.setLevel(WindowLevel::shielding);
  window.makeKeyAndOrderFront();
}

void LockController::afterDelay(double seconds, std::function<void()> step) {
  // The cycle is copied when the step is queued: one queued in cycle 3 finds 4 after an unlock and
  // does nothing. The timer still fires, so this controller must be alive then.
  platform_.runLoop().performAfterDelay(seconds, [this, cycle = cycle_, step = std::move(step)] {
    if (cycle == cycle_) step();
  });
}

void LockController::kioskMode() {
  state_.locked = true;
  if (settings_.closeAnimation != 0) {
    CircuitWindow& circuit = parts_.circuit;
    // The capture refers to the object behind parts_, not to the local name, so it holds after
    // this method returns.
    afterDelay(kCircuitDelay, [&circuit] { circuit.showCircuitWindow(); });
  }
  // The lock is complete once the presentation tells so (lockedDown).
  if (!platform_.presentation().holdInput(true)) platform_.log().log(kOptionsError);
  tellListeners(&LockCycleListener::kioskModeEntered);
}

void LockController::lockedDown() {
  // Told only while a hold lasts, and the unlock lets the hold go first.
  if (state_.lockActive) setComplete(true);
}

// Repeats stop here: once resumeLock() has reported completion, a later lockedDown() tells
// scripting nothing. The field is stored first, so isLockComplete() already agrees when scripting
// hears of it.
void LockController::setComplete(bool complete) {
  if (complete == complete_) return;
  complete_ = complete;
  platform_.scripting().lockedChanged(complete);
}

void LockController::secretGiven() {
  // Set before unlock(), so that WindowController stops feeding keys to the matcher while the
  // window slides away. The next lock() clears it.
  state_.unlocking = true;
  unlock();
}

void LockController::unlock() {
  if (!state_.lockActive) return;
  // Voids what the lock still had waiting: an unlock 0.1 s after lock() leaves the queued
  // kioskMode() without effect, so the input is not held again.
  ++cycle_;
  if (!platform_.presentation().holdInput(false)) platform_.log().log(kOptionsError);
  tellListeners(&LockCycleListener::unlocked);
  closeWindow();
}

void LockController::tellListeners(void (LockCycleListener::*step)()) {
  // The loop walks the vector itself, so a listener must not add another while it is being told.
  for (LockCycleListener* listener : listeners_) (listener->*step)();
}

void LockController::closeWindow() {
  // The picture goes before the slide, so the leaving lock window does not uncover it.
  parts_.circuit.orderOut();
  state_.locked = false;
  setComplete(false);
  if (settings_.closeAnimation == 0) {
    takeDownWindows();
    state_.lockActive = false;
  } else {
    transitions_.playUnlockTransition();
  }
  tellListeners(&LockCycleListener::lockScreenGone);
}

void LockController::takeDownWindows() {
  elements_.removeStatusViews();
  for (const auto& w : elements_.windows) w->orderOut();
  elements_.window->close();
}

void LockController::actuallyCloseWindow() {
  takeDownWindows();
  afterDelay(kUnActiveDelay, [this] { unActive(); });
}

// Reached only after a slide: 0.19 s to actuallyCloseWindow() and 0.2 s more, so lockActive
// outlasts locked by about 0.39 s. Without motion closeWindow() clears both in one call.
void LockController::unActive() {
  state_.lockActive = false;
  parts_.circuit.release();
}

}  // namespace sg
