#pragma once

namespace sg {

class AppDelegate;
class LockController;

// How the lock window arrives and leaves, by the chosen transition.
class Transitions {
 public:
  Transitions(AppDelegate& delegate, LockController& lock) : delegate_(delegate), lock_(lock) {}

  // Brings the lock window in and makes it key.
  void playLockTransition();
  // Slides the lock window off and orders the windows out at 0.19 s;
  // transition 0 needs no motion and is not played here.
  void playUnlockTransition();

 private:
  AppDelegate& delegate_;
  LockController& lock_;
};

}  // namespace sg
