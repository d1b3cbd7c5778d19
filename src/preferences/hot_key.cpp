// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/hot_key.h"

#include <cctype>

#include "lock/lock_controller.h"
#include "platform/translatable.h"
#include "shared/settings_keys.h"

namespace sg {

namespace {

// Indexed by the letter's distance from 'a', so 'c' reads index 2 and gives 8. The order of the
// entries must not change.
constexpr int kLetterCodes[26] = {0,  11, 8,  2,  14, 3, 5,  4,  34, 38, 40, 37, 46,
                                  45, 31, 35, 12, 15, 1, 17, 32, 9,  13, 7,  16, 6};
// Indexed by the digit itself with '0' first. The codes do not rise with the digits: '5' gives 23
// and '6' gives 22.
constexpr int kDigitCodes[10] = {29, 18, 19, 20, 21, 23, 22, 26, 28, 25};

// Masks by pop-up tag: none, Command, Option, Control, Shift.
constexpr std::uint32_t kMasks[] = {0, shortcutMask::command, shortcutMask::option, shortcutMask::control,
                                    shortcutMask::shift};
// Without one of these the shortcut is an ordinary key (Shift only picks
// the case) and would be taken from every program.
constexpr std::uint32_t kRealModifiers = shortcutMask::command | shortcutMask::option | shortcutMask::control;

// Any number other than 1 or 2 means the third field. modifierKey maps the numbers the same way,
// and the two must stay in step or a modifier is stored under another's key.
std::optional<PlistValue>& modifierField(Settings& s, int which) {
  return which == 1 ? s.shortcutModifier1 : which == 2 ? s.shortcutModifier2 : s.shortcutModifier3;
}

const char* modifierKey(int which) {
  return which == 1   ? keys::shortcutModifier1
         : which == 2 ? keys::shortcutModifier2
                      : keys::shortcutModifier3;
}

}  // namespace

std::optional<int> HotKey::keyCodeFor(char character) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 0x7F have where char is signed.
  const char c = char(std::tolower(static_cast<unsigned char>(character)));
  if (c >= 'a' && c <= 'z') return kLetterCodes[c - 'a'];
  if (c >= '0' && c <= '9') return kDigitCodes[c - '0'];
  return std::nullopt;
}

// Fields that are not set add nothing. Command with Option gives 256 + 2048 = 2304, which matches
// and helpText take apart again bit by bit.
std::uint32_t HotKey::modifierMask() const {
  const auto& s = settings_;
  std::uint32_t mask = 0;
  for (const auto* field : {&s.shortcutModifier1, &s.shortcutModifier2, &s.shortcutModifier3})
    if (*field) mask += static_cast<std::uint32_t>(field->value().intValue());
  return mask;
}

bool HotKey::matches(const Event& event) const {
  const auto& s = settings_;
  if (!s.useShortcut || !registered_) return false;
  // Never registered without a real modifier, so a bare key is no shortcut.
  const std::uint32_t mask = modifierMask();
  std::uint64_t wanted = 0;
  if (mask & shortcutMask::command) wanted |= modifier::command;
  if (mask & shortcutMask::shift) wanted |= modifier::shift;
  if (mask & shortcutMask::option) wanted |= modifier::option;
  if (mask & shortcutMask::control) wanted |= modifier::control;
  // Other flags are dropped before the comparison and cannot spoil a match, but an extra one of
  // these four does.
  const std::uint64_t held =
      event.modifierFlags & (modifier::command | modifier::shift | modifier::option | modifier::control);
  if (held != wanted) return false;
  const std::string& character = s.shortcutString.value_or("");
  const bool typed = event.characters.size() == 1 && event.characters[0] < 0x80 &&
                     std::isalnum(static_cast<unsigned char>(event.characters[0]));
  // When both sides are a letter or digit, the character decides and not the key, so a layout that
  // has the letter on another key still matches. Case is ignored, as Shift is already compared
  // above. If the event carries anything else, such as a control character, the key code decides.
  if (character.size() == 1 && keyCodeFor(character[0]) && typed)
    return std::tolower(static_cast<unsigned char>(event.characters[0])) ==
           std::tolower(static_cast<unsigned char>(character[0]));
  return event.keyCode == s.shortcutKey;
}

std::string HotKey::helpText() const {
  const auto& s = settings_;
  if (!s.useShortcut || !registered_)
    return platform_.locale().translated(SG_TR("Stillgate", "No keyboard shortcut locks the screen."));
  const std::uint32_t mask = modifierMask();
  std::string combination;
  for (const auto& [bit, name] :
       {std::pair{shortcutMask::command, "Super+"}, std::pair{shortcutMask::control, "Ctrl+"},
        std::pair{shortcutMask::option, "Alt+"}, std::pair{shortcutMask::shift, "Shift+"}})
    if (mask & bit) combination += name;
  std::string key = s.shortcutString.value_or("");
  if (key.size() == 1) key[0] = char(std::toupper(static_cast<unsigned char>(key[0])));
  // The keys are put in where the translation has them.
  return placed(platform_.locale().translated(SG_TR("Stillgate", "%1 locks the screen from anywhere.")),
                combination + key);
}

void HotKey::install() {
  if (settings_.useShortcut) registerCombination();
}

void HotKey::reinstallHotKey() {
  if (!settings_.useShortcut) return;
  // The old combination goes first, because registerCombination may return without registering
  // anything and would then leave it active.
  if (registered_) platform_.hotKeys().unregisterHotKey();
  registerCombination();
}

void HotKey::registerCombination() {
  // Clearing registered_ here makes matches refuse every event and helpText say that no shortcut
  // is in force.
  if (!(modifierMask() & kRealModifiers)) {
    registered_ = false;
    platform_.log().log("The keyboard shortcut has no Super, Alt or Control key; it is not registered.");
    return;
  }
  // The callback holds this object's address, so the object must outlive the registration.
  registered_ = platform_.hotKeys().registerHotKey(static_cast<std::uint16_t>(settings_.shortcutKey),
                                                   settings_.shortcutString.value_or(""), modifierMask(),
                                                   [this] { hotKeyHandler(); });
}

void HotKey::hotKeyHandler() { lock_.lock(); }

void HotKey::shortcutText(const std::string& text) {
  auto& s = settings_;
  // An empty field keeps the shortcut as it was.
  if (text.empty()) return;
  // Finds the end of the first UTF-8 character: continuation bytes have the form 10xxxxxx. "é" is
  // C3 A9, so the length becomes 2; for "abc" it stays 1 and only "a" is kept.
  std::size_t length = 1;
  while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) ++length;
  s.shortcutString = text.substr(0, length);
  if (const auto code = keyCodeFor(text[0]); code && length == 1) s.shortcutKey = *code;
  reinstallHotKey();
  store_.writeKey(keys::shortcutString, *s.shortcutString);
  store_.writeKey(keys::shortcutKey, s.shortcutKey);
}

void HotKey::shortcutModifier(int which, int tag) {
  auto& field = modifierField(settings_, which);
  const bool mapped = tag >= 0 && tag < int(std::size(kMasks)) && !(which == 3 && tag == 0);
  if (mapped) field.emplace(int(kMasks[tag]));
  reinstallHotKey();
  if (field) store_.writeKey(modifierKey(which), *field);
}

// Switching off unregisters only what was really registered, since a combination without a real
// modifier never was.
void HotKey::toggleKeyboardShortcut() {
  auto& s = settings_;
  s.useShortcut = !s.useShortcut;
  if (s.useShortcut) {
    reinstallHotKey();
  } else if (registered_) {
    platform_.hotKeys().unregisterHotKey();
    registered_ = false;
  }
  store_.writeKey(keys::useShortcut, s.useShortcut);
}

}  // namespace sg
