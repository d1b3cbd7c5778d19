// SPDX-License-Identifier: GPL-3.0-or-later
#include "appearance/fit_or_fill.h"

namespace sg {

namespace {
// More than this many points cut off would lose too much of the picture.
constexpr double kMaxExcess = 500;
}  // namespace

FitOrFill fitOrFill(int w, int h, int iw, int ih) {
  if (iw <= 0 || ih <= 0) return {{}, true};
  const double W = w;
  const double H = h;
  const double IW = iw;
  const double IH = ih;
  if (w < h && iw >= ih) return {{W, IH * W / IW}, true};
  if (w >= h && ih >= iw) return {{IW * H / IH, H}, true};
  const double sh = H / IH;
  const double sw = W / IW;
  if (sh > sw) {
    if (IW * sh - W > kMaxExcess) return {{W, IH * sw}, true};
    return {{IW * sh, H}, false};
  }
  if (IH * sw - H > kMaxExcess) return {{IW * sh, H}, true};
  return {{W, IH * sw}, false};
}

}  // namespace sg
