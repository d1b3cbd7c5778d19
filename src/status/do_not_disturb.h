#pragma once

namespace sg {

class AppDelegate;

// The do-not-disturb button of the lock screen.
class DoNotDisturb {
 public:
  explicit DoNotDisturb(AppDelegate& delegate) : delegate_(delegate) {}
  void updateDoNotDisturbImage();

 private:
  AppDelegate& delegate_;
};

}  // namespace sg
