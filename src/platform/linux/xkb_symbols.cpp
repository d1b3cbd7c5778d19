// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/xkb_symbols.h"

#include <QString>
#include <clocale>
#include <cstdlib>
#include <string_view>

namespace sg::xkb {

std::optional<int> mediaKey(xkb_keysym_t keysym) {
  switch (keysym) {
    case XKB_KEY_XF86AudioPlay:
    case XKB_KEY_XF86AudioPause:
      return 16;
    case XKB_KEY_XF86AudioNext:
      return 19;
    case XKB_KEY_XF86AudioPrev:
      return 20;
    default:
      return std::nullopt;
  }
}

bool isModifier(xkb_keysym_t keysym) {
  switch (keysym) {
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R:
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R:
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
    case XKB_KEY_Meta_L:
    case XKB_KEY_Meta_R:
    case XKB_KEY_Super_L:
    case XKB_KEY_Super_R:
    case XKB_KEY_ISO_Level3_Shift:
      return true;
    default:
      return false;
  }
}

std::u16string utf16(const char* utf8) { return QString::fromUtf8(utf8).toStdU16String(); }

const char* composeLocale() {
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  if (locale && std::string_view(locale) != "C") return locale;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return "C";
}

}  // namespace sg::xkb
