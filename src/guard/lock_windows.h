#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

namespace sg::guard {

// The windows that stillgate names as its lock screen's, and what the
// server tells of them.
class LockWindows {
 public:
  // After the connection is made.
  void open(xcb_connection_t* c);

  void name(xcb_window_t window);
  void forget(xcb_window_t window);
  void forgetAll();
  const std::vector<xcb_window_t>& all() const { return windows_; }

  // Answers whether the event concerns a lock window's place, shape or
  // state, which changes what it covers.
  bool handle(const xcb_generic_event_t* event);
  // The event was reported to a lock window itself (what happens to it or
  // in it), not to the root: nothing else is for the guard to do with it.
  bool heardOnOne(const xcb_generic_event_t* event) const;

 private:
  bool isLockWindow(xcb_window_t window) const;
  void watch(xcb_window_t window);

  xcb_connection_t* c_ = nullptr;
  std::uint8_t shapeEvent_ = 0;  // ShapeNotify's number, 0 without XShape
  std::vector<xcb_window_t> windows_;
};

}  // namespace sg::guard
