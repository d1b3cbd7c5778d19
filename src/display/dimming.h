#pragma once

namespace sg {

class AppDelegate;

// Dims the main display at each lock: saves its brightness, runs the two
// dimming scripts one after the other, then sets the lock brightness.
class Dimming {
 public:
  explicit Dimming(AppDelegate& delegate) : delegate_(delegate) {}
  void dimApplescript();

 private:
  AppDelegate& delegate_;
};

}  // namespace sg
