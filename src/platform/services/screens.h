// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <vector>

#include "platform/geometry.h"

namespace sg {

// The displays, in the platform's order; the first is the main screen.
class Screens {
 public:
  virtual ~Screens() = default;
  virtual std::vector<Rect> screens() const = 0;
  // Width and height of the current mode of the first active display.
  virtual Size displayModeSize() const = 0;
  virtual void observeChanges(std::function<void()> observer) = 0;
};

// The main screen, or an empty frame while there is no screen at all.
inline Rect firstScreen(const Screens& screens) {
  const auto all = screens.screens();
  return all.empty() ? Rect{} : all.front();
}

}  // namespace sg
