// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/linux_events.h"

#include "platform/linux/x11/key_codes.h"

namespace sg {

namespace {

// X's modifier mask bits.
constexpr quint32 kShiftMask = 1 << 0;
constexpr quint32 kLockMask = 1 << 1;
constexpr quint32 kControlMask = 1 << 2;
constexpr quint32 kMod1Mask = 1 << 3;
constexpr quint32 kMod4Mask = 1 << 6;

// Media keys arrive as system-defined events of subtype 8, the key in the
// high half of data1.
constexpr std::int16_t kAuxiliaryButtons = 8;

std::optional<int> mediaKey(int key) {
  switch (key) {
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaPause:
    case Qt::Key_MediaTogglePlayPause:
      return 16;
    case Qt::Key_MediaNext:
      return 19;
    case Qt::Key_MediaPrevious:
      return 20;
    default:
      return std::nullopt;
  }
}

bool isModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
      return true;
    default:
      return false;
  }
}

std::uint64_t flagsOf(std::uint32_t state) {
  std::uint64_t flags = 0;
  if (state & kLockMask) flags |= modifier::capsLock;
  if (state & kShiftMask) flags |= modifier::shift;
  if (state & kControlMask) flags |= modifier::control;
  if (state & kMod1Mask) flags |= modifier::option;
  if (state & kMod4Mask) flags |= modifier::command;
  return flags;
}

}  // namespace

void LinuxEvents::observeEvents(std::function<void(const Event&)> observer) {
  observers_.push_back(std::move(observer));
}

void LinuxEvents::post(const Event& event) const {
  for (const auto& observer : observers_) observer(event);
}

std::optional<Event> LinuxEvents::translate(const Key& key) {
  Event event;
  if (key.media) {
    event.type = Event::systemDefined;
    event.subtype = kAuxiliaryButtons;
    event.data1 = std::int64_t{*key.media} << 16 | (key.press ? 0xA00 : 0xB00) | (key.repeat ? 1 : 0);
    return event;
  }
  // X key codes are one byte; a key without a virtual code of its own gets
  // one all the same, so that every key reaches the lock screen.
  event.keyCode = virtualKeyCode(key.xKeycode);
  // X reports the state before this key; Caps Lock's own press toggles it.
  std::uint32_t state = key.state;
  if (key.capsLock && key.press) state ^= kLockMask;
  event.modifierFlags = flagsOf(state);
  if (key.modifier || key.capsLock) {
    if (!key.press) return std::nullopt;
    event.type = Event::flagsChanged;
    return event;
  }
  event.type = key.press ? Event::keyDown : Event::keyUp;
  event.characters = key.text;
  return event;
}

std::optional<Event> LinuxEvents::translate(const QKeyEvent& key) {
  return translate(Key{.press = key.type() == QEvent::KeyPress,
                       .xKeycode = std::uint8_t(key.nativeScanCode()),
                       .state = std::uint32_t(key.nativeModifiers()),
                       .modifier = isModifierKey(key.key()),
                       .capsLock = key.key() == Qt::Key_CapsLock,
                       .media = mediaKey(key.key()),
                       .repeat = key.isAutoRepeat(),
                       .text = key.text().toStdU16String()});
}

Event LinuxEvents::focusLost() {
  Event event;
  event.type = Event::appKitDefined;
  return event;
}

}  // namespace sg
