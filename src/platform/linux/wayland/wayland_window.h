// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/linux/qt/scene_painter.h"
#include "platform/window.h"

class QPainter;

namespace sg {

class LinuxEvents;
class WaylandScene;

// A borderless window on Wayland: no surface of its own, but a part of
// what the lock surfaces show (WaylandScene), at its frame and level.
class WaylandWindow : public Window {
 public:
  WaylandWindow(Rect frame, WaylandScene& scene, const LinuxEvents& events);
  ~WaylandWindow() override;
  WaylandWindow(const WaylandWindow&) = delete;
  WaylandWindow& operator=(const WaylandWindow&) = delete;

  // Paints the window with its origin at the painter's, y down.
  void paint(QPainter& painter);
  bool animating() { return painter_.animating(); }
  // A key from the lock surfaces, seen by every observer of events first.
  void deliverKey(const Event& event);

 protected:
  void frameDidChange() override;
  void levelDidChange() override;
  void alphaDidChange() override;
  void backgroundDidChange() override;
  void contentDidChange() override;
  void didOrderFront() override;
  void didOrderOut() override;
  void keyStatusDidChange() override;

 private:
  WaylandScene& scene_;
  const LinuxEvents& events_;
  ScenePainter painter_;
};

}  // namespace sg
