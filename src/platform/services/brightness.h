#pragma once

namespace sg {

// Brightness of the main display, 0 to 1. Without a controllable display
// reading gives 0 and writing does nothing.
class Brightness {
 public:
  virtual ~Brightness() = default;
  virtual float brightness() const = 0;
  virtual void setBrightness(float value) = 0;
};

}  // namespace sg
