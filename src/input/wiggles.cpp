// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/wiggles.h"

#include <cmath>

#include "lock/circuit_window.h"

namespace sg {

namespace {
constexpr double kSwingDuration = 0.1;
constexpr double kSwingGap = 0.1;
constexpr double kNudgeDuration = 0.2;
}  // namespace

void Wiggles::swing(double t, double phase) {
  // The amplitude fades from 20 at t = 0 to about 11 at 0.2 and 6 at 0.4. Each step of 0.2 moves
  // the cosine by half a turn, so the swings alternate sides. At t = 0, phase -0.1 gives 40
  // sideways and phase 0.1 gives -40.
  const double amplitude = 20 * std::pow(2.71828182846, -3 * t);
  const double sideways = 2 * amplitude * std::cos(((t + 0.1) + phase) * 15.707963267948966);
  auto& lockImage = *elements_.lockImage;
  const double height = lockImage.frame().size.height;
  // No angle turns the top edge that far.
  if (height <= 0 || std::fabs(sideways) > height) return;
  const float angle = static_cast<float>(std::asin(sideways / height));
  lockImage.animateRotation({0, angle, kSwingDuration, true});

  const double next = t + 0.2;
  // A run has three swings, at t = 0, 0.2 and 0.4; 0.6 is past the limit.
  if (next < 0.5) runLoop_.performAfterDelay(kSwingGap, [this, next, phase] { swing(next, phase); });
}

void Wiggles::screenWiggle() {
  const int kind = settings_.closeAnimation;
  if (kind == 0 || !circuit_.isShowing()) return;
  auto& window = *elements_.window;
  const double s = settings_.wiggleStrength;
  // Another nonzero kind gets no nudge, but the window is still put at the origin below.
  if (kind >= 1 && kind <= 4) {
    const Point out = kind == 1   ? Point{0, s}
                      : kind == 2 ? Point{0, -s}
                      : kind == 3 ? Point{s, 0}
                                  : Point{-s, 0};
    window.animateOrigin({{{0, 0}, out, {0, 0}}, kNudgeDuration});
  }
  window.setFrameOrigin({0, 0});
}

}  // namespace sg
