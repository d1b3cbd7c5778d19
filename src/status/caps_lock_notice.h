#pragma once

namespace sg {

class AppDelegate;

// The notice at the bottom-right corner while caps lock is on.
class CapsLockNotice {
 public:
  explicit CapsLockNotice(AppDelegate& delegate) : delegate_(delegate) {}
  void capslockOn();
  void capslockOff();

 private:
  AppDelegate& delegate_;
};

}  // namespace sg
