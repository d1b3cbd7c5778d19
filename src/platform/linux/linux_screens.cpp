/*
 * Lists the monitors and converts between Qt's coordinates, where y grows downward, and the
 * program's, where y grows upward from the bottom left corner of the main screen. The geometry is
 * read from Qt at each call and not cached, so results follow the current layout. Qt's screen
 * signals are gathered into one call of the observers per pass of the event loop.
 */
#include "platform/linux/linux_screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "platform/linux/x11_display.h"

namespace sg {

namespace {

// Primary first, then the others in Qt's order; without the whole-screen
// entry that a monitor layout can add beside its monitors. With no monitor
// on, Qt has one empty screen: the whole X screen stands in for it, so that
// a lock still covers and holds everything, whichever monitor comes on.
std::vector<QRect> orderedGeometries() {
  std::vector<QRect> rects;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary && !primary->geometry().isEmpty()) rects.push_back(primary->geometry());
  for (QScreen* screen : QGuiApplication::screens())
    if (screen != primary && !screen->geometry().isEmpty()) rects.push_back(screen->geometry());
  if (rects.empty()) {
    const QRect whole = X11Display::rootGeometry();
    if (!whole.isEmpty()) rects.push_back(whole);
  }
  // With two entries, one equal to the other means mirrored monitors, not a whole-screen entry, so
  // both stay.
  if (rects.size() <= 2) return rects;
  for (size_t i = 0; i < rects.size(); ++i) {
    QRect others;
    for (size_t j = 0; j < rects.size(); ++j)
      if (j != i) others = others.united(rects[j]);
    // Monitors at 0 and 1920, each 1920x1080, unite to 3840x1080, so a third entry of that size is
    // dropped. If the primary is dropped, the next entry becomes the main screen.
    if (others == rects[i]) {
      rects.erase(rects.begin() + std::ptrdiff_t(i));
      break;
    }
  }
  return rects;
}

}  // namespace

LinuxScreens::LinuxScreens() {
  // screenAdded tells only of later screens, so those already there are watched here.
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
}

void LinuxScreens::changed() {
  if (pending_) return;
  pending_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the observers run, so a change that arises during their calls schedules
    // another round.
    pending_ = false;
    for (const auto& observer : observers_) observer();
  });
}

namespace {
QRect mainGeometry() {
  const auto rects = orderedGeometries();
  // With no screen at all the height is 0, and conversions just flip y about zero.
  return rects.empty() ? QRect() : rects.front();
}
}  // namespace

QPointF LinuxScreens::toNativeOrigin(Point origin, double height) const {
  const QRect main = mainGeometry();
  // The program's origin is the lower left corner, Qt's the upper left, hence the added height. On
  // a 1080 high main screen at 0, y 200 with height 300 becomes 1080 - 500 = 580.
  return {main.x() + origin.x, main.y() + main.height() - (origin.y + height)};
}

QRectF LinuxScreens::toNative(Rect frame) const {
  return {toNativeOrigin(frame.origin, frame.size.height), QSizeF(frame.size.width, frame.size.height)};
}

Rect LinuxScreens::fromNative(const QRectF& rect) const {
  const QRect main = mainGeometry();
  // The inverse of toNative(): y 580 with height 300 gives 1080 - 880 = 200 again.
  return makeRect(rect.x() - main.x(), main.y() + main.height() - (rect.y() + rect.height()), rect.width(),
                  rect.height());
}

std::vector<Rect> LinuxScreens::screens() const {
  std::vector<Rect> frames;
  // The main screen comes first, with its origin at 0, 0; a monitor to its left has a negative x.
  for (const QRect& r : orderedGeometries()) frames.push_back(fromNative(r));
  return frames;
}

Size LinuxScreens::displayModeSize() const {
  const auto rects = orderedGeometries();
  if (rects.empty()) return {};
  return {double(rects.front().width()), double(rects.front().height())};
}

void LinuxScreens::observeChanges(std::function<void()> observer) {
  // An empty function is dropped, since calling it would throw.
  if (observer) observers_.push_back(std::move(observer));
}

}  // namespace sg
