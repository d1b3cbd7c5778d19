#pragma once

#include "platform/event.h"

namespace sg {

class AppDelegate;

// Sees every event before it is dispatched, for the few that matter while
// the lock screen is up.
class KeyListener {
 public:
  explicit KeyListener(AppDelegate& delegate) : delegate_(delegate) {}
  void sendEvent(const Event& event);

 private:
  AppDelegate& delegate_;
};

}  // namespace sg
