// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/wayland/wayland_keys.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <QString>
#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/linux/qt/linux_events.h"
#include "platform/linux/wayland/wayland_client.h"
#include "platform/linux/xkb_symbols.h"

namespace sg {

namespace {

// Turns the seat's keyboard events into the program's own events. The observer set up in the
// constructor takes and releases the wl_keyboard; keymap() builds the xkb state, modifiers() keeps
// it current, and key() hands each press and release to tell(), which translates and delivers it.
// A held key comes back through tell() from the repeat timer. Without a keymap tell() still
// delivers keys, but by bare key code, with no text and no modifiers.
constexpr std::uint32_t kEvdevToX = 8;

// X's modifier bits, which the translation into events reads.
constexpr std::uint32_t kShiftMask = 1 << 0;
constexpr std::uint32_t kLockMask = 1 << 1;
constexpr std::uint32_t kControlMask = 1 << 2;
constexpr std::uint32_t kMod1Mask = 1 << 3;
constexpr std::uint32_t kMod4Mask = 1 << 6;

WaylandKeys& keysOf(void* data) { return *static_cast<WaylandKeys*>(data); }

}  // namespace

// Each xkb part may fail to load and the rest goes on: without a context no keymap is taken,
// without the reference placeOf() returns the raw code, without a compose table dead keys are not
// combined.
WaylandKeys::WaylandKeys(WaylandClient& client, std::function<void(const Event&)> deliver)
    : deliver_(std::move(deliver)) {
  context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (context_) {
    // The keymap of an ANSI keyboard on the evdev key codes, whose places
    // the virtual key codes name.
    reference_ = xkb_keymap_new_from_names(context_, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
    composeTable_ =
        xkb_compose_table_new_from_locale(context_, xkb::composeLocale(), XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (composeTable_) compose_ = xkb_compose_state_new(composeTable_, XKB_COMPOSE_STATE_NO_FLAGS);
  }
  QObject::connect(&repeat_, &QTimer::timeout, [this] {
    // The timer first fires after the delay and is then set to the rate: with the defaults, once
    // after 600 ms and then every 40 ms (1000 / 25). The lower bound of 1 avoids a division by
    // zero if the compositor sets the rate to 0 meanwhile.
    repeat_.start(1000 / std::max(1, repeatRate_));
    tell(repeating_, true, true);
  });
  client.observeSeat([this, &client](std::uint32_t capabilities) {
    const bool has = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (has && !keyboard_) {
      keyboard_ = wl_seat_get_keyboard(client.seat());
      static const wl_keyboard_listener listener = {
          .keymap =
              [](void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
                // The descriptor is ours whatever the format, so it is closed in either case;
                // keymap() has finished with it by then.
                if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) keysOf(data).keymap(fd, size);
                close(fd);
              },
          .enter = [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
          .leave =
              [](void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
                // A sequence begun before the focus left must not combine with the first key after
                // it returns.
                if (keysOf(data).compose_) xkb_compose_state_reset(keysOf(data).compose_);
              },
          .key = [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                    std::uint32_t state) { keysOf(data).key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED); },
          .modifiers = [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                          std::uint32_t latched, std::uint32_t locked,
                          std::uint32_t group) { keysOf(data).modifiers(depressed, latched, locked, group); },
          .repeat_info =
              [](void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
                keysOf(data).repeatRate_ = rate;
                keysOf(data).repeatDelay_ = delay;
              },
      };
      wl_keyboard_add_listener(keyboard_, &listener, this);
    } else if (!has && keyboard_) {
      // A keyboard that is gone sends no release, so nothing else would end the repeat.
      repeat_.stop();
      wl_keyboard_release(keyboard_);
      keyboard_ = nullptr;
    }
  });
}

WaylandKeys::~WaylandKeys() {
  if (keyboard_) wl_keyboard_release(keyboard_);
  // The xkb unref functions accept null, so parts that never loaded need no check.
  xkb_compose_state_unref(compose_);
  xkb_compose_table_unref(composeTable_);
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  xkb_keymap_unref(reference_);
  xkb_context_unref(context_);
}

void WaylandKeys::keymap(int fd, std::uint32_t size) {
  // A size of 0 would also wrap round in `size - 1` below.
  if (!context_ || size == 0) return;
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (text == MAP_FAILED) return;
  // The compositor's text ends with a NUL within `size`.
  xkb_keymap* keymap = xkb_keymap_new_from_buffer(context_, static_cast<const char*>(text), size - 1,
                                                  XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  if (!keymap) return;
  xkb_state* state = xkb_state_new(keymap);
  if (!state) {
    xkb_keymap_unref(keymap);
    return;
  }
  // The old keymap is given up only now that the new keymap and state both exist; a failure above
  // leaves the keyboard working as before. state_ and keymap_ change together, so a set state_
  // implies a set keymap_.
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  // A symbol missing from the reference is remembered under its raw code, which means nothing in
  // another keymap.
  places_.clear();
  state_ = state;
}

void WaylandKeys::modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                            std::uint32_t group) {
  // These masks are the only source of modifier state; key() does not update state_ itself. The
  // two zeros are the depressed and latched layouts, and `group` goes in as the locked one.
  if (state_) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

std::uint32_t WaylandKeys::xState() const {
  if (!state_) return 0;
  std::uint32_t state = 0;
  const auto active = [this](const char* name) {
    // The answer is -1 for a modifier the keymap does not have, which counts as not active.
    return xkb_state_mod_name_is_active(state_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  if (active(XKB_MOD_NAME_SHIFT)) state |= kShiftMask;
  if (active(XKB_MOD_NAME_CAPS)) state |= kLockMask;
  if (active(XKB_MOD_NAME_CTRL)) state |= kControlMask;
  if (active(XKB_MOD_NAME_ALT)) state |= kMod1Mask;
  if (active(XKB_MOD_NAME_LOGO)) state |= kMod4Mask;
  return state;
}

// Tries the key's name, then its symbol, then settles for the raw code. By name, the key that
// types "a" on a French board is AD01 and gives 24, the place of Q on the ANSI board. Needs
// keymap_ to be set.
std::uint8_t WaylandKeys::placeOf(std::uint32_t code, std::uint32_t keysym) {
  if (!reference_) return std::uint8_t(code);
  // A keyboard's keymap names each key by its place on the board.
  if (const char* name = xkb_keymap_key_get_name(keymap_, code)) {
    const xkb_keycode_t place = xkb_keymap_key_by_name(reference_, name);
    if (place != XKB_KEYCODE_INVALID && place <= 0xFF) return std::uint8_t(place);
  }
  // A virtual keyboard's keymap (an on-screen keyboard, a program that
  // types) puts keys anywhere under names of its own: the key is taken to be
  // where the ANSI keyboard has its symbol.
  if (const auto found = places_.find(keysym); found != places_.end()) return found->second;
  std::uint8_t place = std::uint8_t(code);
  const xkb_keycode_t last = std::min<xkb_keycode_t>(xkb_keymap_max_keycode(reference_), 0xFF);
  for (xkb_keycode_t candidate = xkb_keymap_min_keycode(reference_); candidate <= last; ++candidate) {
    bool has = false;
    // Levels 0 and 1 are the plain and the shifted symbol, so "a" and "A" both lead to the same
    // key. The lowest matching code wins.
    for (xkb_level_index_t level = 0; level < 2 && !has; ++level) {
      const xkb_keysym_t* symbols = nullptr;
      const int count = xkb_keymap_key_get_syms_by_level(reference_, candidate, 0, level, &symbols);
      for (int i = 0; i < count && !has; ++i) has = symbols[i] == keysym;
    }
    if (has) {
      place = std::uint8_t(candidate);
      break;
    }
  }
  // A miss is remembered as well, so the whole keymap is searched once for each symbol.
  places_.emplace(keysym, place);
  return place;
}

void WaylandKeys::key(std::uint32_t evdevCode, bool press) {
  // Letting go of any other key leaves the repeat running.
  if (!press && evdevCode == repeating_) repeat_.stop();
  const bool repeats = tell(evdevCode, press, false);
  if (!press) return;
  // Clients repeat a held key on Wayland, as the compositor tells: as the
  // X server does, the newest key held is the one that repeats.
  repeat_.stop();
  // A rate of 0 is how the compositor turns repeat off. The previous key's repeat has already been
  // stopped, even if the new key does not repeat.
  if (!repeats || repeatRate_ <= 0) return;
  repeating_ = evdevCode;
  repeat_.start(repeatDelay_);
}

bool WaylandKeys::tell(std::uint32_t evdevCode, bool press, bool repeat) {
  // Evdev 30, the A key, becomes 38.
  const std::uint32_t code = evdevCode + kEvdevToX;
  // X key codes are one byte; the rest have no place on the lock screen.
  if (code > 0xFF) return false;
  // The compositor tells the modifiers after the key that changes them:
  // the state here is the one before the key, as X reports it.
  LinuxEvents::Key key{.press = press,
                       .xKeycode = std::uint8_t(code),
                       .state = xState(),
                       .modifier = false,
                       .capsLock = false,
                       .media = {},
                       .repeat = repeat,
                       .text = {}};
  if (state_) {
    const xkb_keysym_t keysym = xkb_state_key_get_one_sym(state_, code);
    // Caps Lock is kept apart from the other modifiers; neither kind feeds the compose state or
    // repeats.
    key.capsLock = keysym == XKB_KEY_Caps_Lock;
    key.modifier = !key.capsLock && xkb::isModifier(keysym);
    key.media = xkb::mediaKey(keysym);
    key.xKeycode = placeOf(code, keysym);
    std::array<char, 64> text{};
    xkb_state_key_get_utf8(state_, code, text.data(), text.size());
    key.text = xkb::utf16(text.data());
    // Only a fresh press advances a compose sequence; releases and repeats would count the same
    // key twice.
    if (press && !repeat && compose_ && !key.modifier && !key.capsLock &&
        xkb_compose_state_feed(compose_, keysym) == XKB_COMPOSE_FEED_ACCEPTED) {
      switch (xkb_compose_state_get_status(compose_)) {
        case XKB_COMPOSE_COMPOSING:
          // The key is held back and does not repeat: a dead acute delivers nothing on its press,
          // and the "e" after it delivers "é".
          return false;
        case XKB_COMPOSE_COMPOSED:
          xkb_compose_state_get_utf8(compose_, text.data(), text.size());
          key.text = xkb::utf16(text.data());
          xkb_compose_state_reset(compose_);
          break;
        case XKB_COMPOSE_CANCELLED:
          xkb_compose_state_reset(compose_);
          // The key that breaks a sequence is swallowed along with it.
          return false;
        case XKB_COMPOSE_NOTHING:
          break;
      }
    }
  }
  // Not every key translates into an event; the answer about repeating is given regardless.
  if (const auto event = LinuxEvents::translate(key)) deliver_(*event);
  return state_ && !key.modifier && !key.capsLock && xkb_keymap_key_repeats(keymap_, code);
}

}  // namespace sg
