// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/linux_window_registry.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QRect>
#include <algorithm>
#include <utility>

#include "platform/linux/x11/linux_window.h"
#include "platform/linux/x11/x11_display.h"

namespace sg {

namespace {
// Ids of native windows that another client destroyed, kept for silencing
// what Qt still asks of them; a few suffice.
constexpr std::size_t kDestroyedKept = 16;
}  // namespace

LinuxWindowRegistry::LinuxWindowRegistry() {
  restackTimer_.setSingleShot(true);
  restackTimer_.setInterval(0);
  QObject::connect(&restackTimer_, &QTimer::timeout, [this] { restack(); });
  stackCheckTimer_.setSingleShot(true);
  stackCheckTimer_.setInterval(0);
  QObject::connect(&stackCheckTimer_, &QTimer::timeout, [this] {
    if (stackedInOrder()) return;
    restack();
    tell("Another program lowered, moved or resized a lock screen window; it is put back.");
  });
  compositingTimer_.setSingleShot(true);
  compositingTimer_.setInterval(0);
  QObject::connect(&compositingTimer_, &QTimer::timeout, [this] { compositing_.reset(); });
  grabCheckTimer_.setSingleShot(true);
  grabCheckTimer_.setInterval(0);
  QObject::connect(&grabCheckTimer_, &QTimer::timeout, [this] {
    if (grabber_) grabber_->ensureGrabs();
  });

  // Hear of every top-level window that maps or moves in the stack.
  root_ = X11Display::root();
  X11Display::listenToRoot(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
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

LinuxWindow* LinuxWindowRegistry::find(uint32_t native) const {
  const auto found = std::find_if(windows_.begin(), windows_.end(),
                                  [native](const LinuxWindow* w) { return w->nativeId() == native; });
  return found == windows_.end() ? nullptr : *found;
}

void LinuxWindowRegistry::scheduleRestack() {
  if (!restackTimer_.isActive()) restackTimer_.start();
}

void LinuxWindowRegistry::scheduleStackCheck() {
  if (!stackCheckTimer_.isActive()) stackCheckTimer_.start();
}

void LinuxWindowRegistry::restack() {
  // The guard raises its own above ours in turn, which is no news.
  for (WindowLevel level : {WindowLevel::screenSaver, WindowLevel::shielding})
    for (LinuxWindow* window : windows_)
      if (window->isVisible() && window->level() == level) {
        X11Display::raise(window->nativeId());
        std::erase(stacked_, window->nativeId());
        stacked_.push_back(window->nativeId());
      }
  X11Display::flush();
  restacked();
}

void LinuxWindowRegistry::stackShown(LinuxWindow* window) {
  // Windows of the normal level keep their place, below ours that shield.
  if (window->level() == WindowLevel::normal) return restacked();
  const uint32_t native = window->nativeId();
  std::erase(stacked_, native);
  const auto higher = std::find_if(stacked_.begin(), stacked_.end(), [this, window](uint32_t other) {
    const LinuxWindow* found = find(other);
    return found && found->isVisible() && found->level() > window->level();
  });
  if (higher == stacked_.end()) {
    X11Display::raise(native);
    stacked_.push_back(native);
  } else {
    X11Display::stackBelow(native, *higher);
    stacked_.insert(higher, native);
  }
  restacked();
}

void LinuxWindowRegistry::restacked() {
  for (const auto& observer : restackObservers_) observer();
}

void LinuxWindowRegistry::askCompositing() {
  if (!compositing_ && compositingAsked_ == 0) compositingAsked_ = X11Display::askCompositing();
}

bool LinuxWindowRegistry::compositing() {
  if (!compositing_) {
    compositing_ = compositingAsked_ != 0 ? X11Display::compositingAnswer(std::exchange(compositingAsked_, 0))
                                          : X11Display::compositing();
    compositingTimer_.start();
  }
  return *compositing_;
}

std::vector<uint32_t> LinuxWindowRegistry::nativeWindows(WindowLevel level) const {
  std::vector<uint32_t> found;
  for (const LinuxWindow* window : windows_)
    if (window->level() == level) found.push_back(window->nativeId());
  return found;
}

void LinuxWindowRegistry::observeRestack(std::function<void()> observer) {
  restackObservers_.push_back(std::move(observer));
}

void LinuxWindowRegistry::noteGuardWindow(uint32_t native) { guardWindows_.push_back(native); }

void LinuxWindowRegistry::forgetGuardWindows() { guardWindows_.clear(); }

bool LinuxWindowRegistry::isGuards(uint32_t native) const {
  return std::find(guardWindows_.begin(), guardWindows_.end(), native) != guardWindows_.end();
}

bool LinuxWindowRegistry::stackedInOrder() const {
  // Our visible windows above the normal level end the stack, but for the
  // guard's above them, the lower levels below the higher.
  auto order = X11Display::stackingOrder();
  std::erase_if(order, [this](uint32_t native) { return isGuards(native); });
  const auto raised = [](const LinuxWindow* window) {
    return window && window->isVisible() && window->level() != WindowLevel::normal;
  };
  const auto ours = std::size_t(std::count_if(
      order.begin(), order.end(), [this, &raised](uint32_t native) { return raised(find(native)); }));
  WindowLevel lowest = WindowLevel::screenSaver;
  for (auto it = order.end() - std::ptrdiff_t(ours); it != order.end(); ++it) {
    const LinuxWindow* window = find(*it);
    if (!raised(window) || window->level() < lowest) return false;
    lowest = window->level();
  }
  return true;
}

void LinuxWindowRegistry::claimGrabs(LinuxWindow* window) {
  if (grabber_ == window) return;
  if (grabber_) grabber_->abandonGrabs();
  grabber_ = window;
  // Installed again, so that this filter comes first: while we hold the
  // keyboard, the keys addressed to the root are the lock screen's, also
  // those that make a global shortcut.
  QCoreApplication::instance()->installNativeEventFilter(this);
}

void LinuxWindowRegistry::releaseGrabs(LinuxWindow* window) {
  if (grabber_ != window) return;
  grabber_ = nullptr;
  told_.clear();
}

void LinuxWindowRegistry::noteDestroyed(uint32_t native) {
  std::erase(stacked_, native);
  destroyed_.push_back(native);
  if (destroyed_.size() > kDestroyedKept) destroyed_.erase(destroyed_.begin());
}

void LinuxWindowRegistry::tell(const std::string& line) {
  // Once a lock for each kind: a client that tampers in a loop must not
  // flood the log.
  if (std::find(told_.begin(), told_.end(), line) != told_.end()) return;
  told_.push_back(line);
  log_.log(line);
}

bool LinuxWindowRegistry::isDeadWindowError(const void* message) const {
  const auto* error = static_cast<const xcb_generic_error_t*>(message);
  return (error->error_code == XCB_WINDOW || error->error_code == XCB_DRAWABLE) &&
         std::find(destroyed_.begin(), destroyed_.end(), error->resource_id) != destroyed_.end();
}

void LinuxWindowRegistry::readdressInput(void* message) const {
  // Key, button and motion events share one layout. Those of our grabs on
  // the root go to the grabbing window, where Qt expects them.
  auto* input = static_cast<xcb_key_press_event_t*>(message);
  if (!grabber_ || input->event != root_) return;
  const QPoint origin = grabber_->nativeOrigin();
  input->event = grabber_->nativeId();
  input->child = XCB_NONE;
  input->event_x = int16_t(input->root_x - origin.x());
  input->event_y = int16_t(input->root_y - origin.y());
}

bool LinuxWindowRegistry::isRootCopy(const xcb_generic_event_t* event) const {
  // Only we ask for what happens to the root's children; Qt would take
  // each of them for a change of the screens and read every monitor again.
  // The first window field of these events is the one that heard it.
  switch (event->response_type & ~0x80) {
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_CONFIGURE_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
    case XCB_GRAVITY_NOTIFY: {
      const auto* notify = reinterpret_cast<const xcb_map_notify_event_t*>(event);
      return notify->event == root_ && notify->window != root_;
    }
    default:
      return false;
  }
}

bool LinuxWindowRegistry::exposedByMap(const xcb_generic_event_t* event) {
  // The server sends a map's notices and exposes one after the other, with
  // nothing between; an expose that comes later is of something that went
  // away from over the window, which Qt must paint.
  switch (event->response_type & ~0x80) {
    case XCB_MAP_NOTIFY: {
      const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
      mapping_ = isOurs(map->window) ? map->window : 0;
      return false;
    }
    case XCB_EXPOSE: {
      const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
      const bool skipped = mapping_ != 0 && expose->window == mapping_;
      if (!skipped || expose->count == 0) mapping_ = 0;
      return skipped;
    }
    default:
      mapping_ = 0;
      return false;
  }
}

bool LinuxWindowRegistry::configured(const xcb_configure_notify_event_t* configure) {
  if (configure->event == root_) {
    if (!isOurs(configure->window) && !isGuards(configure->window)) scheduleRestack();
    return false;
  }
  LinuxWindow* window = configure->event == configure->window ? find(configure->window) : nullptr;
  if (!window) return false;
  const QRect at(configure->x, configure->y, configure->width, configure->height);
  window->configured(at);
  scheduleStackCheck();
  // Qt asks the server where the window is at every notice: one that only
  // restacks it would cost a round trip and tell nothing.
  return !(configure->response_type & 0x80) && !window->newToQt(at);
}

bool LinuxWindowRegistry::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if (exposedByMap(event)) return true;
  switch (event->response_type & ~0x80) {
    case 0:
      return isDeadWindowError(message);
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
      readdressInput(message);
      break;
    case XCB_MAP_NOTIFY: {
      const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
      if (map->event == root_ && !isOurs(map->window) && !isGuards(map->window)) scheduleRestack();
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
          if (window == grabber_ && !grabCheckTimer_.isActive()) grabCheckTimer_.start();
        }
      break;
    }
    // Of what happens to our own windows, the copy that their own event
    // mask brings is enough; it comes wherever the window is.
    case XCB_DESTROY_NOTIFY: {
      const auto* destroy = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
      if (destroy->event == root_) std::erase(guardWindows_, destroy->window);
      if (destroy->event != destroy->window) break;
      if (LinuxWindow* window = find(destroy->window)) window->nativeDestroyed();
      break;
    }
    case XCB_REPARENT_NOTIFY: {
      const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
      if (reparent->event != reparent->window || reparent->parent == root_) break;
      if (LinuxWindow* window = find(reparent->window)) window->reparented();
      break;
    }
    case XCB_CONFIGURE_NOTIFY:
      if (configured(reinterpret_cast<const xcb_configure_notify_event_t*>(event))) return true;
      break;
    case XCB_PROPERTY_NOTIFY: {
      const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      if (property->atom != X11Display::opacityAtom()) break;
      if (LinuxWindow* window = find(property->window)) window->opacityChanged();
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
  return isRootCopy(event);
}

}  // namespace sg
