// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"

namespace sg {

// The size at which a picture is drawn, centred, on a screen: it fills the
// screen when little of it would be cut, else it is shown whole on linen.
struct FitOrFill {
  Size size;
  // Whether bands of the screen stay uncovered, where linen shows.
  bool linenBehind = false;
};

// Screen and picture sizes are whole numbers; the size drawn need not be.
FitOrFill fitOrFill(int w, int h, int iw, int ih);

}  // namespace sg
