// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/x11_gamma.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <optional>

#include "guard/owned_reply.h"
#include "platform/linux/x11/x11_display.h"

namespace sg {

namespace {

using guard::Owned;

// Dims the monitors by scaling the gamma ramps of the CRTCs that drive them. The first dimming
// reads the ramps into kept_ and copies them to a property of the root window; further levels are
// computed from kept_, so that they do not add up. A level of 1 or more writes the kept ramps back
// and drops both copies. The constructor looks for a property left by an earlier process and
// restores from it in the same way.
const char kKeptName[] = "_STILLGATE_GAMMA";

bool hasRandr(xcb_connection_t* c) {
  const xcb_query_extension_reply_t* randr = c ? xcb_get_extension_data(c, &xcb_randr_id) : nullptr;
  return randr && randr->present;
}

// The CRTCs that drive a monitor, each with the size of its gamma ramp.
std::vector<std::pair<xcb_randr_crtc_t, std::uint16_t>> activeCrtcs(xcb_connection_t* c) {
  if (!hasRandr(c)) return {};
  // The "current" request answers from what the server already knows, without probing the outputs,
  // which can be slow.
  const Owned<xcb_randr_get_screen_resources_current_reply_t> resources{
      xcb_randr_get_screen_resources_current_reply(
          c, xcb_randr_get_screen_resources_current(c, X11Display::root()), nullptr)};
  if (!resources) return {};
  const xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_current_crtcs(resources.get());
  const auto count =
      static_cast<std::size_t>(xcb_randr_get_screen_resources_current_crtcs_length(resources.get()));
  // All questions are sent before the first answer is read, so many CRTCs cost little more time
  // than one.
  std::vector<xcb_randr_get_crtc_info_cookie_t> infos;
  std::vector<xcb_randr_get_crtc_gamma_size_cookie_t> sizes;
  infos.reserve(count);
  sizes.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    infos.push_back(xcb_randr_get_crtc_info(c, crtcs[i], resources->config_timestamp));
    sizes.push_back(xcb_randr_get_crtc_gamma_size(c, crtcs[i]));
  }
  std::vector<std::pair<xcb_randr_crtc_t, std::uint16_t>> found;
  for (std::size_t i = 0; i < count; ++i) {
    const Owned<xcb_randr_get_crtc_info_reply_t> info{xcb_randr_get_crtc_info_reply(c, infos[i], nullptr)};
    const Owned<xcb_randr_get_crtc_gamma_size_reply_t> size{
        xcb_randr_get_crtc_gamma_size_reply(c, sizes[i], nullptr)};
    // A CRTC without a mode drives nothing, and one with a ramp size of 0 has nothing to scale.
    if (info && info->mode != XCB_NONE && size && size->size > 0) found.emplace_back(crtcs[i], size->size);
  }
  return found;
}

std::optional<std::uint16_t> gammaSize(xcb_connection_t* c, xcb_randr_crtc_t crtc) {
  const Owned<xcb_randr_get_crtc_gamma_size_reply_t> size{
      xcb_randr_get_crtc_gamma_size_reply(c, xcb_randr_get_crtc_gamma_size(c, crtc), nullptr)};
  if (!size) return std::nullopt;
  return size->size;
}

// The length of the red ramp is sent for all three, so they must be equally long; keep() and
// decode() build them that way.
void setRamps(xcb_connection_t* c, const X11Gamma::Ramps& ramps) {
  xcb_randr_set_crtc_gamma(c, ramps.crtc, std::uint16_t(ramps.red.size()), ramps.red.data(),
                           ramps.green.data(), ramps.blue.data());
}

// On the root, each CRTC as its id in two halves, the ramps' size, then the
// red, green and blue ramps.
std::vector<std::uint16_t> encode(const std::vector<X11Gamma::Ramps>& all) {
  std::vector<std::uint16_t> words;
  for (const auto& ramps : all) {
    // For CRTC 0x00120045 with ramps of 256 entries this writes 0x0012, 0x0045 and 256, then 768
    // values: 771 words in all.
    words.push_back(std::uint16_t(ramps.crtc >> 16));
    words.push_back(std::uint16_t(ramps.crtc & 0xFFFF));
    words.push_back(std::uint16_t(ramps.red.size()));
    for (const auto* ramp : {&ramps.red, &ramps.green, &ramps.blue})
      words.insert(words.end(), ramp->begin(), ramp->end());
  }
  return words;
}

std::vector<X11Gamma::Ramps> decode(const std::uint16_t* words, std::size_t count) {
  std::vector<X11Gamma::Ramps> all;
  std::size_t at = 0;
  // The position moves only past words that were checked to be there, so it never exceeds count
  // and the unsigned difference cannot wrap.
  while (count - at >= 3) {
    X11Gamma::Ramps ramps;
    ramps.crtc = std::uint32_t(words[at]) << 16 | words[at + 1];
    const std::size_t size = words[at + 2];
    at += 3;
    // A size of 256 needs 768 more words. If they are not all there, reading ends and the sets
    // decoded before are kept.
    if (size == 0 || count - at < 3 * size) break;
    for (auto* ramp : {&ramps.red, &ramps.green, &ramps.blue}) {
      ramp->assign(words + at, words + at + size);
      at += size;
    }
    all.push_back(std::move(ramps));
  }
  return all;
}

}  // namespace

X11Gamma::X11Gamma() : name_(X11Display::atom(kKeptName)) {
  // A monitor that comes, goes or takes another mode has a CRTC of its own.
  const auto forget = [this] { offered_.reset(); };
  const auto watch = [this, forget](QScreen* screen) {
    // With context_ as the receiver, the connection ends when context_ is destroyed, and the
    // lambda is not called on an object that has gone.
    QObject::connect(screen, &QScreen::geometryChanged, &context_, forget);
  };
  for (QScreen* screen : QGuiApplication::screens()) watch(screen);
  QObject::connect(qGuiApp, &QGuiApplication::screenAdded, &context_, [forget, watch](QScreen* screen) {
    forget();
    watch(screen);
  });
  QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, &context_, forget);
  xcb_connection_t* c = X11Display::connection();
  if (!hasRandr(c) || name_ == XCB_NONE) return;
  // What a stillgate that died while the monitors were dimmed left.
  const Owned<xcb_get_property_reply_t> left{xcb_get_property_reply(
      c, xcb_get_property(c, 0, X11Display::root(), name_, XCB_ATOM_ANY, 0, UINT32_MAX / 4), nullptr)};
  if (!left || left->type == XCB_NONE) return;
  if (left->format == 16)
    kept_ = decode(static_cast<const std::uint16_t*>(xcb_get_property_value(left.get())),
                   std::size_t(xcb_get_property_value_length(left.get())) / 2);
  // What cannot be read goes too, or it would be read at every start.
  if (kept_.empty()) xcb_delete_property(c, X11Display::root(), name_);
  giveBack();
  xcb_flush(c);
}

bool X11Gamma::offered() const {
  // Asking takes several round trips, so the answer is kept until a screen is added, removed or
  // changes its geometry.
  if (!offered_) offered_ = !activeCrtcs(X11Display::connection()).empty();
  return *offered_;
}

void X11Gamma::setLevel(float level) {
  xcb_connection_t* c = X11Display::connection();
  // NaN is not >= 1 and would reach the scaling, where rounding it has no defined result.
  if (!c || std::isnan(level)) return;
  if (level >= 1) {
    giveBack();
  } else {
    // Read only while nothing is kept: later the server holds dimmed ramps, which would be taken
    // for the originals and never be undone.
    if (kept_.empty()) keep();
    const double scale = std::max(0.0, double(level));
    for (const auto& ramps : kept_) {
      // Scales a copy and leaves kept_ as it was. At level 0.5 an entry of 65535 becomes 32768,
      // and a following 0.25 gives 16384, not a quarter of the dimmed value.
      Ramps scaled = ramps;
      for (auto* ramp : {&scaled.red, &scaled.green, &scaled.blue})
        for (auto& value : *ramp) value = std::uint16_t(std::lround(value * scale));
      setRamps(c, scaled);
    }
    // If no ramp could be read, nothing was dimmed and the level stays 1.
    level_ = kept_.empty() ? 1 : float(scale);
  }
  xcb_flush(c);
}

void X11Gamma::keep() {
  xcb_connection_t* c = X11Display::connection();
  const auto crtcs = activeCrtcs(c);
  std::vector<xcb_randr_get_crtc_gamma_cookie_t> cookies;
  cookies.reserve(crtcs.size());
  for (const auto& crtc : crtcs) cookies.push_back(xcb_randr_get_crtc_gamma(c, crtc.first));
  for (std::size_t i = 0; i < crtcs.size(); ++i) {
    const Owned<xcb_randr_get_crtc_gamma_reply_t> gamma{
        xcb_randr_get_crtc_gamma_reply(c, cookies[i], nullptr)};
    if (!gamma || gamma->size == 0) continue;
    const auto* red = xcb_randr_get_crtc_gamma_red(gamma.get());
    const auto* green = xcb_randr_get_crtc_gamma_green(gamma.get());
    const auto* blue = xcb_randr_get_crtc_gamma_blue(gamma.get());
    // The three ramps lie inside the reply, which is freed at the end of this pass, so they are
    // copied.
    kept_.push_back(
        {crtcs[i].first, {red, red + gamma->size}, {green, green + gamma->size}, {blue, blue + gamma->size}});
  }
  if (kept_.empty()) return;
  // On the root before any ramp changes, in the same stream of requests.
  const std::vector<std::uint16_t> words = encode(kept_);
  // The atom serves as both name and type of the property. The constructor accepts any type and
  // checks only for the 16-bit format.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, X11Display::root(), name_, name_, 16,
                      std::uint32_t(words.size()), words.data());
}

void X11Gamma::giveBack() {
  xcb_connection_t* c = X11Display::connection();
  level_ = 1;
  if (!c || kept_.empty()) return;
  for (const auto& ramps : kept_) {
    // A CRTC that has gone, or whose ramp changed its size, keeps what it has.
    const std::optional<std::uint16_t> size = gammaSize(c, ramps.crtc);
    // The server refuses a ramp whose length differs from the CRTC's own, so the size is asked
    // again just before.
    if (size && *size == ramps.red.size()) setRamps(c, ramps);
  }
  // Deleted after the ramps are sent: a process that dies in between leaves the property for the
  // next start to restore from. The flush is left to the caller.
  xcb_delete_property(c, X11Display::root(), name_);
  // Empty again, so that the next dimming reads fresh ramps.
  kept_.clear();
}

}  // namespace sg
