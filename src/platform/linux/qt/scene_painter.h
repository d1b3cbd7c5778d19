// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRectF>
#include <chrono>
#include <map>
#include <memory>

#include "platform/window.h"

class QPainter;

namespace sg {

// Draws a window's background and view tree, and plays the rotations the
// core asks of its views.
class ScenePainter {
 public:
  // The painter's origin is the window's top-left corner, y down. A
  // see-through background shows `behind` through it.
  void paint(QPainter& painter, const Window& window, const QImage& behind = QImage());

  // Picks up rotations started since the last look; answers whether one is
  // still playing, so that the window keeps repainting.
  bool noteChanges(const Window& window);
  bool animating();

 private:
  struct Swing {
    std::weak_ptr<View> view;
    RotationAnimation animation;
    std::chrono::steady_clock::time_point start;
    bool playing = false;
  };

  void paintView(QPainter& painter, const View& view, double parentHeight);
  void paintContent(QPainter& painter, const View& view);
  double angleOf(const View& view) const;
  void scan(const View& view);

  struct ShadowLayer {
    struct Key {
      const void* pixels = nullptr;
      QRectF target;
      QSizeF size;
      Shadow shadow;
      double ratio = 1;
      bool operator==(const Key&) const = default;
    };
    std::weak_ptr<View> view;
    Key key;
    QImage layer;
  };

  std::map<const View*, Swing> swings_;
  std::map<const View*, ShadowLayer> shadows_;
};

}  // namespace sg
