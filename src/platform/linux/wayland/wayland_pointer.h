// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <cstdint>
#include <functional>

struct wl_pointer;
struct wl_surface;

namespace sg {

class WaylandClient;

// The seat's pointer while it is over a lock surface: a press of the main
// button is told with the surface and the place on it, in its points.
class WaylandPointer {
 public:
  using Pressed = std::function<void(wl_surface* surface, QPointF at)>;
  WaylandPointer(WaylandClient& client, Pressed pressed);
  ~WaylandPointer();
  WaylandPointer(const WaylandPointer&) = delete;
  WaylandPointer& operator=(const WaylandPointer&) = delete;

 private:
  Pressed pressed_;
  wl_pointer* pointer_ = nullptr;
  wl_surface* over_ = nullptr;
  QPointF at_;
};

}  // namespace sg
