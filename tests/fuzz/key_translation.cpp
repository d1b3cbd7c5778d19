// SPDX-License-Identifier: GPL-3.0-or-later
// The keys the guard forwards, as the lock screen receives them: any X key
// codes, states (modifiers and group) and times, presses and releases, and
// changes of the keyboard's layout between them, with the dead keys and
// compose sequences of an English UTF-8 locale. The keymaps are compiled
// from their text, as the server would hand them over, without a server.
//
// Each event must name its key by a virtual code that leads back to a key
// of that code, and carry text that is whole UTF-16.
#include <xkbcommon/xkbcommon.h>

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/linux/x11/forwarded_keys.h"
#include "platform/linux/x11/key_codes.h"

namespace {

using namespace sg;

using fuzz::fail;

// Layouts of other shapes: dead keys, a third level, groups, other scripts.
constexpr xkb_rule_names kLayouts[] = {
    {"evdev", "pc105", "us", "", ""}, {"evdev", "pc105", "de", "", ""},
    {"evdev", "pc105", "fr", "", ""}, {"evdev", "pc105", "us", "intl", ""},
    {"evdev", "pc105", "gb", "", ""}, {"evdev", "pc105", "us,ru", "", "grp:alt_shift_toggle"},
    {"evdev", "pc105", "jp", "", ""}, {"evdev", "pc105", "cz", "", "caps:shiftlock"},
};

// Each layout's keymap as text, compiled once.
std::vector<std::string> keymapTexts() {
  std::vector<std::string> texts;
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  for (const auto& names : kLayouts) {
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) fail("a layout does not compile");
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    texts.emplace_back(text);
    std::free(text);
    xkb_keymap_unref(keymap);
  }
  xkb_context_unref(context);
  return texts;
}

std::size_t layout = 0;

ForwardedKeys& keys() {
  static int argc = 1;
  static char name[] = "key_translation";
  static char* argv[] = {name, nullptr};
  static const bool locale = ::setenv("LC_ALL", "en_US.UTF-8", 1) == 0;
  static const QCoreApplication application(argc, argv);
  static const std::vector<std::string> texts = keymapTexts();
  // Compiled once from its text: each change takes the keymap anew, as
  // from the server, without paying for the compiler every time.
  // Kept to the end, as the keys' own keymap is.
  static auto* compiled = new std::vector<xkb_keymap*>(texts.size(), nullptr);
  static ForwardedKeys forwarded([](xkb_context* context) {
    xkb_keymap*& keymap = (*compiled)[layout];
    if (!keymap)
      keymap = xkb_keymap_new_from_string(context, texts[layout].c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                          XKB_KEYMAP_COMPILE_NO_FLAGS);
    return xkb_keymap_ref(keymap);
  });
  (void)locale;
  return forwarded;
}

bool wholeUtf16(const std::u16string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xDC00 && c <= 0xDFFF) return false;
    if (c >= 0xD800 && c <= 0xDBFF && (++i == text.size() || text[i] < 0xDC00 || text[i] > 0xDFFF))
      return false;
  }
  return true;
}

void check(const Event& event) {
  if (event.type == Event::systemDefined) return;
  if (const auto back = xKeycodeFor(event.keyCode); back && virtualKeyCode(*back) != event.keyCode)
    fail("a virtual key code leads back to a key of another code");
  if (event.keyCode >= kKeyWithoutVirtualCode && !xKeycodeFor(event.keyCode) && event.keyCode >= 0x100 + 8)
    fail("a key without a virtual code of its own leads back to no key");
  if (!wholeUtf16(event.characters)) fail("a key's text is not whole UTF-16");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ForwardedKeys& forwarded = keys();
  std::size_t at = 0;
  const auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
  // Each input starts afresh, in the first layout.
  layout = 0;
  forwarded.keymapChanged();
  forwarded.reset();
  std::uint32_t time = 0;
  while (at < size) {
    const std::uint8_t op = next();
    if (op % 8 == 0) {
      layout = next() % std::size(kLayouts);
      forwarded.keymapChanged();
      continue;
    }
    const std::uint8_t keycode = next();
    const auto state = std::uint16_t(next() | next() << 8);
    // A repeat comes as a release and a press at one time.
    if (op & 0x10) time += next();
    if (const auto event = forwarded.translate(op & 1, keycode, state, time)) check(*event);
  }
  return 0;
}
