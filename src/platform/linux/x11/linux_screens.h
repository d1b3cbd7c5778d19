// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>
#include <QRectF>
#include <optional>
#include <vector>

#include "platform/services/screens.h"

class QScreen;

namespace sg {

// A monitor in the X server's device pixels, and the frame in points that
// the lock screen is laid out in there. Points are Qt's device-independent
// pixels of the monitor's screen, drawn `ratio` device pixels each. The
// frame starts where the monitor starts, as Qt's screens do, and is rounded
// up to whole points: what the core lays out over it covers every pixel.
struct LinuxMonitor {
  QScreen* screen = nullptr;
  QRect device;
  // y down, on X's origin.
  QRectF points;
  double ratio = 1;
};

// The monitors Qt knows, as frames in points with y growing upward from the
// bottom of the first one.
class LinuxScreens : public QObject, public Screens {
  Q_OBJECT

 public:
  LinuxScreens();
  std::vector<Rect> screens() const override;
  Size displayModeSize() const override;
  void observeChanges(std::function<void()> observer) override;

  // The main monitor first. Read from the server once per change.
  const std::vector<LinuxMonitor>& monitors() const;
  // The monitor that holds the most of a frame; the main one when none does.
  LinuxMonitor monitorOf(Rect frame) const;
  // A frame in the device pixels of its monitor: a monitor's own frame is
  // exactly that monitor, whatever its scale.
  QRect toDevice(Rect frame) const;
  // Where a frame of `frame`'s size would start with `origin`, in device
  // pixels reckoned on `frame`'s monitor: the places a window passes by.
  QPoint toDeviceOrigin(Point origin, Rect frame) const;

  // Between our y-up frames and X's y-down coordinates in points, which have
  // their origin at the top-left of the whole X screen, as Qt's
  // device-independent geometry of windows has.
  QRectF toNative(Rect frame) const;
  QPointF toNativeOrigin(Point origin, double height) const;
  Rect fromNative(const QRectF& rect) const;

 private:
  void watch(QScreen* screen);
  void changed();
  QRectF mainPoints() const;

  std::vector<std::function<void()>> observers_;
  mutable std::optional<std::vector<LinuxMonitor>> monitors_;
  bool pending_ = false;
};

}  // namespace sg
