// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include <QImage>
#include <QRect>
#include <optional>

namespace sg {

// Reading pixels back from the X server: a pixmap's, or the root window's
// for what the screen shows.

xcb_get_image_cookie_t requestImage(xcb_connection_t* c, xcb_drawable_t drawable, const QRect& area);

// Depths 24 and 32 in 32-bit pixels of a true-colour layout (0xRRGGBB).
bool readableDepth(const xcb_setup_t* setup, uint8_t depth);

// The area of a drawable of that depth as an opaque image, read in strips
// of a bounded size; none when the drawable has gone or its depth cannot be
// read.
std::optional<QImage> readPixels(xcb_drawable_t drawable, uint8_t depth, const QRect& area);
// What the screen shows in an area of the root window.
std::optional<QImage> readScreen(const QRect& area);

}  // namespace sg
