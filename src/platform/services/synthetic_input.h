// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"

namespace sg {

class SyntheticInput {
 public:
  virtual ~SyntheticInput() = default;
  // A left click at the point (global coordinates, origin top-left of the
  // main display, y down), then the pointer back where it was.
  virtual void click(Point at) = 0;
};

}  // namespace sg
