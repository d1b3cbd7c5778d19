// SPDX-License-Identifier: GPL-3.0-or-later
#include "guard/lock_windows.h"

#include <xcb/shape.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "guard/owned_reply.h"
#include "guard/say.h"

namespace sg::guard {

namespace {

// Keeps a list of lock windows free of other clients' shapes and child windows. The same repairs
// are reached by two paths: watch() inspects a window when it is named and again at putRight(),
// and handle() reacts to events that the server sends because watch() selected them. Both end in
// evict() or unshape(), which log through tell(). open() has to run first, since the connection,
// the root and the shape event number come from it.
constexpr const char* shaped = "another program cut a shape into a lock screen window; the shape is undone";
constexpr const char* intruded =
    "another program put a window of its own into a lock screen window; it is taken out";

}  // namespace

void LockWindows::open(xcb_connection_t* c, xcb_window_t root) {
  c_ = c;
  root_ = root;
  const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c_, &xcb_shape_id);
  // The server hands an extension its event numbers at run time, so ShapeNotify is known only as
  // an offset from the extension's first event.
  if (shape && shape->present) shapeEvent_ = shape->first_event + XCB_SHAPE_NOTIFY;
}

bool LockWindows::isLockWindow(xcb_window_t window) const {
  return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

bool LockWindows::isForeign(xcb_window_t child, xcb_window_t parent) const {
  // The server gives a client one base for its ids, and the mask covers the bits that the client
  // fills in itself. With a mask of 0x1fffff, 0x2400003 and 0x2400010 both reduce to 0x2400000 and
  // belong together, while 0x2600001 reduces to 0x2600000 and is foreign.
  const std::uint32_t clientBits = ~xcb_get_setup(c_)->resource_id_mask;
  return (child & clientBits) != (parent & clientBits);
}

void LockWindows::name(xcb_window_t window) {
  // A window named twice is kept once, so a single erase in forget() or one DestroyNotify is
  // enough to drop it.
  if (window == XCB_NONE || isLockWindow(window)) return;
  windows_.push_back(window);
  watch(window);
}

// The event selection on the window is left in place; events that still arrive for it fail
// isLockWindow() and are passed over.
void LockWindows::forget(xcb_window_t window) { std::erase(windows_, window); }

void LockWindows::forgetAll() { windows_.clear(); }

void LockWindows::watch(xcb_window_t window) {
  // Masks are each client's own: stillgate's on the same window stay as
  // they are.
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  // Events are selected before the children and the shape are queried. A change made before the
  // selection shows up in the replies and a later one arrives as an event; the other order would
  // leave a gap between the two.
  xcb_change_window_attributes(c_, window, XCB_CW_EVENT_MASK, &mask);
  if (shapeEvent_) xcb_shape_select_input(c_, window, 1);
  evictForeignChildren(window);
  if (!shapeEvent_) return;
  Owned<xcb_shape_query_extents_reply_t> extents{
      xcb_shape_query_extents_reply(c_, xcb_shape_query_extents(c_, window), nullptr)};
  if (extents && extents->bounding_shaped) unshape(window, XCB_SHAPE_SK_BOUNDING);
  if (extents && extents->clip_shaped) unshape(window, XCB_SHAPE_SK_CLIP);
}

void LockWindows::putRight() {
  // Cleared before the windows are inspected, so that what this pass finds is logged even if the
  // same line was logged at an earlier lock.
  told_.clear();
  for (const xcb_window_t window : windows_) watch(window);
}

void LockWindows::evictForeignChildren(xcb_window_t window) {
  Owned<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr)};
  // There is no reply when the window is already gone, and then nothing is left to clear out.
  if (!tree) return;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
    if (isForeign(children[i], window)) evict(children[i]);
}

void LockWindows::evict(xcb_window_t child) {
  // Unmapped first, so that it does not show for a moment on the root.
  xcb_unmap_window(c_, child);
  // Both requests are unchecked and merely queued: they go out at the next flush or when a reply
  // is waited for, and an error comes back later as an event.
  xcb_reparent_window(c_, child, root_, 0, 0);
  tell(intruded);
}

void LockWindows::unshape(xcb_window_t window, std::uint8_t kind) {
  // Setting a mask of None removes the client's shape of this kind, which gives the window its
  // plain rectangle back.
  xcb_shape_mask(c_, XCB_SHAPE_SO_SET, kind, window, 0, 0, XCB_NONE);
  tell(shaped);
}

void LockWindows::tell(const char* line) {
  // Once a lock for each kind: a client that tampers in a loop must not
  // flood the log.
  if (std::find(told_.begin(), told_.end(), line) != told_.end()) return;
  told_.emplace_back(line);
  say(line);
}

bool LockWindows::heardOnOne(const xcb_generic_event_t* event) const {
  // The top bit marks an event sent by a client with SendEvent, and masking it leaves the plain
  // type: 0x93 becomes 0x13, MapNotify.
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
  // Errors arrive with type 0, so without the first test they would pass for shape events on a
  // server that lacks the extension.
  if (shapeEvent_ && type == shapeEvent_) {
    const auto* shape = reinterpret_cast<const xcb_shape_notify_event_t*>(event);
    if (!isLockWindow(shape->affected_window)) return false;
    // Our own undoing comes back as an unshaped notice.
    if (shape->shaped && shape->shape_kind != XCB_SHAPE_SK_INPUT)
      unshape(shape->affected_window, shape->shape_kind);
    // An input shape is left alone but still reported as a change, as is the notice that follows
    // an undoing.
    return true;
  }
  switch (type) {
    case XCB_CREATE_NOTIFY: {
      const auto* create = reinterpret_cast<const xcb_create_notify_event_t*>(event);
      if (isLockWindow(create->parent) && isForeign(create->window, create->parent)) evict(create->window);
      // A child's creation does not alter the place or state of the lock window, so the answer is
      // false even after an eviction.
      return false;
    }
    case XCB_MAP_NOTIFY: {
      const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
      // A window's own notice carries the same id twice, while the one heard through its parent
      // names the parent as the event window. Only the latter can tell of a child inside a lock
      // window.
      if (map->event != map->window && isLockWindow(map->event) && isForeign(map->window, map->event))
        evict(map->window);
      return isLockWindow(map->window);
    }
    case XCB_REPARENT_NOTIFY: {
      const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
      // The notice also reaches the old parent and the window itself; only the copy heard by the
      // new parent counts here. An eviction names the root as the new parent, so it does not set
      // off another one.
      if (reparent->event == reparent->parent && isLockWindow(reparent->parent) &&
          isForeign(reparent->window, reparent->parent))
        evict(reparent->window);
      return isLockWindow(reparent->window);
    }
    case XCB_DESTROY_NOTIFY: {
      const auto* destroy = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
      if (!isLockWindow(destroy->window)) return false;
      // The id leaves the list at once, so all() does not go on giving out a window that no longer
      // exists.
      forget(destroy->window);
      return true;
    }
    case XCB_UNMAP_NOTIFY:
    case XCB_CONFIGURE_NOTIFY: {
      // Both have the window after the event's own.
      const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
      return isLockWindow(unmap->window);
    }
    default:
      return false;
  }
}

}  // namespace sg::guard
