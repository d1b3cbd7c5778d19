#pragma once

namespace sg {

class AppDelegate;

// The main display while locked: turned off after the timeout, and the
// synthetic click that keeps the lock window in front.
class DisplayPower {
 public:
  explicit DisplayPower(AppDelegate& delegate) : delegate_(delegate) {}

  void getPreviousBrightness();
  // Turns the display off after the timeout.
  void armDisplayOffTimer();
  void turnOffDisplay();
  // After the timeout darkened the display, the next key brings it back
  // and starts the timeout again.
  void wakeDisplay();
  // Gives back the brightness of before the lock if the timeout took it.
  void restoreDisplay();
  void simulateClick();

 private:
  AppDelegate& delegate_;
  float previousBrightness_ = 0;
  bool displayTurnedOff_ = false;
};

}  // namespace sg
