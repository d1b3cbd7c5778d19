#include "input/window_controller.h"

#include "app/app_delegate.h"

namespace sg {

void WindowController::keyDown(const Event& event) {
  auto& d = delegate_;
  // While the lock window holds the keyboard the shortcut arrives here; it
  // asks for a lock, which is ignored, and is no key of the sequence.
  if (d.isHotKey(event)) {
    d.hotKeyHandler();
    return;
  }
  if (!d.getUnlocking()) {
    switch (event.keyCode) {
      case keycode::upArrow:
      case keycode::downArrow:
      case keycode::leftArrow:
      case keycode::rightArrow:
      case keycode::a:
      case keycode::b:
        d.konami(event.keyCode);
        break;
      default:
        break;
    }
    d.keyPressed(event.characters);
  }
  if (event.modifierFlags & modifier::capsLock)
    d.capslockOn();
  else
    d.capslockOff();
}

void WindowController::flagsChanged(const Event& event) {
  if (event.keyCode != keycode::capsLock) return;
  if (event.modifierFlags & modifier::capsLock)
    delegate_.capslockOn();
  else
    delegate_.capslockOff();
}

}  // namespace sg
