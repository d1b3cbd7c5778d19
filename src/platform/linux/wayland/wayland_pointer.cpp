// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/wayland/wayland_pointer.h"

#include <wayland-client.h>

#include "platform/linux/wayland/wayland_client.h"

namespace sg {

namespace {

// The main button, as evdev names it.
constexpr std::uint32_t kLeftButton = 0x110;

}  // namespace

// A button event names neither surface nor position, so enter and motion store them in over_ and
// at_, and a press reports the pair last stored.
WaylandPointer::WaylandPointer(WaylandClient& client, Pressed pressed) : pressed_(std::move(pressed)) {
  client.observeSeat([this, &client](std::uint32_t capabilities) {
    const bool has = capabilities & WL_SEAT_CAPABILITY_POINTER;
    // The capabilities may be told again unchanged; the pointer is taken or released only when its
    // presence differs from what is held.
    if (has && !pointer_) {
      pointer_ = wl_seat_get_pointer(client.seat());
      // Events of no interest have empty handlers because libwayland aborts on an event whose
      // handler is null.
      static const wl_pointer_listener listener = {
          .enter =
              [](void* data, wl_pointer*, std::uint32_t, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
                auto& self = *static_cast<WaylandPointer*>(data);
                self.over_ = surface;
                // Coordinates are relative to the surface and come in 1/256 steps: a raw 384 is
                // 1.5.
                self.at_ = QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y));
              },
          .leave = [](void* data, wl_pointer*, std::uint32_t,
                      wl_surface*) { static_cast<WaylandPointer*>(data)->over_ = nullptr; },
          .motion =
              [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
                static_cast<WaylandPointer*>(data)->at_ =
                    QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y));
              },
          .button =
              [](void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                 std::uint32_t state) {
                auto& self = *static_cast<WaylandPointer*>(data);
                // Releases, other buttons and presses outside a surface are dropped.
                if (button == kLeftButton && state == WL_POINTER_BUTTON_STATE_PRESSED && self.over_)
                  self.pressed_(self.over_, self.at_);
              },
          .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
          .frame = [](void*, wl_pointer*) {},
          .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
          .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
          .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
          .axis_value120 = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
      };
      wl_pointer_add_listener(pointer_, &listener, this);
    } else if (!has && pointer_) {
      wl_pointer_release(pointer_);
      pointer_ = nullptr;
      // A released pointer sends no leave event, so the surface is forgotten here.
      over_ = nullptr;
    }
  });
}

WaylandPointer::~WaylandPointer() {
  if (pointer_) wl_pointer_release(pointer_);
}

}  // namespace sg
