// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/linux_hot_keys.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QCoreApplication>
#include <QTimer>
#include <array>
#include <cctype>
#include <cstdlib>

#include "platform/linux/x11/key_codes.h"
#include "platform/linux/x11/x11_display.h"

namespace sg {

namespace {

constexpr std::uint32_t kCommand = 256;
constexpr std::uint32_t kShift = 512;
constexpr std::uint32_t kOption = 2048;
constexpr std::uint32_t kControl = 4096;

// Lock and Num Lock do not change what the combination means.
constexpr std::array<std::uint16_t, 4> kIgnored = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                   XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr std::uint16_t kMeaningful =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

std::uint16_t xModifiers(std::uint32_t mask) {
  std::uint16_t mods = 0;
  if (mask & kCommand) mods |= XCB_MOD_MASK_4;
  if (mask & kShift) mods |= XCB_MOD_MASK_SHIFT;
  if (mask & kOption) mods |= XCB_MOD_MASK_1;
  if (mask & kControl) mods |= XCB_MOD_MASK_CONTROL;
  return mods;
}

// The key that types the character in the current layout, or else the key
// at the virtual key code's position.
std::optional<std::uint8_t> keycodeFor(std::uint16_t keyCode, const std::string& character) {
  xcb_connection_t* connection = X11Display::connection();
  if (character.size() == 1 && std::isalnum(static_cast<unsigned char>(character[0]))) {
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    // Letter keysyms are the lower-case ASCII codes.
    const xcb_keysym_t keysym = xcb_keysym_t(std::tolower(static_cast<unsigned char>(character[0])));
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    std::optional<std::uint8_t> found;
    if (codes && codes[0] != XCB_NO_SYMBOL) found = codes[0];
    std::free(codes);
    xcb_key_symbols_free(symbols);
    if (found) return found;
  }
  return xKeycodeFor(keyCode);
}

}  // namespace

LinuxHotKeys::LinuxHotKeys(Log& log) : log_(log) {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

LinuxHotKeys::~LinuxHotKeys() {
  if (auto* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool LinuxHotKeys::registerHotKey(std::uint16_t keyCode, const std::string& character,
                                  std::uint32_t modifiers, std::function<void()> pressed) {
  unregisterHotKey();
  const Combination combination{keyCode, character, modifiers};
  if (!grab(combination)) return false;
  combination_ = combination;
  pressed_ = std::move(pressed);
  return true;
}

bool LinuxHotKeys::grab(const Combination& combination) {
  const auto keycode = keycodeFor(combination.keyCode, combination.character);
  if (!keycode) {
    log_.log("The keyboard shortcut has no key on this keyboard.");
    return false;
  }
  xcb_connection_t* connection = X11Display::connection();
  const std::uint16_t mods = xModifiers(combination.modifiers);
  std::array<xcb_void_cookie_t, kIgnored.size()> cookies{};
  for (std::size_t i = 0; i < kIgnored.size(); ++i)
    cookies[i] = xcb_grab_key_checked(connection, 1, X11Display::root(), mods | kIgnored[i], *keycode,
                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  bool refused = false;
  for (const auto& cookie : cookies)
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
      refused = true;
      std::free(error);
    }
  if (refused) {
    // Another program owns the combination; give back what we did get.
    for (const auto extra : kIgnored) xcb_ungrab_key(connection, *keycode, X11Display::root(), mods | extra);
    xcb_flush(connection);
    log_.log("The keyboard shortcut is taken by another program; it will not lock the screen.");
    return false;
  }
  grab_ = Grab{*keycode, mods};
  return true;
}

void LinuxHotKeys::unregisterHotKey() {
  ungrab();
  combination_.reset();
  pressed_ = nullptr;
}

void LinuxHotKeys::ungrab() {
  if (!grab_) return;
  release(*grab_);
  grab_.reset();
}

void LinuxHotKeys::release(const Grab& grab) {
  xcb_connection_t* connection = X11Display::connection();
  for (const auto extra : kIgnored)
    xcb_ungrab_key(connection, grab.keycode, X11Display::root(), grab.modifiers | extra);
  xcb_flush(connection);
}

void LinuxHotKeys::keyboardMappingChanged() {
  // One change of layout comes as several notices: act once, after them.
  if (!combination_ || regrabPending_) return;
  regrabPending_ = true;
  QTimer::singleShot(0, [this] {
    regrabPending_ = false;
    if (!combination_) return;
    // The new key is taken before the old one is let go, so that no press
    // falls in between; a key that stayed where it was is left alone.
    const auto keycode = keycodeFor(combination_->keyCode, combination_->character);
    if (grab_ && keycode && *keycode == grab_->keycode) return;
    const std::optional<Grab> old = grab_;
    grab_.reset();
    grab(*combination_);
    if (old) release(*old);
  });
}

bool LinuxHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (!combination_ || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const std::uint8_t type = event->response_type & 0x7F;
  if (X11Display::isKeymapChange(event)) {
    keyboardMappingChanged();
    return false;
  }
  if (type != XCB_KEY_PRESS) return false;
  const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
  if (!grab_ || key->event != X11Display::root() || key->detail != grab_->keycode) return false;
  if ((key->state & kMeaningful) != grab_->modifiers) return false;
  if (pressed_) pressed_();
  return true;
}

}  // namespace sg
