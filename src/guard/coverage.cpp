// SPDX-License-Identifier: GPL-3.0-or-later
#include "guard/coverage.h"

#include <xcb/randr.h>
#include <xcb/shape.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "guard/owned_reply.h"

namespace sg::guard {

namespace {

struct Box {
  int left, top, right, bottom;
};

Box box(const xcb_rectangle_t& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

xcb_rectangle_t rectangle(const Box& b) {
  return {std::int16_t(b.left), std::int16_t(b.top), std::uint16_t(b.right - b.left),
          std::uint16_t(b.bottom - b.top)};
}

// `piece` without `hole`: up to four bands, above, below, left and right.
void cutOut(const Box& piece, const Box& hole, Rectangles& left) {
  const Box overlap{std::max(piece.left, hole.left), std::max(piece.top, hole.top),
                    std::min(piece.right, hole.right), std::min(piece.bottom, hole.bottom)};
  if (overlap.left >= overlap.right || overlap.top >= overlap.bottom) {
    left.push_back(rectangle(piece));
    return;
  }
  const Box bands[] = {
      {piece.left, piece.top, piece.right, overlap.top},
      {piece.left, overlap.bottom, piece.right, piece.bottom},
      {piece.left, overlap.top, overlap.left, overlap.bottom},
      {overlap.right, overlap.top, piece.right, overlap.bottom},
  };
  for (const Box& band : bands)
    if (band.left < band.right && band.top < band.bottom) left.push_back(rectangle(band));
}

bool present(xcb_connection_t* c, xcb_extension_t* extension) {
  const xcb_query_extension_reply_t* data = xcb_get_extension_data(c, extension);
  return data && data->present;
}

}  // namespace

Rectangles subtract(Rectangles area, const Rectangles& cut) {
  for (const xcb_rectangle_t& hole : cut) {
    Rectangles left;
    for (const xcb_rectangle_t& piece : area) cutOut(box(piece), box(hole), left);
    area = std::move(left);
  }
  return area;
}

Rectangles monitors(xcb_connection_t* c, xcb_window_t root, xcb_rectangle_t whole) {
  Rectangles found;
  if (present(c, &xcb_randr_id)) {
    Owned<xcb_randr_get_monitors_reply_t> reply{
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr)};
    if (reply)
      for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
           xcb_randr_monitor_info_next(&it))
        if (it.data->width > 0 && it.data->height > 0)
          found.push_back({it.data->x, it.data->y, it.data->width, it.data->height});
  }
  if (found.empty()) found.push_back(whole);
  return found;
}

Rectangles bare(xcb_connection_t* c, xcb_window_t root, const Rectangles& monitors,
                const std::vector<xcb_window_t>& windows) {
  struct Asked {
    xcb_get_window_attributes_cookie_t attributes;
    xcb_query_tree_cookie_t tree;
    xcb_translate_coordinates_cookie_t origin;
    xcb_shape_get_rectangles_cookie_t shape;
  };
  const bool shapes = present(c, &xcb_shape_id);
  // Every question goes out before the first answer is read: one round trip.
  std::vector<Asked> asked;
  asked.reserve(windows.size());
  for (const xcb_window_t window : windows)
    asked.push_back({xcb_get_window_attributes(c, window), xcb_query_tree(c, window),
                     xcb_translate_coordinates(c, window, root, 0, 0),
                     shapes ? xcb_shape_get_rectangles(c, window, XCB_SHAPE_SK_BOUNDING)
                            : xcb_shape_get_rectangles_cookie_t{}});
  std::vector<xcb_get_geometry_cookie_t> geometries;
  if (!shapes)
    for (const xcb_window_t window : windows) geometries.push_back(xcb_get_geometry(c, window));

  Rectangles shown;
  for (std::size_t i = 0; i < asked.size(); ++i) {
    Owned<xcb_get_window_attributes_reply_t> attributes{
        xcb_get_window_attributes_reply(c, asked[i].attributes, nullptr)};
    Owned<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c, asked[i].tree, nullptr)};
    Owned<xcb_translate_coordinates_reply_t> origin{
        xcb_translate_coordinates_reply(c, asked[i].origin, nullptr)};
    Owned<xcb_shape_get_rectangles_reply_t> shape{
        shapes ? xcb_shape_get_rectangles_reply(c, asked[i].shape, nullptr) : nullptr};
    Owned<xcb_get_geometry_reply_t> geometry{shapes ? nullptr
                                                    : xcb_get_geometry_reply(c, geometries[i], nullptr)};
    // Inside another window, it shows only what that window lets through.
    if (!attributes || !tree || !origin || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
        attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY || tree->parent != root)
      continue;
    const auto at = [&](xcb_rectangle_t r) {
      return xcb_rectangle_t{std::int16_t(r.x + origin->dst_x), std::int16_t(r.y + origin->dst_y), r.width,
                             r.height};
    };
    // An unshaped window's bounding shape is its whole extent.
    if (shape) {
      const xcb_rectangle_t* parts = xcb_shape_get_rectangles_rectangles(shape.get());
      for (int j = 0; j < xcb_shape_get_rectangles_rectangles_length(shape.get()); ++j)
        shown.push_back(at(parts[j]));
    } else if (geometry) {
      shown.push_back(at({0, 0, geometry->width, geometry->height}));
    }
  }
  return subtract(monitors, shown);
}

}  // namespace sg::guard
