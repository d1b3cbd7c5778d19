#include "lock/lock_controller.h"

#include "app/app_delegate.h"

namespace sg {

namespace {
// Dock hidden, no Apple menu, no switching, no Force Quit, no hiding.
constexpr unsigned kKioskOptions = 370;
constexpr double kKioskDelay = 0.4;
constexpr double kUnActiveDelay = 0.2;
constexpr double kCircuitDelay = 0.01;
constexpr const char* kOptionsError = "Error.  Make sure you have a valid combination of options.";
}  // namespace

void LockController::lock() {
  auto& d = delegate_;
  if (d.state().lockActive) return;
  ++cycle_;
  d.positionLock();
  d.state().lockActive = true;
  d.state().unlocking = false;
  if (d.settings().timeout) {
    d.armDisplayOffTimer();
    d.setTimer(d.timers().timeoutTimeTimer);
    d.getPreviousBrightness();
  }
  if (d.settings().dim) d.dimApplescript();
  openWindow();
}

void LockController::openWindow() {
  auto& d = delegate_;
  const auto& s = d.settings();
  auto& e = d.elements();
  auto& runLoop = d.platform().runLoop();

  if (s.showTime || s.showBattery || s.showMusic)
    d.setTimer(runLoop.schedule(1.0, true, [&d] { d.updateTime(); }));
  if (s.showShutDown) d.timers().mailTimer = runLoop.schedule(4.0, true, [&d] { d.updateMail(); });
  if (!s.showDoNotDisturb) e.enterPassword->setHidden(true);
  if (s.showTime) e.time->setStringValue(d.platform().locale().shortTime());

  d.sizeLockWindow();
  d.updateBackground();
  addStatusViews();
  fullScreen();
  d.state().lockActive = true;
}

void LockController::addStatusViews() {
  auto& d = delegate_;
  const auto& s = d.settings();
  auto& e = d.elements();
  const auto& content = e.window->contentView();
  if (s.showMusic) {
    content->addSubview(e.musicText);
    content->addSubview(e.albumCover);
    content->addSubview(e.playPauseImage);
  }
  if (s.showBattery) {
    content->addSubview(e.batteryIndicator);
    content->addSubview(e.realPercentText);
    d.showChargePercentage();
  }
  if (s.showCapslock) content->addSubview(e.capslockText);
  if (!s.showTime) e.time->setStringValue("");
  if (s.showShutDown) content->addSubview(e.mailImage);
  if (s.showDoNotDisturb) content->addSubview(e.doNotDisturb);
  if (s.showShutDown) {
    auto image = d.imageNamed(s.textColor != 0 ? "mailblack" : "mailwhite");
    if (image) image->setSize({25, 25});
    e.mailImage->setImage(image);
    d.updateMail();
  }
}

void LockController::fullScreen() {
  auto& d = delegate_;
  transitions_.playLockTransition();
  afterDelay(kKioskDelay, [this] { kioskMode(); });
  d.elements().window->makeFirstResponder(d.elements().view.get());
}

void LockController::makeWindowKey() {
  auto& window = *delegate_.elements().window;
  window.setLevel(WindowLevel::shielding);
  window.makeKeyAndOrderFront();
}

void LockController::afterDelay(double seconds, std::function<void()> step) {
  delegate_.platform().runLoop().performAfterDelay(seconds, [this, cycle = cycle_, step = std::move(step)] {
    if (cycle == cycle_) step();
  });
}

void LockController::kioskMode() {
  auto& d = delegate_;
  d.state().locked = true;
  if (d.settings().closeAnimation != 0) afterDelay(kCircuitDelay, [&d] { d.showCircuitWindow(); });
  if (!d.platform().presentation().setPresentationOptions(kKioskOptions)) d.log(kOptionsError);
  d.simulateClick();
}

void LockController::unlock() {
  auto& d = delegate_;
  if (!d.state().lockActive) return;
  ++cycle_;
  if (!d.platform().presentation().setPresentationOptions(0)) d.log(kOptionsError);
  invalidate(d.timers().timeoutTimeTimer);
  // However the lock ends, a display the timeout turned off comes back.
  d.restoreDisplay();
  if (d.settings().dim) d.platform().brightness().setBrightness(d.savedBrightness());
  closeWindow();
}

void LockController::closeWindow() {
  auto& d = delegate_;
  auto& t = d.timers();
  invalidate(d.getTimer());
  invalidate(t.musicTimer);
  invalidate(t.mailTimer);
  d.orderOutCircuitWindow();
  d.setMailCount(0);
  d.state().locked = false;
  if (d.settings().closeAnimation == 0) {
    takeDownWindows();
    d.state().lockActive = false;
  } else {
    transitions_.playUnlockTransition();
  }
}

void LockController::takeDownWindows() {
  auto& e = delegate_.elements();
  e.removeStatusViews();
  for (const auto& w : e.windows) w->orderOut();
  e.window->close();
}

void LockController::actuallyCloseWindow() {
  takeDownWindows();
  afterDelay(kUnActiveDelay, [this] { unActive(); });
}

void LockController::unActive() {
  delegate_.state().lockActive = false;
  delegate_.releaseCircuitWindow();
}

}  // namespace sg
