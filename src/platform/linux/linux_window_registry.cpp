/*
 * Keeps the application's windows on top of the X stack and has the grabbing window check its
 * grabs when something may have disturbed them. Native events seen by the filter do not act on
 * stacking or grabs directly; they start zero-interval single-shot timers, so a burst of events
 * leads to one restack and one grab check. Windows are held as plain pointers, so each must be
 * removed before it is destroyed.
 */
#include "platform/linux/linux_window_registry.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>

#include "platform/linux/linux_window.h"
#include "platform/linux/x11_display.h"

namespace sg {

LinuxWindowRegistry::LinuxWindowRegistry() {
  restackTimer_.setSingleShot(true);
  restackTimer_.setInterval(0);
  QObject::connect(&restackTimer_, &QTimer::timeout, [this] { restack(); });
  grabCheckTimer_.setSingleShot(true);
  grabCheckTimer_.setInterval(0);
  QObject::connect(&grabCheckTimer_, &QTimer::timeout, [this] {
    // The grabber may have been removed or released between scheduling and this call.
    if (grabber_) grabber_->ensureGrabs();
  });

  // Hear of every top-level window that maps or moves in the stack, adding
  // to whatever Qt already listens for on the root.
  xcb_connection_t* c = X11Display::connection();
  root_ = X11Display::root();
  if (c && root_ != XCB_NONE) {
    auto* attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root_), nullptr);
    // Setting an event mask replaces this client's previous one, so the bits already selected are
    // merged in.
    const uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    std::free(attributes);
    xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
  }
  QCoreApplication::instance()->installNativeEventFilter(this);
}

LinuxWindowRegistry::~LinuxWindowRegistry() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void LinuxWindowRegistry::add(LinuxWindow* window) { windows_.push_back(window); }

void LinuxWindowRegistry::remove(LinuxWindow* window) {
  std::erase(windows_, window);
  if (grabber_ == window) grabber_ = nullptr;
}

void LinuxWindowRegistry::scheduleRestack() {
  if (!restackTimer_.isActive()) restackTimer_.start();
}

void LinuxWindowRegistry::restack() {
  // Each raise goes to the very top, so the last one wins. With shielding A, screen-saver B and
  // shielding C registered in that order, the raises are B, A, C, leaving C topmost.
  for (WindowLevel level : {WindowLevel::screenSaver, WindowLevel::shielding})
    for (LinuxWindow* window : windows_)
      if (window->isVisible() && window->level() == level) X11Display::raise(window->nativeId());
  X11Display::flush();
}

void LinuxWindowRegistry::claimGrabs(LinuxWindow* window) {
  if (grabber_ && grabber_ != window) grabber_->abandonGrabs();
  grabber_ = window;
}

void LinuxWindowRegistry::releaseGrabs(LinuxWindow* window) {
  // A late release from a window that has already lost its claim must not clear the newer grabber.
  if (grabber_ == window) grabber_ = nullptr;
}

bool LinuxWindowRegistry::isOurs(uint32_t native) const {
  return std::any_of(windows_.begin(), windows_.end(),
                     [native](const LinuxWindow* w) { return w->nativeId() == native; });
}

bool LinuxWindowRegistry::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks events sent by another client through SendEvent; clearing it handles them
  // like the server's own, so 0x93 becomes 0x13, a map notification.
  switch (event->response_type & ~0x80) {
    case XCB_MAP_NOTIFY: {
      const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
      // Our own windows are skipped here and under configure, since restacking them produces such
      // events and would otherwise schedule itself again without end.
      if (map->event == root_ && !isOurs(map->window)) scheduleRestack();
      break;
    }
    case XCB_UNMAP_NOTIFY: {
      // Any client may unmap any window; a lock screen that is meant to be
      // up goes straight back.
      const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
      if (unmap->event != root_) break;
      for (LinuxWindow* window : windows_)
        if (window->nativeId() == unmap->window && window->isVisible()) {
          X11Display::map(window->nativeId());
          scheduleRestack();
          // X ends an active grab once its window is no longer viewable, so mapping it again is
          // not enough.
          if (window == grabber_ && !grabCheckTimer_.isActive()) grabCheckTimer_.start();
        }
      break;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
      if (configure->event == root_ && !isOurs(configure->window)) scheduleRestack();
      break;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
      // A popup of ours takes the grab over and drops it when it closes;
      // the grabbing window takes it back.
      const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
      if (grabber_ && focus->event == grabber_->nativeId() && !grabCheckTimer_.isActive())
        grabCheckTimer_.start();
      break;
    }
    default:
      break;
  }
  // False lets Qt process the event as well.
  return false;
}

}  // namespace sg
