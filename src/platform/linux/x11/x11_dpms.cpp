// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/x11_dpms.h"

#include <xcb/dpms.h>
#include <xcb/xcb.h>

#include "guard/owned_reply.h"
#include "platform/linux/x11/x11_display.h"

namespace sg {

namespace {

using guard::Owned;

// Any request of an extension that the server lacks would wait for ever.
bool hasDpms(xcb_connection_t* c) {
  const xcb_query_extension_reply_t* dpms = c ? xcb_get_extension_data(c, &xcb_dpms_id) : nullptr;
  return dpms && dpms->present;
}

Owned<xcb_dpms_info_reply_t> info(xcb_connection_t* c) {
  return Owned<xcb_dpms_info_reply_t>{xcb_dpms_info_reply(c, xcb_dpms_info(c), nullptr)};
}

}  // namespace

X11Dpms::X11Dpms() : mark_(X11Display::atom("_STILLGATE_DPMS_ENABLED")) {
  xcb_connection_t* c = X11Display::connection();
  if (!hasDpms(c) || !X11Display::rootNumber(mark_)) return;
  // Left by a stillgate that died with the monitors off: it had enabled DPMS.
  X11Display::deleteRootProperty(mark_);
  xcb_dpms_disable(c);
  xcb_flush(c);
}

bool X11Dpms::offered() const {
  xcb_connection_t* c = X11Display::connection();
  if (!hasDpms(c)) return false;
  const Owned<xcb_dpms_capable_reply_t> capable{xcb_dpms_capable_reply(c, xcb_dpms_capable(c), nullptr)};
  return capable && capable->capable;
}

bool X11Dpms::isOn() const {
  xcb_connection_t* c = X11Display::connection();
  if (!hasDpms(c)) return false;
  const auto now = info(c);
  return now && (!now->state || now->power_level == XCB_DPMS_DPMS_MODE_ON);
}

void X11Dpms::setOn(bool on) {
  xcb_connection_t* c = X11Display::connection();
  if (!hasDpms(c)) return;
  const auto now = info(c);
  if (!now) return;
  if (on) {
    // Disabling turns the monitors on as well.
    if (enabledByUs_) {
      xcb_dpms_disable(c);
      X11Display::deleteRootProperty(mark_);
      enabledByUs_ = false;
    } else if (now->state) {
      xcb_dpms_force_level(c, XCB_DPMS_DPMS_MODE_ON);
    }
  } else {
    if (!now->state) {
      X11Display::setRootNumber(mark_, 1);
      xcb_dpms_enable(c);
      enabledByUs_ = true;
    }
    xcb_dpms_force_level(c, XCB_DPMS_DPMS_MODE_OFF);
  }
  xcb_flush(c);
}

}  // namespace sg
