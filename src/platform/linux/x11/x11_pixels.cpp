// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/x11_pixels.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

#include "platform/linux/x11/x11_display.h"

namespace sg {

namespace {

// Strips of about a mebibyte, a few asked for ahead of the answers.
constexpr int kStripBytes = 1 << 20;
constexpr std::size_t kStripsAhead = 4;

// Rows of 32-bit pixels into the image, opaque: the spare byte of depth 24
// and the alpha of a wallpaper's depth 32 mean nothing here.
bool copyRows(const xcb_get_image_reply_t* reply, QImage& image, int firstRow, int rows, bool swap) {
  const int length = xcb_get_image_data_length(reply);
  if (rows <= 0 || length <= 0 || length % rows != 0) return false;
  const int stride = length / rows;
  if (stride < image.width() * 4) return false;
  const uint8_t* data = xcb_get_image_data(reply);
  for (int row = 0; row < rows; ++row) {
    auto* line = reinterpret_cast<uint32_t*>(image.scanLine(firstRow + row));
    const uint8_t* source = data + std::ptrdiff_t(row) * stride;
    for (int x = 0; x < image.width(); ++x) {
      uint32_t pixel = 0;
      std::memcpy(&pixel, source + std::ptrdiff_t(x) * 4, sizeof pixel);
      line[x] = (swap ? __builtin_bswap32(pixel) : pixel) | 0xff000000U;
    }
  }
  return true;
}

}  // namespace

xcb_get_image_cookie_t requestImage(xcb_connection_t* c, xcb_drawable_t drawable, const QRect& area) {
  return xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, int16_t(area.x()), int16_t(area.y()),
                       uint16_t(area.width()), uint16_t(area.height()), ~0U);
}

bool readableDepth(const xcb_setup_t* setup, uint8_t depth) {
  if (depth != 24 && depth != 32) return false;
  bool wholeWords = false;
  for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem; xcb_format_next(&format))
    if (format.data->depth == depth) wholeWords = format.data->bits_per_pixel == 32;
  if (!wholeWords) return false;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
  for (auto allowed = xcb_screen_allowed_depths_iterator(screen); allowed.rem; xcb_depth_next(&allowed)) {
    if (allowed.data->depth != depth) continue;
    for (auto visual = xcb_depth_visuals_iterator(allowed.data); visual.rem; xcb_visualtype_next(&visual))
      return visual.data->red_mask == 0xff0000 && visual.data->green_mask == 0xff00 &&
             visual.data->blue_mask == 0xff;
  }
  return true;
}

std::optional<QImage> readPixels(xcb_drawable_t drawable, uint8_t depth, const QRect& area) {
  xcb_connection_t* c = X11Display::connection();
  if (!c || area.isEmpty() || !readableDepth(xcb_get_setup(c), depth)) return std::nullopt;
  QImage image(area.size(), QImage::Format_RGB32);
  if (image.isNull()) return std::nullopt;
  const bool swap = (xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST) !=
                    (std::endian::native == std::endian::big);

  struct Strip {
    int row;
    int rows;
    xcb_get_image_cookie_t cookie;
  };
  const int stripRows = std::max(1, kStripBytes / (area.width() * 4));
  std::deque<Strip> pending;
  int next = 0;
  auto request = [&] {
    const int rows = std::min(stripRows, area.height() - next);
    pending.push_back(
        {next, rows, requestImage(c, drawable, QRect(area.x(), area.y() + next, area.width(), rows))});
    next += rows;
  };
  while (next < area.height() && pending.size() < kStripsAhead) request();
  bool failed = false;
  while (!pending.empty()) {
    const Strip strip = pending.front();
    pending.pop_front();
    // Every answer is read, also after a failed one: its error then never
    // reaches Qt's event queue.
    xcb_generic_error_t* error = nullptr;
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(c, strip.cookie, &error), &std::free);
    std::free(error);
    failed = failed || !reply || !copyRows(reply.get(), image, strip.row, strip.rows, swap);
    if (!failed && next < area.height()) request();
  }
  if (failed) return std::nullopt;
  return image;
}

std::optional<QImage> readScreen(const QRect& area) {
  xcb_connection_t* c = X11Display::connection();
  if (!c) return std::nullopt;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  return readPixels(X11Display::root(), screen->root_depth, area);
}

}  // namespace sg
