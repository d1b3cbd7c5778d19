// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeyEvent>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/events.h"

namespace sg {

// Turns Qt's input into the controller's events and hands them to every
// observer before the window sees them.
class LinuxEvents : public Events {
 public:
  void observeEvents(std::function<void(const Event&)> observer) override;
  void post(const Event& event) const;

  // What a keyboard layout made of one X key event.
  struct Key {
    bool press = true;
    std::uint8_t xKeycode = 0;
    std::uint32_t state = 0;  // the X state before the key
    bool modifier = false;
    bool capsLock = false;
    std::optional<int> media;  // the code of a media key
    bool repeat = false;       // a press that the held key repeats
    std::u16string text;
  };

  // A key press or release as a key event, a modifier change, or a media
  // key as a system-defined event; none for the release of a modifier.
  static std::optional<Event> translate(const Key& key);
  static std::optional<Event> translate(const QKeyEvent& key);
  static Event focusLost();

 private:
  std::vector<std::function<void(const Event&)>> observers_;
};

}  // namespace sg
