#include "platform/linux/linux_presentation.h"

#include "platform/linux/linux_window.h"
#include "platform/linux/linux_window_registry.h"

namespace sg {

LinuxPresentation::LinuxPresentation(LinuxWindowRegistry& windows) : windows_(windows) {}

bool LinuxPresentation::holdInput(bool hold) {
  // Letting go follows the lock window, which gives up its grabs as it goes.
  if (!hold) return true;
  LinuxWindow* window = windows_.grabber();
  if (!window) return true;
  return window->ensureGrabs();
}

}  // namespace sg
