#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <string>
#include <vector>

#include "guard/protocol.h"

namespace sg::guard {

// The guard's side of the X server: the keyboard and pointer grabs, an
// input-only window over the root that stays on top while locked, and opaque
// covers over every monitor while stillgate's lock screen is missing. Every
// window of ours that another client unmaps, destroys, reparents, moves or
// covers is put right when the server tells of it.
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
  bool holdsAll() const { return keyboard_ && pointer_; }
  void retryGrabs();
  // Tells held or refused, whether or not it changed.
  void reportGrabs();

  void cover();
  void uncover();
  // Writes the line on every cover, now and whenever a cover is made again.
  void showFailure(std::string line);
  // Names every window of ours, for a stillgate that has just connected.
  void announceWindows();

  // Handles every event that has come, then sends what is asked.
  void dispatch();

 private:
  struct Window {
    xcb_window_t id = XCB_NONE;
    xcb_rectangle_t place{};
    bool inputOnly = false;
    bool mapped = false;  // meant to be
  };

  void handle(const xcb_generic_event_t* event);
  void make(Window& window);
  void show(Window& window);
  Window* find(xcb_window_t id);
  void makeCovers();
  void destroyCovers(std::vector<Window>& covers);
  std::vector<xcb_rectangle_t> monitors();
  void grab();
  void report(bool always);
  void raiseAll();
  void keepOnTop();
  void rootResized(std::uint16_t width, std::uint16_t height);
  void draw(const Window& cover);
  void forward(Kind kind, const xcb_generic_event_t* event);

  Send send_;
  xcb_connection_t* c_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  std::uint8_t randrEvents_ = 0;  // first event of RandR, 0 without monitors
  Window input_;
  std::vector<Window> covers_;
  bool locked_ = false;
  bool keyboard_ = false;
  bool pointer_ = false;
  int reported_ = -1;  // the refused bits last told
  std::string failure_;
  xcb_gcontext_t text_ = XCB_NONE;
  int charWidth_ = 0;
};

}  // namespace sg::guard
