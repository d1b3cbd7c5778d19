// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/typed_password.h"

#include <cstdlib>

#include "lock/circuit_window.h"
#include "lock/lock_controller.h"

namespace sg {

void TypedPassword::passwordEntered(TextField& field) {
  if (field.isHidden() || !state_.locked) return;
  if (field.stringValue() == sequence_.joined()) {
    sequence_.clearMatches();
    field.setStringValue("");
    lock_.secretGiven();
  } else if (!field.stringValue().empty()) {
    shakeWindow();
  }
}

void TypedPassword::shakeWindow() {
  if (!circuit_.isShowing()) return;
  auto& window = *elements_.window;
  const Rect f = window.frame();
  std::vector<Point> path{f.origin};
  // The unseeded C generator: the same run of jitters after every start.
  const auto sign = [] { return (std::rand() % 2 != 0) ? 1.0 : -1.0; };
  for (int i = 0; i < 4; ++i) {
    const double s1 = sign();
    const double s2 = sign();
    path.push_back({-0.002 * f.size.width, s1 * 0.002 * f.size.height});
    path.push_back({0.002 * f.size.width, s2 * 0.002 * f.size.height});
  }
  path.push_back(f.origin);
  window.animateOrigin({path, 0.2});
  window.setFrameOrigin({0, 0});
}

}  // namespace sg
