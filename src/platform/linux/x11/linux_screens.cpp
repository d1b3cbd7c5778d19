// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/linux_screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/linux/x11/x11_display.h"

namespace sg {

namespace {

// Below this two coordinates in points are the same.
constexpr double kSameEdge = 1e-6;

int devicePixels(double points, double ratio) { return int(std::lround(points * ratio)); }

double ratioOf(const QScreen* screen) {
  const double ratio = screen ? screen->devicePixelRatio() : 1;
  return ratio > 0 ? ratio : 1;
}

LinuxMonitor monitor(QScreen* screen, QRect device, double ratio) {
  // Whole points that reach over the last device pixel, but not a point
  // further where the ratio divides the size all but exactly.
  const auto points = [ratio](int pixels) { return std::ceil(pixels / ratio - kSameEdge); };
  return {screen, device, QRectF(device.topLeft(), QSizeF(points(device.width()), points(device.height()))),
          ratio};
}

// Where a screen of Qt's lies in device pixels: the RandR monitor it is
// named after, else the one that starts where it starts (Qt keeps a screen's
// top-left in device pixels and scales only its size).
QRect deviceArea(const QScreen& screen, const std::vector<X11Display::Monitor>& randr, double ratio) {
  const std::string name = screen.name().toStdString();
  for (const auto& found : randr)
    if (found.name == name) return found.area;
  const QRect logical = screen.geometry();
  for (const auto& found : randr)
    if (found.area.topLeft() == logical.topLeft()) return found.area;
  return {logical.topLeft(),
          QSize(devicePixels(logical.width(), ratio), devicePixels(logical.height(), ratio))};
}

// Primary first, then the others in Qt's order; without the whole-screen
// entry that a monitor layout can add beside its monitors. With no monitor
// on, Qt has one empty screen: the whole X screen stands in for it, so that
// a lock still covers and holds everything, whichever monitor comes on.
std::vector<LinuxMonitor> readMonitors() {
  const auto randr = X11Display::monitors();
  QScreen* primary = QGuiApplication::primaryScreen();
  std::vector<QScreen*> ordered;
  if (primary) ordered.push_back(primary);
  for (QScreen* screen : QGuiApplication::screens())
    if (screen != primary) ordered.push_back(screen);
  std::vector<LinuxMonitor> found;
  for (QScreen* screen : ordered) {
    if (screen->geometry().isEmpty()) continue;
    const double ratio = ratioOf(screen);
    found.push_back(monitor(screen, deviceArea(*screen, randr, ratio), ratio));
  }
  if (found.empty()) {
    const QRect whole = X11Display::rootGeometry();
    if (!whole.isEmpty()) found.push_back(monitor(primary, whole, ratioOf(primary)));
  }
  if (found.size() <= 2) return found;
  for (size_t i = 0; i < found.size(); ++i) {
    QRect others;
    for (size_t j = 0; j < found.size(); ++j)
      if (j != i) others = others.united(found[j].device);
    if (others == found[i].device) {
      found.erase(found.begin() + std::ptrdiff_t(i));
      break;
    }
  }
  return found;
}

bool sameRect(const QRectF& a, const QRectF& b) {
  return std::abs(a.left() - b.left()) < kSameEdge && std::abs(a.top() - b.top()) < kSameEdge &&
         std::abs(a.right() - b.right()) < kSameEdge && std::abs(a.bottom() - b.bottom()) < kSameEdge;
}

}  // namespace

LinuxScreens::LinuxScreens() {
  for (QScreen* screen : QGuiApplication::screens()) watch(screen);
  connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
    watch(screen);
    changed();
  });
  connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { changed(); });
  connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] { changed(); });
}

void LinuxScreens::watch(QScreen* screen) {
  connect(screen, &QScreen::geometryChanged, this, [this] { changed(); });
  // A new Xft.dpi changes the screen's scale.
  connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { changed(); });
}

void LinuxScreens::changed() {
  monitors_.reset();
  if (pending_) return;
  pending_ = true;
  QTimer::singleShot(0, this, [this] {
    pending_ = false;
    for (const auto& observer : observers_) observer();
  });
}

const std::vector<LinuxMonitor>& LinuxScreens::monitors() const {
  if (!monitors_) monitors_ = readMonitors();
  return *monitors_;
}

QRectF LinuxScreens::mainPoints() const {
  const auto& all = monitors();
  return all.empty() ? QRectF() : all.front().points;
}

LinuxMonitor LinuxScreens::monitorOf(Rect frame) const {
  const auto& all = monitors();
  if (all.empty()) return {};
  const QRectF native = toNative(frame);
  // Monitors of scales below one can reach over others in points.
  for (const LinuxMonitor& candidate : all)
    if (sameRect(candidate.points, native)) return candidate;
  const LinuxMonitor* best = &all.front();
  double most = 0;
  for (const LinuxMonitor& candidate : all) {
    const QRectF shared = candidate.points.intersected(native);
    const double area = shared.width() * shared.height();
    if (area > most) {
      most = area;
      best = &candidate;
    }
  }
  return *best;
}

QRect LinuxScreens::toDevice(Rect frame) const {
  const LinuxMonitor m = monitorOf(frame);
  const QRectF native = toNative(frame);
  if (sameRect(native, m.points)) return m.device;
  const auto x = [&](double at) { return m.device.x() + devicePixels(at - m.points.x(), m.ratio); };
  const auto y = [&](double at) { return m.device.y() + devicePixels(at - m.points.y(), m.ratio); };
  return QRect(QPoint(x(native.left()), y(native.top())), QPoint(x(native.right()), y(native.bottom())))
      .adjusted(0, 0, -1, -1);
}

QPoint LinuxScreens::toDeviceOrigin(Point origin, Rect frame) const {
  const LinuxMonitor m = monitorOf(frame);
  const QPointF native = toNativeOrigin(origin, frame.size.height);
  return m.device.topLeft() + QPoint(devicePixels(native.x() - m.points.x(), m.ratio),
                                     devicePixels(native.y() - m.points.y(), m.ratio));
}

QPointF LinuxScreens::toNativeOrigin(Point origin, double height) const {
  const QRectF main = mainPoints();
  return {main.x() + origin.x, main.y() + main.height() - (origin.y + height)};
}

QRectF LinuxScreens::toNative(Rect frame) const {
  return {toNativeOrigin(frame.origin, frame.size.height), QSizeF(frame.size.width, frame.size.height)};
}

Rect LinuxScreens::fromNative(const QRectF& rect) const {
  const QRectF main = mainPoints();
  return makeRect(rect.x() - main.x(), main.y() + main.height() - (rect.y() + rect.height()), rect.width(),
                  rect.height());
}

std::vector<Rect> LinuxScreens::screens() const {
  std::vector<Rect> frames;
  for (const LinuxMonitor& m : monitors()) frames.push_back(fromNative(m.points));
  return frames;
}

Size LinuxScreens::displayModeSize() const {
  const QRectF main = mainPoints();
  return {main.width(), main.height()};
}

void LinuxScreens::observeChanges(std::function<void()> observer) {
  if (observer) observers_.push_back(std::move(observer));
}

}  // namespace sg
