// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/xkb_options.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/linux/x11/x11_display.h"

namespace sg {

namespace {

constexpr std::size_t kOptionsField = 4;

struct Free {
  void operator()(void* p) const { std::free(p); }
};

}  // namespace

std::vector<std::string> xkbOptionsOf(std::string_view rulesNames) {
  std::size_t field = 0;
  std::size_t start = 0;
  while (field < kOptionsField && start < rulesNames.size()) {
    const std::size_t end = rulesNames.find('\0', start);
    if (end == std::string_view::npos) return {};
    start = end + 1;
    ++field;
  }
  if (field < kOptionsField || start >= rulesNames.size()) return {};
  std::string_view options = rulesNames.substr(start);
  options = options.substr(0, options.find('\0'));

  std::vector<std::string> result;
  while (!options.empty()) {
    const std::size_t comma = options.find(',');
    const std::string_view option = options.substr(0, comma);
    if (!option.empty()) result.emplace_back(option);
    if (comma == std::string_view::npos) break;
    options.remove_prefix(comma + 1);
  }
  return result;
}

std::vector<std::string> xkbOptions() {
  xcb_connection_t* c = X11Display::connection();
  const xcb_window_t root = X11Display::root();
  if (!c || root == XCB_NONE) return {};
  static constexpr char kName[] = "_XKB_RULES_NAMES";
  std::unique_ptr<xcb_intern_atom_reply_t, Free> atom{
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::strlen(kName), kName), nullptr)};
  if (!atom || atom->atom == XCB_NONE) return {};
  // 16 KiB is far beyond any real set of names.
  std::unique_ptr<xcb_get_property_reply_t, Free> property{
      xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_STRING, 0, 4096), nullptr)};
  if (!property || property->format != 8) return {};
  const auto* bytes = static_cast<const char*>(xcb_get_property_value(property.get()));
  return xkbOptionsOf({bytes, std::size_t(xcb_get_property_value_length(property.get()))});
}

bool grabsBreakable(const std::vector<std::string>& options) {
  return std::find(options.begin(), options.end(), "grab:break_actions") != options.end();
}

}  // namespace sg
