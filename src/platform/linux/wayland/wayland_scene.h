// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QTimer>
#include <functional>
#include <vector>

class QPainter;

namespace sg {

class LinuxScreens;
class WaylandWindow;

// Our borderless windows on Wayland, where no window of ours may cover the
// screen: while locked, each output's lock surface shows the part of them
// that lies on it, stacked by level.
class WaylandScene {
 public:
  explicit WaylandScene(LinuxScreens& screens);

  void add(WaylandWindow* window);
  void remove(WaylandWindow* window);
  // A window changed what it shows: the surfaces are painted again after
  // the current event, once for any number of changes.
  void changed();
  void observeChanges(std::function<void()> observer);

  // Paints the shown windows over `area`, in logical pixels of the
  // compositor, y down; the painter's origin is the area's top-left.
  void paint(QPainter& painter, QRectF area);
  // A press of the main button at a point in logical pixels, y down: for
  // the topmost shown window there, after the current event.
  void pressAt(QPointF at);
  // The shown key window, which gets the keys; none while there is none.
  WaylandWindow* keyWindow() const;
  LinuxScreens& screens() const { return screens_; }

 private:
  LinuxScreens& screens_;
  std::vector<WaylandWindow*> windows_;
  std::vector<std::function<void()>> observers_;
  QTimer repaint_;
  // Rotations keep the surfaces being painted at this pace.
  QTimer frames_;
  // What runs after the current event, which goes with the scene.
  QObject calls_;
};

}  // namespace sg
