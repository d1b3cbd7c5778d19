#include "preferences/hot_key.h"

#include <cctype>

#include "app/app_delegate.h"
#include "app/settings_keys.h"

namespace sg {

namespace {

constexpr int kLetterCodes[26] = {0,  11, 8,  2,  14, 3, 5,  4,  34, 38, 40, 37, 46,
                                  45, 31, 35, 12, 15, 1, 17, 32, 9,  13, 7,  16, 6};
constexpr int kDigitCodes[10] = {29, 18, 19, 20, 21, 23, 22, 26, 28, 25};

// Masks by pop-up tag: none, Command, Option, Control, Shift.
constexpr std::uint32_t kMasks[] = {0, 256, 2048, 4096, 512};
// Without one of these the shortcut is an ordinary key (Shift only picks
// the case) and would be taken from every program.
constexpr std::uint32_t kRealModifiers = 256 | 2048 | 4096;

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
  const char c = char(std::tolower(static_cast<unsigned char>(character)));
  if (c >= 'a' && c <= 'z') return kLetterCodes[c - 'a'];
  if (c >= '0' && c <= '9') return kDigitCodes[c - '0'];
  return std::nullopt;
}

std::uint32_t HotKey::modifierMask() const {
  const auto& s = delegate_.settings();
  std::uint32_t mask = 0;
  for (const auto* field : {&s.shortcutModifier1, &s.shortcutModifier2, &s.shortcutModifier3})
    if (*field) mask += static_cast<std::uint32_t>(field->value().intValue());
  return mask;
}

bool HotKey::matches(const Event& event) const {
  const auto& s = delegate_.settings();
  if (!s.useShortcut || !registered_) return false;
  // Never registered without a real modifier, so a bare key is no shortcut.
  const std::uint32_t mask = modifierMask();
  std::uint64_t wanted = 0;
  if (mask & 256) wanted |= modifier::command;
  if (mask & 512) wanted |= modifier::shift;
  if (mask & 2048) wanted |= modifier::option;
  if (mask & 4096) wanted |= modifier::control;
  const std::uint64_t held =
      event.modifierFlags & (modifier::command | modifier::shift | modifier::option | modifier::control);
  if (held != wanted) return false;
  const std::string& character = s.shortcutString.value_or("");
  const bool typed = event.characters.size() == 1 && event.characters[0] < 0x80 &&
                     std::isalnum(static_cast<unsigned char>(event.characters[0]));
  if (character.size() == 1 && keyCodeFor(character[0]) && typed)
    return std::tolower(static_cast<unsigned char>(event.characters[0])) ==
           std::tolower(static_cast<unsigned char>(character[0]));
  return event.keyCode == s.shortcutKey;
}

std::string HotKey::helpText() const {
  const auto& s = delegate_.settings();
  if (!s.useShortcut || !registered_) return "No keyboard shortcut locks the screen.";
  const std::uint32_t mask = modifierMask();
  std::string combination;
  for (const auto& [bit, name] : {std::pair{256u, "Super+"}, std::pair{4096u, "Ctrl+"},
                                  std::pair{2048u, "Alt+"}, std::pair{512u, "Shift+"}})
    if (mask & bit) combination += name;
  std::string key = s.shortcutString.value_or("");
  if (key.size() == 1) key[0] = char(std::toupper(static_cast<unsigned char>(key[0])));
  return combination + key + " locks the screen from anywhere.";
}

void HotKey::install() {
  if (delegate_.settings().useShortcut) registerCombination();
}

void HotKey::reinstallHotKey() {
  if (!delegate_.settings().useShortcut) return;
  if (registered_) delegate_.platform().hotKeys().unregisterHotKey();
  registerCombination();
}

void HotKey::registerCombination() {
  auto& d = delegate_;
  const auto& s = d.settings();
  if (!(modifierMask() & kRealModifiers)) {
    registered_ = false;
    d.log("The keyboard shortcut has no Super, Alt or Control key; it is not registered.");
    return;
  }
  registered_ = d.platform().hotKeys().registerHotKey(static_cast<std::uint16_t>(s.shortcutKey),
                                                      s.shortcutString.value_or(""), modifierMask(),
                                                      [&d] { d.hotKeyHandler(); });
}

void HotKey::hotKeyHandler() { delegate_.lock(); }

void HotKey::shortcutText(const std::string& text) {
  auto& d = delegate_;
  auto& s = d.settings();
  // An empty field keeps the shortcut as it was.
  if (text.empty()) return;
  std::size_t length = 1;
  while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) ++length;
  s.shortcutString = text.substr(0, length);
  if (const auto code = keyCodeFor(text[0]); code && length == 1) s.shortcutKey = *code;
  reinstallHotKey();
  d.store().writeKey(keys::shortcutString, *s.shortcutString);
  d.store().writeKey(keys::shortcutKey, s.shortcutKey);
}

void HotKey::shortcutModifier(int which, int tag) {
  auto& d = delegate_;
  auto& field = modifierField(d.settings(), which);
  const bool mapped = tag >= 0 && tag < int(std::size(kMasks)) && !(which == 3 && tag == 0);
  if (mapped) field = PlistValue(int(kMasks[tag]));
  reinstallHotKey();
  if (field) d.store().writeKey(modifierKey(which), *field);
}

void HotKey::toggleKeyboardShortcut() {
  auto& d = delegate_;
  auto& s = d.settings();
  s.useShortcut = !s.useShortcut;
  if (s.useShortcut) {
    reinstallHotKey();
  } else if (registered_) {
    d.platform().hotKeys().unregisterHotKey();
    registered_ = false;
  }
  d.store().writeKey(keys::useShortcut, s.useShortcut);
}

}  // namespace sg
