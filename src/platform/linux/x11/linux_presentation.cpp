// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/linux_presentation.h"

#include <QPoint>
#include <algorithm>
#include <chrono>
#include <utility>

#include "guard/coverage.h"
#include "platform/linux/process/guard_link.h"
#include "platform/linux/process/memory_privacy.h"
#include "platform/linux/x11/forwarded_keys.h"
#include "platform/linux/x11/linux_window.h"
#include "platform/linux/x11/linux_window_registry.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/xkb_options.h"

namespace sg {

namespace {
constexpr std::uint8_t kLeftButton = 1;
// A guard that does not answer holds the unlock's drawing back no longer.
constexpr std::chrono::milliseconds kReleaseBound{20};
// A guard answers a lock within a millisecond or two; one that does not
// answer within this holds nothing that we could count on.
constexpr std::chrono::milliseconds kAnswerBound{20};
// How often the lock windows' cover is looked at again while they hold the
// input and leave a monitor bare.
constexpr int kCoverageRetryMs = 10;

constexpr const char* kNoAnswer =
    "stillgate-guard does not answer; Stillgate holds the input itself for this lock.";

bool contains(const std::vector<std::uint32_t>& windows, std::uint32_t window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}
}  // namespace

LinuxPresentation* LinuxPresentation::current_ = nullptr;

LinuxPresentation::LinuxPresentation(LinuxWindowRegistry& windows, GuardLink& guard, ForwardedKeys& keys,
                                     Log& log)
    : windows_(windows), guard_(guard), keys_(keys), log_(log) {
  current_ = this;
  guard_.observeMessages([this](const guard::Message& message) { guardSaid(message); });
  guard_.observeLoss([this] { guardLost(); });
  guard_.observeStart([this] { guardStarted(); });
  windows_.observeRestack([this] { nameLockWindows(); });
  coverageTimer_.setSingleShot(true);
  QObject::connect(&coverageTimer_, &QTimer::timeout, [this] { checkLockDown(); });
  // Told on a later pass of the event loop than any hold.
  lockDownTimer_.setSingleShot(true);
  lockDownTimer_.setInterval(0);
  QObject::connect(&lockDownTimer_, &QTimer::timeout, [this] {
    if (!holding_) return;
    for (const auto& observer : lockDownObservers_) observer();
  });
  warnIfBreakable();
}

LinuxPresentation::~LinuxPresentation() {
  if (current_ == this) current_ = nullptr;
}

bool LinuxPresentation::windowsGrab() {
  return !current_ || current_->selfHeld_ || !current_->guard_.connected();
}

bool LinuxPresentation::holdInput(bool hold) {
  if (!hold) {
    const bool guardHeld = holding_ && !selfHeld_;
    holding_ = false;
    selfHeld_ = false;
    coverageTimer_.stop();
    lockDownTimer_.stop();
    guard_.send(guard::Kind::unlock);
    // The unlock's drawing keeps the server busy: the keyboard is free first.
    if (guardHeld) guard_.await({guard::Kind::released}, kReleaseBound);
    if (reported_.any()) report({});
    // A lock window that holds the grabs itself lets go as it goes.
    return true;
  }
  if (holding_) {
    guard_.send(guard::Kind::covered);
    return windowsGrab() ? holdItself() : !reported_.any();
  }
  holding_ = true;
  keepMemoryPrivate();
  guardHeld_ = guardCovering_ = windowHolds_ = lockDownTold_ = false;
  keys_.reset();
  bool held = false;
  if (guard_.connected()) {
    // A popup of ours would keep the guard from its grabs.
    closePopups();
    // Answered while the guard takes the grabs: the lock windows ask it
    // before they map.
    windows_.askCompositing();
    X11Display::flush();
    guard_.send(guard::Kind::lock);
    // Its answer also lets the guard's grabs reach the server ahead of the
    // lock windows' maps, which keep the server busy for a while. A guard
    // that is stopped, or too busy to answer, holds nothing yet: the lock
    // windows take the grabs, as when it dies, and give them up to it only
    // if it tells that it holds them after all.
    if (guard_.await({guard::Kind::held, guard::Kind::refused}, kAnswerBound)) {
      held = guardHeld_;
    } else if (holding_ && !selfHeld_) {
      log_.log(kNoAnswer);
      selfHeld_ = true;
      held = holdItself();
    }
  } else {
    selfHeld_ = true;
    held = holdItself();
  }
  // Read at each lock, for the options can change at any time (setxkbmap),
  // and only once the lock's windows are on their way: neither the grabs
  // nor the maps wait for it.
  QMetaObject::invokeMethod(
      &context_, [this] { warnIfBreakable(); }, Qt::QueuedConnection);
  return held;
}

bool LinuxPresentation::holdItself() {
  // Held only once the server says so: the lock window grabs as it becomes
  // key, and tells the presentation of every try.
  LinuxWindow* window = windows_.grabber();
  return window && window->ensureGrabs();
}

void LinuxPresentation::observeRefusal(std::function<void(InputRefusal)> observer) {
  observers_.push_back(std::move(observer));
}

void LinuxPresentation::windowsShown() {
  // Qt would send the maps only once the event loop comes round.
  X11Display::flush();
}

void LinuxPresentation::observeLockDown(std::function<void()> observer) {
  lockDownObservers_.push_back(std::move(observer));
}

void LinuxPresentation::guardSaid(const guard::Message& message) {
  using guard::Kind;
  if (message.kind == Kind::window) {
    windows_.noteGuardWindow(message.window);
    return;
  }
  if (!holding_) return;
  if (message.kind == Kind::covering) {
    guardCovering_ = true;
    checkLockDown();
    return;
  }
  // A guard that holds a device while the lock window holds the input
  // answered late, or took what the lock window lost: it holds this lock
  // from now on.
  const bool guardHolds =
      message.kind == Kind::held ||
      (message.kind == Kind::refused && message.detail != (guard::refusedKeyboard | guard::refusedPointer));
  if (selfHeld_ && guardHolds) handOver();
  // What a guard tries while the lock window holds the input is not ours.
  if (selfHeld_) return;
  LinuxWindow* window = windows_.grabber();
  switch (message.kind) {
    case Kind::held:
      guardHeld_ = true;
      report({});
      checkLockDown();
      break;
    case Kind::refused:
      guardHeld_ = false;
      report({bool(message.detail & guard::refusedKeyboard), bool(message.detail & guard::refusedPointer)});
      break;
    case Kind::keyPress:
    case Kind::keyRelease:
      if (const auto event =
              keys_.translate(message.kind == Kind::keyPress, message.detail, message.state, message.time);
          event && window)
        window->deliverKey(*event);
      break;
    case Kind::buttonPress:
      if (window && message.detail == kLeftButton) window->pressedAt(QPoint(message.x, message.y));
      break;
    default:
      break;
  }
}

bool LinuxPresentation::keepCovered(std::function<void()> freed) {
  if (!guard_.connected()) return false;
  guard_.send(guard::Kind::failure);
  freed_ = std::move(freed);
  return true;
}

void LinuxPresentation::handOver() {
  selfHeld_ = false;
  windowHolds_ = false;
  // Each may hold one device of the two: what the lock window lets go, the
  // guard takes as it wakes to the lock asked again.
  X11Display::ungrabKeyboard();
  X11Display::ungrabPointer();
  guard_.send(guard::Kind::lock);
}

void LinuxPresentation::guardLost() {
  windows_.forgetGuardWindows();
  named_.clear();
  // Its covers and grabs went with it.
  if (auto freed = std::exchange(freed_, nullptr)) freed();
  if (!holding_ || selfHeld_) return;
  // Held again at once, by the lock window, until the lock ends.
  selfHeld_ = true;
  holdItself();
  windows_.restack();
}

void LinuxPresentation::guardStarted() {
  nameLockWindows();
  // A new guard during a lock the window holds waits for the input, so
  // that a crash of ours still leaves the screen locked.
  if (holding_) guard_.send(guard::Kind::lock);
}

void LinuxPresentation::grabsTried(bool keyboard, bool pointer) {
  // Tries outside a hold (as the window comes up, or while it goes) tell
  // the user nothing.
  if (!current_ || !current_->holding_ || !current_->selfHeld_) return;
  current_->report({!keyboard, !pointer});
  current_->windowHolds_ = keyboard && pointer;
  current_->checkLockDown();
}

void LinuxPresentation::nameLockWindows() {
  std::vector<std::uint32_t> now = windows_.nativeWindows(WindowLevel::shielding);
  for (const std::uint32_t window : now)
    if (!contains(named_, window))
      guard_.send({.kind = guard::Kind::lockWindow, .detail = 1, .window = window});
  for (const std::uint32_t window : named_)
    if (!contains(now, window)) guard_.send({.kind = guard::Kind::lockWindow, .detail = 0, .window = window});
  named_ = std::move(now);
  // A lock window that is shown may complete the lock-down.
  if (holding_ && selfHeld_ && !coverageTimer_.isActive()) coverageTimer_.start(0);
}

void LinuxPresentation::checkLockDown() {
  if (!holding_ || lockDownTold_) return;
  if (!(selfHeld_ ? windowHolds_ : guardHeld_)) return;
  if (!guardCovering_ && !(selfHeld_ && windowsCover())) {
    if (selfHeld_ && !coverageTimer_.isActive()) coverageTimer_.start(kCoverageRetryMs);
    return;
  }
  lockDownTold_ = true;
  coverageTimer_.stop();
  lockDownTimer_.start();
}

bool LinuxPresentation::windowsCover() const {
  xcb_connection_t* c = X11Display::connection();
  if (!c) return false;
  const QRect whole = X11Display::rootGeometry();
  const xcb_rectangle_t root{std::int16_t(whole.x()), std::int16_t(whole.y()), std::uint16_t(whole.width()),
                             std::uint16_t(whole.height())};
  const auto monitors = guard::monitors(c, X11Display::root(), root);
  const auto ours = windows_.nativeWindows(WindowLevel::shielding);
  return guard::bare(c, X11Display::root(), monitors, ours).empty();
}

void LinuxPresentation::report(InputRefusal refusal) {
  if (refusal == reported_) return;
  reported_ = refusal;
  for (const auto& observer : observers_) observer(refusal);
}

void LinuxPresentation::warnIfBreakable() {
  if (grabsBreakable(xkbOptions()))
    log_.log("The keyboard option grab:break_actions is on: the lock can be broken from the keyboard.");
}

}  // namespace sg
