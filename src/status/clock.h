#pragma once

namespace sg {

class AppDelegate;

// The once-a-second refresh of the lock screen's time and battery.
class Clock {
 public:
  explicit Clock(AppDelegate& delegate) : delegate_(delegate) {}
  void updateTime();

 private:
  AppDelegate& delegate_;
};

}  // namespace sg
