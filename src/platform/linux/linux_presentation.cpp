#include "platform/linux/linux_presentation.h"

#include "platform/linux/linux_window.h"
#include "platform/linux/linux_window_registry.h"

namespace sg {

LinuxPresentation::LinuxPresentation(LinuxWindowRegistry& windows) : windows_(windows) {}

bool LinuxPresentation::setPresentationOptions(unsigned options) {
  if (options == 0) return true;
  LinuxWindow* window = windows_.grabber();
  if (!window) return true;
  return window->ensureGrabs();
}

}  // namespace sg
