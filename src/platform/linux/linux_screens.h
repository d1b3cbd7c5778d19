#pragma once

#include <QObject>
#include <QRectF>
#include <vector>

#include "platform/services/screens.h"

class QScreen;

namespace sg {

// The monitors Qt knows, as frames in points with y growing upward from the
// bottom of the first one.
class LinuxScreens : public QObject, public Screens {
  Q_OBJECT

 public:
  LinuxScreens();
  std::vector<Rect> screens() const override;
  Size displayModeSize() const override;
  void observeChanges(std::function<void()> observer) override;

  // Between our y-up frames and X's y-down coordinates, which have their
  // origin at the top-left of the whole X screen.
  QRectF toNative(Rect frame) const;
  QPointF toNativeOrigin(Point origin, double height) const;
  Rect fromNative(const QRectF& rect) const;

 private:
  void watch(QScreen* screen);
  void changed();

  std::vector<std::function<void()>> observers_;
  bool pending_ = false;
};

}  // namespace sg
