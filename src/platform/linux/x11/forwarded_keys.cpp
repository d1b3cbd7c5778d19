// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/forwarded_keys.h"

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <QCoreApplication>
#include <QString>
#include <array>
#include <clocale>
#include <cstdlib>

#include "platform/linux/x11/x11_display.h"
#include "platform/linux/xkb_symbols.h"

namespace sg {

namespace {

// The X state's group sits in bits 13 and 14; the eight real modifiers,
// which xkbcommon keeps at the same indices, below.
constexpr std::uint16_t kRealModifiers = 0xFF;
constexpr int kGroupShift = 13;
constexpr std::uint16_t kGroupMask = 0x3;

// The keymaps of the X server's core keyboard; none without XKB.
ForwardedKeys::KeymapSource coreKeyboard() {
  xcb_connection_t* connection = X11Display::connection();
  if (!connection ||
      !xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                   XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
    return {};
  const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
  if (device < 0) return {};
  return [connection, device](xkb_context* context) {
    return xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
  };
}

}  // namespace

ForwardedKeys::ForwardedKeys() : ForwardedKeys(coreKeyboard()) {}

ForwardedKeys::ForwardedKeys(KeymapSource source) : source_(std::move(source)) {
  context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (!context_) return;
  composeTable_ =
      xkb_compose_table_new_from_locale(context_, xkb::composeLocale(), XKB_COMPOSE_COMPILE_NO_FLAGS);
  if (composeTable_) compose_ = xkb_compose_state_new(composeTable_, XKB_COMPOSE_STATE_NO_FLAGS);
  loadKeymap();
  QCoreApplication::instance()->installNativeEventFilter(this);
}

ForwardedKeys::~ForwardedKeys() {
  if (auto* application = QCoreApplication::instance()) application->removeNativeEventFilter(this);
  xkb_compose_state_unref(compose_);
  xkb_compose_table_unref(composeTable_);
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  xkb_context_unref(context_);
}

void ForwardedKeys::loadKeymap() {
  stale_ = false;
  if (!context_ || !source_) return;
  xkb_keymap* keymap = source_(context_);
  if (!keymap) return;
  // Its modifiers and group are set from each key's own state.
  xkb_state* state = xkb_state_new(keymap);
  if (!state) {
    xkb_keymap_unref(keymap);
    return;
  }
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = state;
}

void ForwardedKeys::reset() {
  if (compose_) xkb_compose_state_reset(compose_);
}

std::optional<Event> ForwardedKeys::translate(bool press, std::uint8_t keycode, std::uint16_t state,
                                              std::uint32_t time) {
  if (stale_) loadKeymap();
  LinuxEvents::Key key{.press = press,
                       .xKeycode = keycode,
                       .state = state,
                       .media = {},
                       .repeat = press && keycode == releasedKey_ && time == releasedAt_,
                       .text = {}};
  releasedKey_ = press ? 0 : keycode;
  releasedAt_ = time;
  if (!state_) return LinuxEvents::translate(key);
  // The event's own state, not one kept here: the guard forwards every key,
  // but the server's state is what the layout made of them.
  xkb_state_update_mask(state_, state & kRealModifiers, 0, 0, 0, 0, (state >> kGroupShift) & kGroupMask);
  const xkb_keysym_t keysym = xkb_state_key_get_one_sym(state_, keycode);
  key.capsLock = keysym == XKB_KEY_Caps_Lock;
  key.modifier = !key.capsLock && xkb::isModifier(keysym);
  key.media = xkb::mediaKey(keysym);

  std::array<char, 64> text{};
  xkb_state_key_get_utf8(state_, keycode, text.data(), text.size());
  key.text = xkb::utf16(text.data());
  if (press && compose_ && !key.modifier && !key.capsLock &&
      xkb_compose_state_feed(compose_, keysym) == XKB_COMPOSE_FEED_ACCEPTED) {
    switch (xkb_compose_state_get_status(compose_)) {
      case XKB_COMPOSE_COMPOSING:
        return std::nullopt;
      case XKB_COMPOSE_COMPOSED:
        // The character belongs to the key that ends the sequence.
        xkb_compose_state_get_utf8(compose_, text.data(), text.size());
        key.text = xkb::utf16(text.data());
        xkb_compose_state_reset(compose_);
        break;
      case XKB_COMPOSE_CANCELLED:
        xkb_compose_state_reset(compose_);
        return std::nullopt;
      case XKB_COMPOSE_NOTHING:
        break;
    }
  }
  return LinuxEvents::translate(key);
}

bool ForwardedKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType == "xcb_generic_event_t" &&
      X11Display::isKeymapChange(static_cast<xcb_generic_event_t*>(message)))
    keymapChanged();
  return false;
}

}  // namespace sg
