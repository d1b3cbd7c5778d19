// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sg::guard {

// The windows that stillgate names as its lock screen's. Whatever another
// client does inside them is undone as the server tells of it: a shape cut
// into one is taken away, and a window of another client made in one, or
// put into one, is unmapped and taken out to the root. Windows of
// stillgate's own inside them stay: a client's windows share the high bits
// of their ids.
class LockWindows {
 public:
  // After the connection is made.
  void open(xcb_connection_t* c, xcb_window_t root);

  void name(xcb_window_t window);
  void forget(xcb_window_t window);
  void forgetAll();
  const std::vector<xcb_window_t>& all() const { return windows_; }

  // Puts right what came while nobody watched, and logs afresh: at a lock.
  void putRight();
  // Undoes what the event tells of; answers whether it concerns a lock
  // window's place, shape or state, which changes what it covers.
  bool handle(const xcb_generic_event_t* event);
  // The event was reported to a lock window itself (what happens to it or
  // in it), not to the root: nothing else is for the guard to do with it.
  bool heardOnOne(const xcb_generic_event_t* event) const;

 private:
  bool isLockWindow(xcb_window_t window) const;
  bool isForeign(xcb_window_t child, xcb_window_t parent) const;
  void watch(xcb_window_t window);
  void evictForeignChildren(xcb_window_t window);
  void evict(xcb_window_t child);
  void unshape(xcb_window_t window, std::uint8_t kind);
  void tell(const char* line);

  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = XCB_NONE;
  std::uint8_t shapeEvent_ = 0;  // ShapeNotify's number, 0 without XShape
  std::vector<xcb_window_t> windows_;
  std::vector<std::string> told_;
};

}  // namespace sg::guard
