#include "platform/linux/linux_presentation.h"

#include "platform/linux/linux_window.h"
#include "platform/linux/linux_window_registry.h"
#include "platform/linux/xkb_options.h"

namespace sg {

LinuxPresentation* LinuxPresentation::current_ = nullptr;

LinuxPresentation::LinuxPresentation(LinuxWindowRegistry& windows, Log& log) : windows_(windows), log_(log) {
  current_ = this;
  warnIfBreakable();
}

LinuxPresentation::~LinuxPresentation() {
  if (current_ == this) current_ = nullptr;
}

bool LinuxPresentation::holdInput(bool hold) {
  if (!hold) {
    holding_ = false;
    if (reported_.any()) report({});
    // Letting go follows the lock window, which gives up its grabs as it goes.
    return true;
  }
  const bool started = !holding_;
  holding_ = true;
  LinuxWindow* window = windows_.grabber();
  const bool held = !window || window->ensureGrabs();
  // Read at each lock, for the options can change at any time (setxkbmap),
  // and only after the grabs, which must not wait for it.
  if (started) warnIfBreakable();
  return held;
}

void LinuxPresentation::observeRefusal(std::function<void(InputRefusal)> observer) {
  observers_.push_back(std::move(observer));
}

void LinuxPresentation::grabsTried(bool keyboard, bool pointer) {
  // Tries outside a hold (as the window comes up, or while it goes) tell
  // the user nothing.
  if (current_ && current_->holding_) current_->report({!keyboard, !pointer});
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
