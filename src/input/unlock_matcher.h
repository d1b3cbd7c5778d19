#pragma once

#include <string>

namespace sg {

class AppDelegate;

// Matches key presses on the lock screen against the unlock sequence, with
// the two wiggles as feedback, and counts the hidden arrow-key run.
class UnlockMatcher {
 public:
  explicit UnlockMatcher(AppDelegate& delegate) : delegate_(delegate) {}

  void keyPressed(const std::u16string& characters);
  static bool isLeftKey(signed char key);
  void konami(int keyCode);
  void setLastTime();

 private:
  void matchInOrder(const std::string& key);
  void matchInAnyOrder(const std::string& key);
  void completeOrNudge();

  AppDelegate& delegate_;
  // Seconds on the run loop's clock; 0 means none yet.
  double lastTime_ = 0;
  double lastLockWiggleTime_ = 0;
  double lastScreenWiggleTime_ = 0;
  int konamiProgress_ = 0;
};

}  // namespace sg
