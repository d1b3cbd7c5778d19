// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/wayland/wayland_presentation.h"

#include <wayland-client.h>

#include <algorithm>

#include "ext-session-lock-v1-client.h"
#include "platform/linux/process/guard_link.h"
#include "platform/linux/wayland/lock_surface.h"
#include "platform/linux/wayland/wayland_client.h"
#include "platform/linux/wayland/wayland_keys.h"
#include "platform/linux/wayland/wayland_pointer.h"
#include "platform/linux/wayland/wayland_scene.h"
#include "platform/linux/wayland/wayland_window.h"

namespace sg {

namespace {

constexpr int kRetryMs = 1000;

constexpr const char* kRefused =
    "The compositor refused the session lock: another screen locker holds the session. Stillgate keeps "
    "trying.";
constexpr const char* kEnded = "The compositor ended the session lock; Stillgate locks it again.";

}  // namespace

WaylandPresentation::WaylandPresentation(WaylandClient& client, WaylandScene& scene, GuardLink& guard,
                                         Log& log, std::function<void(const std::string&)> refused)
    : client_(client), scene_(scene), guard_(guard), log_(log), refused_(std::move(refused)) {
  keys_ = std::make_unique<WaylandKeys>(client_, [this](const Event& event) {
    // Keys come only to lock surfaces, and only while locked.
    if (WaylandWindow* window = scene_.keyWindow(); window && holding_) window->deliverKey(event);
  });
  pointer_ = std::make_unique<WaylandPointer>(client_, [this](wl_surface* surface, QPointF at) {
    if (!holding_) return;
    for (const auto& lockSurface : surfaces_)
      if (lockSurface->surface() == surface) scene_.pressAt(at + lockSurface->output().logical.topLeft());
  });
  client_.observeOutputs([this](WaylandOutput& output, bool present) {
    if (!present) return removeSurface(output);
    // An output of a new scale is painted again at it.
    for (const auto& surface : surfaces_)
      if (&surface->output() == &output) return surface->update();
    if (lock_) addSurface(output);
  });
  scene_.observeChanges([this] {
    for (const auto& surface : surfaces_) surface->update();
  });
  retry_.setSingleShot(true);
  retry_.setInterval(kRetryMs);
  QObject::connect(&retry_, &QTimer::timeout, [this] {
    if (holding_ && !lock_) requestLock();
  });
}

WaylandPresentation::~WaylandPresentation() {
  // A lock that we leave behind stays: the compositor keeps the session
  // locked without us.
  surfaces_.clear();
}

bool WaylandPresentation::holdInput(bool hold) {
  if (hold == holding_) return true;
  holding_ = hold;
  if (hold) {
    lockDownTold_ = false;
    guard_.send(guard::Kind::lock);
    requestLock();
    return true;
  }
  retry_.stop();
  endLock();
  guard_.send(guard::Kind::unlock);
  report({});
  return true;
}

void WaylandPresentation::requestLock() {
  static const ext_session_lock_v1_listener listener = {
      .locked = [](void* data, ext_session_lock_v1*) { static_cast<WaylandPresentation*>(data)->locked(); },
      .finished = [](void* data,
                     ext_session_lock_v1*) { static_cast<WaylandPresentation*>(data)->finished(); },
  };
  locked_ = false;
  lock_ = ext_session_lock_manager_v1_lock(client_.lockManager());
  ext_session_lock_v1_add_listener(lock_, &listener, this);
  for (WaylandOutput* output : client_.outputs()) addSurface(*output);
  client_.flush();
}

void WaylandPresentation::addSurface(WaylandOutput& output) {
  const bool has = std::any_of(surfaces_.begin(), surfaces_.end(),
                               [&output](const auto& surface) { return &surface->output() == &output; });
  if (has) return;
  surfaces_.push_back(std::make_unique<LockSurface>(
      client_, lock_, output, [this](QPainter& painter, QRectF area) { scene_.paint(painter, area); }));
  client_.flush();
}

void WaylandPresentation::removeSurface(const WaylandOutput& output) {
  surfaces_.erase(std::remove_if(surfaces_.begin(), surfaces_.end(),
                                 [&output](const auto& surface) { return &surface->output() == &output; }),
                  surfaces_.end());
}

void WaylandPresentation::locked() {
  locked_ = true;
  report({});
  if (lockDownTold_ || !holding_) return;
  lockDownTold_ = true;
  for (const auto& observer : lockDownObservers_) observer();
}

void WaylandPresentation::finished() {
  const bool wasLocked = locked_;
  // After `finished` the lock may only be destroyed, never unlocked.
  surfaces_.clear();
  ext_session_lock_v1_destroy(lock_);
  lock_ = nullptr;
  locked_ = false;
  client_.flush();
  if (!holding_) return;
  if (wasLocked) {
    log_.log(kEnded);
    requestLock();
    return;
  }
  // Logged once a lock; each `stillgate --lock` that waits meanwhile is told.
  if (!reported_.any()) log_.log(kRefused);
  refused_(kRefused);
  report({.keyboard = true, .pointer = true});
  retry_.start();
}

void WaylandPresentation::endLock() {
  // Whether the compositor has locked decides how the lock may end, and its
  // `locked` may be on its way: it is read first.
  if (lock_ && !locked_) wl_display_roundtrip(client_.display());
  if (!lock_) return;
  surfaces_.clear();
  // Before `locked`, a lock may only be destroyed; the compositor then
  // unlocks as it is done with it.
  if (locked_)
    ext_session_lock_v1_unlock_and_destroy(lock_);
  else
    ext_session_lock_v1_destroy(lock_);
  lock_ = nullptr;
  locked_ = false;
  client_.flush();
}

void WaylandPresentation::report(InputRefusal refusal) {
  if (refusal == reported_) return;
  reported_ = refusal;
  for (const auto& observer : refusalObservers_) observer(refusal);
}

void WaylandPresentation::observeRefusal(std::function<void(InputRefusal)> observer) {
  refusalObservers_.push_back(std::move(observer));
}

bool WaylandPresentation::keepCovered(std::function<void()>) { return true; }

void WaylandPresentation::observeLockDown(std::function<void()> observer) {
  lockDownObservers_.push_back(std::move(observer));
}

}  // namespace sg
