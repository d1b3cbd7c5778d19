#include "input/key_listener.h"

#include "app/app_delegate.h"

namespace sg {

void KeyListener::sendEvent(const Event& event) {
  auto& d = delegate_;
  // Losing the focus while locked: click our own window to win it back.
  if (d.getLocked() && event.type == Event::appKitDefined) d.simulateClick();
  if (d.isLockActive() && event.type == 21 && event.subtype == 0x4000) d.simulateClick();
  // Here rather than in the matcher: keys typed into the masked field must
  // bring a darkened display back too.
  if (d.isLockActive() && event.type == Event::keyDown) d.wakeDisplay();
}

}  // namespace sg
