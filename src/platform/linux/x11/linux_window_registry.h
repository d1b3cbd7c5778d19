// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/process/linux_log.h"
#include "platform/window.h"

namespace sg {

class LinuxWindow;

// Our windows, for stacking them above everyone else's, for finding the
// one that holds the grabs and for undoing what other clients do to them.
class LinuxWindowRegistry : public QAbstractNativeEventFilter {
 public:
  LinuxWindowRegistry();
  ~LinuxWindowRegistry() override;

  void add(LinuxWindow* window);
  void remove(LinuxWindow* window);

  // Raises the visible screen-saver windows, then the visible shielding
  // windows above them: now, or once on the next pass of the event loop.
  void restack();
  void scheduleRestack();
  // Puts one window that is shown, or given a level, in its place among
  // ours with one request: on top, or just under the lowest of ours of a
  // higher level, sent with the next write. A lock raises each window
  // once, not all at each.
  void stackShown(LinuxWindow* window);
  // Restacks on the next pass unless ours are already on top, in order.
  void scheduleStackCheck();

  // The guard's windows stay above ours: we neither fight them for the top
  // of the stack nor take their moves for tampering.
  void noteGuardWindow(uint32_t native);
  void forgetGuardWindows();

  // Only one window grabs at a time; a newer claim wins.
  void claimGrabs(LinuxWindow* window);
  void releaseGrabs(LinuxWindow* window);
  LinuxWindow* grabber() const { return grabber_; }

  // A native window of ours that another client destroyed: what Qt still
  // asks of it fails, and is no news.
  void noteDestroyed(uint32_t native);
  // Logs what another client did to our windows, once a lock for each kind.
  void tell(const std::string& line);

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  // Whether a compositing manager shows opacities and alpha channels,
  // asked of the server at most once a pass of the event loop.
  bool compositing();
  // Asks ahead, while other work waits, so that compositing() need not.
  void askCompositing();

  // The native windows of a level, shown or not.
  std::vector<uint32_t> nativeWindows(WindowLevel level) const;
  // Hears every restack, which comes as a window of ours is shown, made
  // again or given a level.
  void observeRestack(std::function<void()> observer);

 private:
  LinuxWindow* find(uint32_t native) const;
  bool isOurs(uint32_t native) const { return find(native) != nullptr; }
  bool isGuards(uint32_t native) const;
  bool stackedInOrder() const;
  bool isDeadWindowError(const void* message) const;
  bool isRootCopy(const xcb_generic_event_t* event) const;
  void readdressInput(void* message) const;
  void restacked();
  // Undoes what another client did to the place of one of ours; answers
  // whether Qt may skip the notice.
  bool configured(const xcb_configure_notify_event_t* configure);
  // Whether Qt may skip an expose: the server exposes a window that it maps,
  // which Qt, hearing of the map, has painted whole already.
  bool exposedByMap(const xcb_generic_event_t* event);

  std::vector<LinuxWindow*> windows_;
  std::vector<uint32_t> destroyed_;
  std::vector<uint32_t> guardWindows_;
  std::vector<std::string> told_;
  std::vector<std::function<void()>> restackObservers_;
  // Our native windows in the order we last stacked them, bottom first.
  std::vector<uint32_t> stacked_;
  // The window whose map the events now read tell of.
  uint32_t mapping_ = 0;
  std::optional<bool> compositing_;
  unsigned compositingAsked_ = 0;
  QTimer compositingTimer_;
  LinuxWindow* grabber_ = nullptr;
  uint32_t root_ = 0;
  QTimer restackTimer_;
  QTimer stackCheckTimer_;
  QTimer grabCheckTimer_;
  LinuxLog log_;
};

}  // namespace sg
