// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/window_controller.h"

#include "input/unlock_matcher.h"
#include "preferences/hot_key.h"
#include "status/caps_lock_notice.h"

namespace sg {

void WindowController::keyDown(const Event& event) {
  // While the lock window holds the keyboard the shortcut arrives here; it
  // asks for a lock, which is ignored, and is no key of the sequence.
  if (hotKey_.matches(event)) {
    hotKey_.hotKeyHandler();
    return;
  }
  if (!state_.unlocking) {
    switch (event.keyCode) {
      case keycode::upArrow:
      case keycode::downArrow:
      case keycode::leftArrow:
      case keycode::rightArrow:
      case keycode::a:
      case keycode::b:
        matcher_.konami(event.keyCode);
        break;
      default:
        break;
    }
    matcher_.keyPressed(event.characters);
  }
  if (event.modifierFlags & modifier::capsLock)
    capsLock_.capslockOn();
  else
    capsLock_.capslockOff();
}

void WindowController::flagsChanged(const Event& event) {
  if (event.keyCode != keycode::capsLock) return;
  if (event.modifierFlags & modifier::capsLock)
    capsLock_.capslockOn();
  else
    capsLock_.capslockOff();
}

}  // namespace sg
