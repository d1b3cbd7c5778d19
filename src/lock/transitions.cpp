// SPDX-License-Identifier: GPL-3.0-or-later
#include "lock/transitions.h"

#include "lock/lock_controller.h"

namespace sg {

namespace {
constexpr double kLockDuration = 0.4;
constexpr double kUnlockDuration = 0.2;
// Just before the slide ends, while the window is still off to the side.
constexpr double kCloseDelay = 0.19;
}  // namespace

void Transitions::playLockTransition() {
  auto& window = *elements_.window;
  const Size screen = firstScreen(screens_).size;
  const int kind = settings_.startAnimation;

  // A value the preferences never store fades in too, rather than leaving
  // the lock window parked above the screen.
  if (kind < 1 || kind > 4) {
    window.setAlphaValue(0);
    lock_.afterDelay(0, [this] { lock_.makeWindowKey(); });
    window.fadeIn({0, 1, kLockDuration});
    return;
  }

  window.setAlphaValue(0);
  window.setFrameOrigin({0, screen.height});
  lock_.makeWindowKey();
  window.setAlphaValue(1);
  const Point start = kind == 1   ? Point{0, -screen.height}
                      : kind == 2 ? Point{0, screen.height}
                      : kind == 3 ? Point{-screen.width, 0}
                                  : Point{screen.width, 0};
  window.animateOrigin({{start, {0, 0}}, kLockDuration});
  window.setFrameOrigin({0, 0});
}

void Transitions::playUnlockTransition() {
  auto& window = *elements_.window;
  const Size size = window.frame().size;
  const int kind = settings_.closeAnimation;
  const Point end = kind == 1   ? Point{0, size.height}
                    : kind == 2 ? Point{0, -size.height}
                    : kind == 3 ? Point{size.width, 0}
                                : Point{-size.width, 0};
  window.animateOrigin({{{0, 0}, end}, kUnlockDuration});
  window.setFrameOrigin(window.frame().origin);
  lock_.afterDelay(kCloseDelay, [this] { lock_.actuallyCloseWindow(); });
}

}  // namespace sg
