#pragma once

namespace sg {

// The lock-down of the desktop while the lock screen is up: keyboard and
// pointer held for the lock window, so that no other program gets input.
class Presentation {
 public:
  virtual ~Presentation() = default;
  // Holds the input, or lets it go; false when it cannot be held.
  virtual bool holdInput(bool hold) = 0;
};

}  // namespace sg
