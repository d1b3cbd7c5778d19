// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/services/hot_keys.h"
#include "platform/services/log.h"

namespace sg {

// One key combination grabbed on the root window, so that it reaches us
// whichever window has the focus.
class LinuxHotKeys : public HotKeys, public QAbstractNativeEventFilter {
 public:
  explicit LinuxHotKeys(Log& log);
  ~LinuxHotKeys() override;

  bool registerHotKey(std::uint16_t keyCode, const std::string& character, std::uint32_t modifiers,
                      std::function<void()> pressed) override;
  void unregisterHotKey() override;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  struct Grab {
    std::uint8_t keycode;
    std::uint16_t modifiers;
  };
  struct Combination {
    std::uint16_t keyCode;
    std::string character;
    std::uint32_t modifiers;
  };

  bool grab(const Combination& combination);
  void ungrab();
  void release(const Grab& grab);
  // The same character may sit on another key after a change of layout.
  void keyboardMappingChanged();

  Log& log_;
  std::optional<Combination> combination_;
  std::optional<Grab> grab_;
  std::function<void()> pressed_;
  bool regrabPending_ = false;
};

}  // namespace sg
