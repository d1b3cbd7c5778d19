#include "guard/lock_windows.h"

#include <xcb/shape.h>

#include <algorithm>

namespace sg::guard {

void LockWindows::open(xcb_connection_t* c) {
  c_ = c;
  const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c_, &xcb_shape_id);
  if (shape && shape->present) shapeEvent_ = shape->first_event + XCB_SHAPE_NOTIFY;
}

bool LockWindows::isLockWindow(xcb_window_t window) const {
  return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

void LockWindows::name(xcb_window_t window) {
  if (window == XCB_NONE || isLockWindow(window)) return;
  windows_.push_back(window);
  watch(window);
}

void LockWindows::forget(xcb_window_t window) { std::erase(windows_, window); }

void LockWindows::forgetAll() { windows_.clear(); }

void LockWindows::watch(xcb_window_t window) {
  // Masks are each client's own: stillgate's on the same window stay as
  // they are.
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c_, window, XCB_CW_EVENT_MASK, &mask);
  if (shapeEvent_) xcb_shape_select_input(c_, window, 1);
}

bool LockWindows::heardOnOne(const xcb_generic_event_t* event) const {
  switch (event->response_type & 0x7f) {
    case XCB_CREATE_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_CONFIGURE_NOTIFY:
    case XCB_GRAVITY_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
      // Each has the window that heard it first (CreateNotify: the parent).
      return isLockWindow(reinterpret_cast<const xcb_map_notify_event_t*>(event)->event);
    default:
      return false;
  }
}

bool LockWindows::handle(const xcb_generic_event_t* event) {
  const std::uint8_t type = event->response_type & 0x7f;
  if (shapeEvent_ && type == shapeEvent_) {
    const auto* shape = reinterpret_cast<const xcb_shape_notify_event_t*>(event);
    return isLockWindow(shape->affected_window);
  }
  switch (type) {
    case XCB_DESTROY_NOTIFY: {
      const auto* destroy = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
      if (!isLockWindow(destroy->window)) return false;
      forget(destroy->window);
      return true;
    }
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_CONFIGURE_NOTIFY: {
      // Each has the window after the event's own.
      const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
      return isLockWindow(map->window);
    }
    default:
      return false;
  }
}

}  // namespace sg::guard
