// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace sg {

// What another program keeps from a hold of ours.
struct InputRefusal {
  bool keyboard = false;
  bool pointer = false;
  bool any() const { return keyboard || pointer; }
  bool operator==(const InputRefusal&) const = default;
};

// The lock-down of the desktop while the lock screen is up: keyboard and
// pointer held for the lock window, so that no other program gets input.
class Presentation {
 public:
  virtual ~Presentation() = default;
  // Holds the input, or lets it go; false when it cannot be held.
  virtual bool holdInput(bool hold) = 0;
  // Hears, as it changes, what another program keeps from the hold while
  // it lasts (the hold keeps being tried meanwhile); letting the hold go
  // reports nothing refused.
  virtual void observeRefusal(std::function<void(InputRefusal)> observer) = 0;
  // After a crash of ours, when no lock screen can come back: the screen
  // stays as the guard keeps it, covered and held, with a line on its
  // covers that says why and the way out. `freed` is told if the screen
  // comes free all the same (the guard was ended from a text console).
  // False when no guard keeps the screen.
  virtual bool keepCovered(std::function<void()> freed) = 0;
  // Hears, once for each hold, that every screen is covered and the input
  // held, as the display server has them: as soon as both are so, on a
  // later pass of the run loop than the hold, and never after the hold is
  // let go.
  virtual void observeLockDown(std::function<void()> observer) = 0;
  // Every window that covers a screen was shown: what the platform queued
  // for them goes to the display server now, ahead of the lock's later
  // work.
  virtual void windowsShown() {}
};

}  // namespace sg
