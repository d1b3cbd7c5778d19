#pragma once

#include "platform/event.h"

namespace sg {

class AppDelegate;

// Takes the lock window's keys that no control took.
class WindowController : public KeyHandler {
 public:
  explicit WindowController(AppDelegate& delegate) : delegate_(delegate) {}
  void keyDown(const Event& event) override;
  void flagsChanged(const Event& event) override;

 private:
  AppDelegate& delegate_;
};

}  // namespace sg
