#pragma once

namespace sg {

class AppDelegate;

// How the lock window arrives and leaves, by the chosen transition.
class Transitions {
 public:
  explicit Transitions(AppDelegate& delegate) : delegate_(delegate) {}

  // Brings the lock window in and makes it key.
  void playLockTransition();
  // Slides the lock window off and orders the windows out at 0.19 s;
  // transition 0 needs no motion and is not played here.
  void playUnlockTransition();

 private:
  AppDelegate& delegate_;
};

}  // namespace sg
