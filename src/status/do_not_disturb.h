#pragma once

namespace sg {

class AppDelegate;

// The do-not-disturb button of the lock screen.
class DoNotDisturb {
 public:
  explicit DoNotDisturb(AppDelegate& delegate) : delegate_(delegate) {}
  void updateDoNotDisturbImage();
  // Shows the typed-password field, or hides it and gives the keys back to
  // the unlock sequence.
  void toggleDoNotDisturb();

 private:
  AppDelegate& delegate_;
};

}  // namespace sg
