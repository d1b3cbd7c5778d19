// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What of the monitors a set of windows leaves bare, from the X server's own
// geometry: xcb only, shared by stillgate-guard and stillgate.
#include <xcb/xcb.h>

#include <vector>

namespace sg::guard {

using Rectangles = std::vector<xcb_rectangle_t>;

// What is left of `area` once every rectangle of `cut` is taken out of it.
Rectangles subtract(Rectangles area, const Rectangles& cut);

// The monitors as RandR has them; without RandR or without any monitor on,
// `whole` (the root): nothing that may come is left out.
Rectangles monitors(xcb_connection_t* c, xcb_window_t root, xcb_rectangle_t whole);

// The parts of `monitors` that none of `windows` shows. A window shows its
// shape's rectangles where it is viewable and a child of the root; the
// stacking is not judged here.
Rectangles bare(xcb_connection_t* c, xcb_window_t root, const Rectangles& monitors,
                const std::vector<xcb_window_t>& windows);

}  // namespace sg::guard
