// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/linux/qt/linux_events.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

namespace sg {

// Turns the X key codes and states that the guard forwards into keys as the
// layout makes them: the keymap of the keyboard, read again when it changes,
// its groups, and the dead keys and compose sequences of the locale.
class ForwardedKeys : public QAbstractNativeEventFilter {
 public:
  // Where each keymap comes from: made in the context, owned by the caller
  // that takes it; none when there is none.
  using KeymapSource = std::function<xkb_keymap*(xkb_context*)>;

  // The keymap of the X server's core keyboard.
  ForwardedKeys();
  // The keymaps that `source` makes, at the first key and at the first key
  // after each change.
  explicit ForwardedKeys(KeymapSource source);
  ~ForwardedKeys() override;
  ForwardedKeys(const ForwardedKeys&) = delete;
  ForwardedKeys& operator=(const ForwardedKeys&) = delete;

  // None for a key that only goes into a compose sequence.
  std::optional<Event> translate(bool press, std::uint8_t keycode, std::uint16_t state, std::uint32_t time);
  // Forgets a compose sequence begun before.
  void reset();
  // The keyboard's mapping or layout changed.
  void keymapChanged() { stale_ = true; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void loadKeymap();

  KeymapSource source_;
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  xkb_compose_table* composeTable_ = nullptr;
  xkb_compose_state* compose_ = nullptr;
  bool stale_ = true;
  // The server repeats a held key as a release and a press at one time.
  std::uint8_t releasedKey_ = 0;
  std::uint32_t releasedAt_ = 0;
};

}  // namespace sg
