// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "guard/coverage.h"
#include "guard/devices.h"
#include "guard/lock_windows.h"
#include "guard/protocol.h"

namespace sg::guard {

// The guard's side of the X server: the keyboard and pointer grabs and
// every other master device (Devices), an input-only window over the root
// that stays on top while locked, opaque covers over every monitor while
// stillgate's lock screen is missing, and, where the lock windows that
// stillgate names (LockWindows) leave a monitor bare, opaque windows over
// the gap. Every window of ours that another client unmaps, destroys,
// reparents, moves or covers is put right when the server tells of it.
class Shield {
 public:
  using Send = std::function<void(const Message&)>;

  explicit Shield(Send send);
  ~Shield();
  Shield(const Shield&) = delete;
  Shield& operator=(const Shield&) = delete;

  // Connects to $DISPLAY and makes the input window; false without a server.
  bool open();
  int fd() const;
  bool connected() const;
  // Asks the server, and answers whether it is still there.
  bool alive();

  // Maps the input window on top and asks for both grabs in one go.
  void lock();
  // Returns once the server has let go of the grabs.
  void unlock();
  bool locked() const { return locked_; }
  bool holdsAll() const { return keyboard_ && pointer_ && devices_.holdsAll(); }
  void retryGrabs();
  // Tells held or refused, whether or not it changed, and covering once
  // every monitor is covered: for a stillgate that asks for a lock the
  // guard already holds.
  void reportLock();

  void cover();
  void uncover();
  // Writes the line on every cover, now and whenever a cover is made again.
  void showFailure(std::string line);
  // Names every window of ours, for a stillgate that has just connected.
  void announceWindows();

  void nameLockWindow(xcb_window_t window);
  void forgetLockWindow(xcb_window_t window);
  void forgetLockWindows();

  // Milliseconds until tick() has something to do, or -1.
  int timeout() const;
  // Covers what the lock windows leave bare once they have had their time.
  void tick();
  // Handles every event that has come, then sends what is asked.
  void dispatch();

 private:
  using Clock = std::chrono::steady_clock;
  enum class Role { input, cover, gap };
  struct Window {
    xcb_window_t id = XCB_NONE;
    xcb_rectangle_t place{};
    Role role = Role::cover;
    bool mapped = false;  // meant to be
  };

  void handle(const xcb_generic_event_t* event);
  void make(Window& window);
  void show(Window& window);
  Window* find(xcb_window_t id);
  void makeCovers();
  void destroyCovers(std::vector<Window>& covers);
  void grab();
  void report(bool always);
  void raiseAll();
  void keepOnTop();
  void rootResized(std::uint16_t width, std::uint16_t height);
  void draw(const Window& cover);
  void forward(Kind kind, const xcb_generic_event_t* event);
  void readMonitors();
  // Decides, from the server's geometry, whether every monitor is covered,
  // covers what is bare once the lock screen has had its time, and tells
  // covering once a lock.
  void judge();
  void coverGaps(const Rectangles& bare);

  Send send_;
  xcb_connection_t* c_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  std::uint8_t randrEvents_ = 0;  // first event of RandR, 0 without monitors
  Window input_;
  std::vector<Window> covers_;
  std::vector<Window> gaps_;
  LockWindows lockWindows_;
  Devices devices_;
  Rectangles monitors_;
  bool locked_ = false;
  bool keyboard_ = false;
  bool pointer_ = false;
  int reported_ = -1;  // the refused bits last told
  // When what is bare is covered, unless the lock windows cover it first.
  std::optional<Clock::time_point> gapsDue_;
  bool judgeDue_ = false;
  // Another window moved in the stack: ours are looked at once the events
  // that have come are read.
  bool stackDue_ = false;
  bool coveringTold_ = false;
  bool gapsTold_ = false;
  std::string failure_;
  xcb_gcontext_t text_ = XCB_NONE;
  int charWidth_ = 0;
};

}  // namespace sg::guard
