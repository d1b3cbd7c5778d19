#pragma once

#include "app/lock_screen_elements.h"
#include "app/settings.h"

namespace sg {

// White items for dark backgrounds, black ones for light, each with its
// shadow, or none in the flat look.
class TextColoring {
 public:
  TextColoring(const Settings& settings, LockScreenElements& elements)
      : settings_(settings), elements_(elements) {}

  void setShadows();

 private:
  const Settings& settings_;
  LockScreenElements& elements_;
};

}  // namespace sg
