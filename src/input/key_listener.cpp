#include "input/key_listener.h"

#include "app/app_delegate.h"

namespace sg {

void KeyListener::sendEvent(const Event& event) {
  auto& d = delegate_;
  // Losing the focus while locked: click our own window to win it back.
  if (d.getLocked() && event.type == Event::appKitDefined) d.simulateClick();
  if (d.isLockActive() && event.type == 21 && event.subtype == 0x4000) d.simulateClick();
}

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
