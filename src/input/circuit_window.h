#pragma once

#include "platform/window.h"

namespace sg {

class AppDelegate;

// A window under the lock window, over everything else, so that what the
// lock window uncovers as it wiggles is a picture and not the desktop.
class CircuitWindow {
 public:
  explicit CircuitWindow(AppDelegate& delegate) : delegate_(delegate) {}

  void showCircuitWindow();
  void orderOut();
  // The lock is over: back to the normal level, and dropped.
  void release();
  const WindowPtr& circuit() const { return circuit_; }

 private:
  AppDelegate& delegate_;
  WindowPtr circuit_;
  // Kept between showings, so a lock does not pay for making it again.
  WindowPtr spare_;
};

}  // namespace sg
