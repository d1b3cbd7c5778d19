// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/event.h"
#include "platform/platform.h"
#include "shared/settings.h"
#include "shared/settings_store.h"

namespace sg {

class LockController;

// Modifier masks of the stored shortcut, added up.
namespace shortcutMask {
inline constexpr std::uint32_t command = 256;
inline constexpr std::uint32_t shift = 512;
inline constexpr std::uint32_t option = 2048;
inline constexpr std::uint32_t control = 4096;
}  // namespace shortcutMask

// The system-wide shortcut that locks the screen from anywhere.
class HotKey {
 public:
  HotKey(Platform& platform, Settings& settings, SettingsStore& store, LockController& lock)
      : platform_(platform), settings_(settings), store_(store), lock_(lock) {}

  // The first registration, at start-up.
  void install();
  void reinstallHotKey();
  void hotKeyHandler();
  void shortcutText(const std::string& text);
  // which: 1, 2 or 3 for the three modifier pop-ups.
  void shortcutModifier(int which, int tag);
  void toggleKeyboardShortcut();

  // The virtual key code of a letter or digit, ignoring case.
  static std::optional<int> keyCodeFor(char character);
  std::uint32_t modifierMask() const;
  // Whether a key press is the shortcut: the same character, or for other
  // characters the same key, with exactly its modifiers.
  bool matches(const Event& event) const;
  // What the help says of the shortcut in force, such as "Super+Alt+L
  // locks the screen from anywhere."
  std::string helpText() const;

 private:
  void registerCombination();

  Platform& platform_;
  Settings& settings_;
  SettingsStore& store_;
  LockController& lock_;
  bool registered_ = false;
};

}  // namespace sg
