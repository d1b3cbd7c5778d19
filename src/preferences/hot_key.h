#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/event.h"

namespace sg {

class AppDelegate;

// The system-wide shortcut that locks the screen from anywhere.
class HotKey {
 public:
  explicit HotKey(AppDelegate& delegate) : delegate_(delegate) {}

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

  AppDelegate& delegate_;
  bool registered_ = false;
};

}  // namespace sg
