// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace sg {

// Tells assistive technology of the buttons of our painted windows (the
// lock screen's moon and shut-down buttons, by their names and roles),
// which their widgets alone, painting the whole scene, would not. Once, at
// start-up.
void installSceneAccessibility();

}  // namespace sg
