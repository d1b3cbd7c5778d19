#pragma once

namespace sg {

class AppDelegate;

// The main display while locked: turned off after the timeout, and the
// synthetic click that keeps the lock window in front.
class DisplayPower {
 public:
  explicit DisplayPower(AppDelegate& delegate) : delegate_(delegate) {}

  void getPreviousBrightness();
  void turnOffDisplay();
  void simulateClick();

 private:
  AppDelegate& delegate_;
  float previousBrightness_ = 0;
  bool displayTurnedOff_ = false;
};

}  // namespace sg
