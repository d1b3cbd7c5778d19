#include "platform/linux/linux_presentation.h"

#include <QPoint>
#include <chrono>
#include <utility>

#include "platform/linux/forwarded_keys.h"
#include "platform/linux/guard_link.h"
#include "platform/linux/linux_window.h"
#include "platform/linux/linux_window_registry.h"
#include "platform/linux/x11_display.h"
#include "platform/linux/xkb_options.h"

namespace sg {

namespace {
constexpr std::uint8_t kLeftButton = 1;
// A guard that does not answer holds the unlock's drawing back no longer.
constexpr std::chrono::milliseconds kReleaseBound{20};
}  // namespace

LinuxPresentation* LinuxPresentation::current_ = nullptr;

LinuxPresentation::LinuxPresentation(LinuxWindowRegistry& windows, GuardLink& guard, ForwardedKeys& keys,
                                     Log& log)
    : windows_(windows), guard_(guard), keys_(keys), log_(log) {
  current_ = this;
  guard_.observeMessages([this](const guard::Message& message) { guardSaid(message); });
  guard_.observeLoss([this] { guardLost(); });
  guard_.observeStart([this] { guardStarted(); });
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
    guard_.send(guard::Kind::unlock);
    // The unlock's drawing keeps the server busy: the keyboard is free first.
    if (guardHeld) guard_.await(guard::Kind::released, kReleaseBound);
    if (reported_.any()) report({});
    // A lock window that holds the grabs itself lets go as it goes.
    return true;
  }
  if (holding_) {
    guard_.send(guard::Kind::covered);
    return windowsGrab() ? holdItself() : !reported_.any();
  }
  holding_ = true;
  keys_.reset();
  bool held = true;
  if (guard_.connected()) {
    // A popup of ours would keep the guard from its grabs.
    closePopups();
    X11Display::flush();
    guard_.send(guard::Kind::lock);
  } else {
    selfHeld_ = true;
    held = holdItself();
  }
  // Read at each lock, for the options can change at any time (setxkbmap),
  // and only after the grabs, which must not wait for it. Its round trip
  // also lets the guard's grabs reach the server ahead of the lock windows'
  // maps, which keep the server busy for a while: read later, the keyboard
  // was held about a millisecond later.
  warnIfBreakable();
  return held;
}

bool LinuxPresentation::holdItself() {
  LinuxWindow* window = windows_.grabber();
  return !window || window->ensureGrabs();
}

void LinuxPresentation::observeRefusal(std::function<void(InputRefusal)> observer) {
  observers_.push_back(std::move(observer));
}

void LinuxPresentation::guardSaid(const guard::Message& message) {
  using guard::Kind;
  if (message.kind == Kind::window) {
    windows_.noteGuardWindow(message.window);
    return;
  }
  // What a guard holds while the lock window holds the input is not ours.
  if (!holding_ || selfHeld_) return;
  LinuxWindow* window = windows_.grabber();
  switch (message.kind) {
    case Kind::held:
      report({});
      break;
    case Kind::refused:
      report({bool(message.detail & guard::refusedKeyboard), bool(message.detail & guard::refusedPointer)});
      break;
    case Kind::keyPress:
    case Kind::keyRelease:
      if (const auto event = keys_.translate(message.kind == Kind::keyPress, message.detail, message.state);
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

void LinuxPresentation::guardLost() {
  windows_.forgetGuardWindows();
  // Its covers and grabs went with it.
  if (auto freed = std::exchange(freed_, nullptr)) freed();
  if (!holding_ || selfHeld_) return;
  // Held again at once, by the lock window, until the lock ends.
  selfHeld_ = true;
  holdItself();
  windows_.restack();
}

void LinuxPresentation::guardStarted() {
  // A new guard during a lock the window holds waits for the input, so
  // that a crash of ours still leaves the screen locked.
  if (holding_) guard_.send(guard::Kind::lock);
}

void LinuxPresentation::grabsTried(bool keyboard, bool pointer) {
  // Tries outside a hold (as the window comes up, or while it goes) tell
  // the user nothing.
  if (current_ && current_->holding_ && current_->selfHeld_) current_->report({!keyboard, !pointer});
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
