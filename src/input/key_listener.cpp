#include "input/key_listener.h"

#include "display/display_power.h"

namespace sg {

void KeyListener::sendEvent(const Event& event) {
  // Losing the focus while locked: click our own window to win it back.
  if (state_.locked && event.type == Event::appKitDefined) display_.simulateClick();
  // Here rather than in the matcher: keys typed into the masked field must
  // bring a darkened display back too.
  if (state_.lockActive && event.type == Event::keyDown) display_.wakeDisplay();
}

}  // namespace sg
