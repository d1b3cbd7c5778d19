// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>

#include "platform/event.h"

struct wl_keyboard;
struct xkb_compose_state;
struct xkb_compose_table;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace sg {

class WaylandClient;

// The keys of the seat's keyboard while a lock surface has it, turned into
// the controller's events with the keymap that the compositor sends, with
// the key codes, characters and flags that keys have on X11: each key's
// place is the X key code of its name on an evdev keyboard.
class WaylandKeys {
 public:
  WaylandKeys(WaylandClient& client, std::function<void(const Event&)> deliver);
  ~WaylandKeys();
  WaylandKeys(const WaylandKeys&) = delete;
  WaylandKeys& operator=(const WaylandKeys&) = delete;

 private:
  void capabilities(std::uint32_t capabilities);
  void keymap(int fd, std::uint32_t size);
  void key(std::uint32_t evdevCode, bool press);
  // Tells the controller of a key; answers whether it repeats while held.
  bool tell(std::uint32_t evdevCode, bool press, bool repeat);
  void modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
  // The X key code of the place of a key on the board, which the virtual
  // key codes name.
  std::uint8_t placeOf(std::uint32_t code, std::uint32_t keysym);
  // The X state bits of the modifiers now in effect.
  std::uint32_t xState() const;

  std::function<void(const Event&)> deliver_;
  wl_keyboard* keyboard_ = nullptr;
  xkb_context* context_ = nullptr;
  xkb_keymap* reference_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  xkb_compose_table* composeTable_ = nullptr;
  xkb_compose_state* compose_ = nullptr;
  // Of the keys of a virtual keyboard's keymap, by symbol; kept while it lasts.
  std::map<std::uint32_t, std::uint8_t> places_;
  // Key repeat, as the compositor sets it: keys a second and the wait
  // before the first, in milliseconds.
  QTimer repeat_;
  std::uint32_t repeating_ = 0;
  std::int32_t repeatRate_ = 25;
  std::int32_t repeatDelay_ = 600;
};

}  // namespace sg
