// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/wayland/wayland_scene.h"

#include <QPainter>
#include <algorithm>

#include "platform/linux/wayland/wayland_window.h"
#include "platform/linux/x11/linux_screens.h"

namespace sg {

namespace {
constexpr int kFrameMs = 16;
}  // namespace

WaylandScene::WaylandScene(LinuxScreens& screens) : screens_(screens) {
  repaint_.setSingleShot(true);
  repaint_.setInterval(0);
  QObject::connect(&repaint_, &QTimer::timeout, [this] {
    for (const auto& observer : observers_) observer();
  });
  frames_.setInterval(kFrameMs);
  QObject::connect(&frames_, &QTimer::timeout, [this] {
    const bool any = std::any_of(windows_.begin(), windows_.end(), [](WaylandWindow* window) {
      return window->isVisible() && window->animating();
    });
    if (!any) frames_.stop();
    for (const auto& observer : observers_) observer();
  });
}

void WaylandScene::add(WaylandWindow* window) { windows_.push_back(window); }

void WaylandScene::remove(WaylandWindow* window) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
  changed();
}

void WaylandScene::changed() {
  repaint_.start();
  const bool any = std::any_of(windows_.begin(), windows_.end(), [](WaylandWindow* window) {
    return window->isVisible() && window->animating();
  });
  if (any && !frames_.isActive()) frames_.start();
}

void WaylandScene::observeChanges(std::function<void()> observer) {
  observers_.push_back(std::move(observer));
}

void WaylandScene::paint(QPainter& painter, QRectF area) {
  std::vector<WaylandWindow*> shown;
  for (WaylandWindow* window : windows_)
    if (window->isVisible()) shown.push_back(window);
  std::stable_sort(shown.begin(), shown.end(),
                   [](const WaylandWindow* a, const WaylandWindow* b) { return a->level() < b->level(); });
  for (WaylandWindow* window : shown) {
    const QRectF at = screens_.toNative(window->frame());
    if (!at.intersects(area)) continue;
    painter.save();
    painter.translate(at.topLeft() - area.topLeft());
    painter.setClipRect(QRectF(QPointF(0, 0), at.size()));
    painter.setOpacity(std::clamp(window->alphaValue(), 0.0, 1.0));
    window->paint(painter);
    painter.restore();
  }
}

void WaylandScene::pressAt(QPointF at) {
  WaylandWindow* hit = nullptr;
  for (WaylandWindow* window : windows_) {
    if (!window->isVisible() || !screens_.toNative(window->frame()).contains(at)) continue;
    if (!hit || window->level() >= hit->level()) hit = window;
  }
  if (!hit) return;
  const QRectF frame = screens_.toNative(hit->frame());
  const Point point{at.x() - frame.x(), frame.bottom() - at.y()};
  // The action may close or end the very window: it runs after the event,
  // if the window is still ours then.
  QTimer::singleShot(0, &calls_, [this, hit, point] {
    if (std::find(windows_.begin(), windows_.end(), hit) != windows_.end()) hit->mouseDown(point);
  });
}

WaylandWindow* WaylandScene::keyWindow() const {
  for (WaylandWindow* window : windows_)
    if (window->isVisible() && window->isKeyWindow()) return window;
  return nullptr;
}

}  // namespace sg
