#pragma once

namespace sg {

class AppDelegate;

// Sleep and wake: lock as the machine goes to sleep when the user asked
// for it, and win the focus back for the lock window on waking.
class SleepObserver {
 public:
  explicit SleepObserver(AppDelegate& delegate) : delegate_(delegate) {}
  void sleep();
  void wakeClick();

 private:
  AppDelegate& delegate_;
};

}  // namespace sg
