#pragma once

#include "platform/geometry.h"

namespace sg {

class AppDelegate;

// Where the lock screen's elements stand for the display they cover.
class Layout {
 public:
  explicit Layout(AppDelegate& delegate) : delegate_(delegate) {}

  void positionLock();
  Size lockScreenSize() const;
  // The lock window fills the current mode of the first display.
  void sizeLockWindow();
  void updateIconPositions(bool force);
  void updateDoNotDisturb(bool force);
  void updateShutDown(bool force);
  bool didResolutionChange() const;
  // Shift of the battery within the icon row for the icons shown.
  double batteryShift() const;
  void applicationDidChangeScreenParameters();

 private:
  AppDelegate& delegate_;
};

}  // namespace sg
