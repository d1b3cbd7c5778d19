#pragma once

namespace sg {

class AppDelegate;

// Feedback for a key press: the lock image swings about its centre, and
// the lock window nudges towards where the unlock transition goes.
class Wiggles {
 public:
  explicit Wiggles(AppDelegate& delegate) : delegate_(delegate) {}

  // For keys of the left hand; the first swing tips the top to the left.
  void rotateLock(double t) { swing(t, -0.1); }
  void rotateLockRightKey(double t) { swing(t, 0.1); }
  void screenWiggle();

 private:
  void swing(double t, double phase);

  AppDelegate& delegate_;
};

}  // namespace sg
