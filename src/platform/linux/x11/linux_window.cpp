// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/linux_window.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/linux/qt/linux_events.h"
#include "platform/linux/qt/linux_images.h"
#include "platform/linux/qt/translations.h"
#include "platform/linux/x11/linux_presentation.h"
#include "platform/linux/x11/linux_screens.h"
#include "platform/linux/x11/linux_window_registry.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_pixels.h"

namespace sg {

namespace {

constexpr int kGrabRetryMs = 10;
// While the grabs are held they are confirmed now and then: a popup of ours
// can take them over and drop them without telling us.
constexpr int kGrabCheckMs = 250;
constexpr int kFrameMs = 16;
// Well after an unlock has let go of the keyboard and cleared the screen.
constexpr int kDropDelayMs = 250;

// Opacities as the server keeps them, in steps of 2^-32.
constexpr double kOpacityTolerance = 1e-6;

constexpr const char* kDestroyed = "Another program destroyed a lock screen window; it is built again.";
constexpr const char* kReparented = "Another program took a lock screen window into its own; it is put back.";
constexpr const char* kMoved =
    "Another program lowered, moved or resized a lock screen window; it is put back.";
constexpr const char* kTransparent =
    "Another program made a lock screen window transparent; it is made opaque again.";

int milliseconds(double seconds) { return int(std::lround(std::max(0.0, seconds) * 1000)); }

QRect rounded(const QRectF& r) {
  return QRect(int(std::lround(r.x())), int(std::lround(r.y())), int(std::lround(r.width())),
               int(std::lround(r.height())));
}

}  // namespace

void closePopups() {
  while (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    if (QApplication::activePopupWidget() == popup) {
      popup->hide();
      if (QApplication::activePopupWidget() == popup) break;
    }
  }
}

SceneWidget::SceneWidget(LinuxWindow& owner) : owner_(owner) {
  // Dead keys and compose sequences are resolved by the input method, which
  // serves only widgets that take its input. What is typed here is secret.
  setAttribute(Qt::WA_InputMethodEnabled);
  setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                      Qt::ImhNoAutoUppercase);
}

void SceneWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  owner_.painter_.paint(painter, owner_, owner_.behind_);
  if (owner_.prewarming_) QTimer::singleShot(0, this, [this] { owner_.endPrewarm(); });
}

bool SceneWidget::event(QEvent* event) {
  // Activation changes nothing we draw; Qt would repaint the whole window.
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) return true;
  return QWidget::event(event);
}

void SceneWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) owner_.clicked(event->position());
}

void SceneWidget::keyPressEvent(QKeyEvent* event) { owner_.handleKey(*event); }
void SceneWidget::keyReleaseEvent(QKeyEvent* event) { owner_.handleKey(*event); }

void SceneWidget::inputMethodEvent(QInputMethodEvent* event) {
  // The input method swallows the presses of a dead key or compose sequence
  // and commits the character they make in place of the last one: that is
  // the key press the character belongs to.
  event->accept();
  if (event->commitString().isEmpty()) return;
  QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, lastKeycode_, 0, lastKeyState_,
                event->commitString());
  owner_.handleKey(key);
}

bool SceneWidget::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
  // Seen before the input method filters the press.
  if (eventType == "xcb_generic_event_t") {
    const auto* generic = static_cast<const xcb_generic_event_t*>(message);
    if ((generic->response_type & ~0x80) == XCB_KEY_PRESS) {
      const auto* press = static_cast<const xcb_key_press_event_t*>(message);
      lastKeycode_ = press->detail;
      lastKeyState_ = press->state;
    }
  }
  return QWidget::nativeEvent(eventType, message, result);
}

void SceneWidget::closeEvent(QCloseEvent* event) {
  // Any client can ask us to close any window; the model decides.
  owner_.performClose();
  if (owner_.isVisible()) event->ignore();
}

void SceneWidget::focusOutEvent(QFocusEvent*) {
  if (owner_.isKeyWindow()) owner_.events_.post(LinuxEvents::focusLost());
}

LinuxWindow::LinuxWindow(Rect frame, WindowStyle style, LinuxScreens& screens, LinuxWindowRegistry& registry,
                         const LinuxEvents& events)
    : Window(frame, style), screens_(screens), events_(events), registry_(registry) {
  makeWidget();
  registry_.add(this);
  if (style == WindowStyle::borderless) prewarm();

  QObject::connect(&grabTimer_, &QTimer::timeout, [this] {
    if (ensureGrabs() && QGuiApplication::focusWindow() != widget_->windowHandle()) giveFocus();
  });
  QObject::connect(&frameTimer_, &QTimer::timeout, [this] {
    if (!painter_.animating()) frameTimer_.stop();
    widget_->update();
  });
  frameTimer_.setInterval(kFrameMs);
  dropTimer_.setSingleShot(true);
  dropTimer_.setInterval(kDropDelayMs);
  QObject::connect(&dropTimer_, &QTimer::timeout, [this] {
    if (!mapped_) dropBuffer();
  });

  originAnimation_.setEasingCurve(QEasingCurve::Linear);
  QObject::connect(&originAnimation_, &QVariantAnimation::valueChanged, [this](const QVariant& value) {
    putNative(QRect(value.toPointF().toPoint(), home().size()));
  });
  QObject::connect(&originAnimation_, &QVariantAnimation::finished, [this] { place(); });
  fadeAnimation_.setEasingCurve(QEasingCurve::InQuad);
  QObject::connect(&fadeAnimation_, &QVariantAnimation::valueChanged,
                   [this](const QVariant& value) { widget_->setWindowOpacity(value.toDouble()); });
  QObject::connect(&fadeAnimation_, &QVariantAnimation::finished, [this] { applyOpacity(alphaValue()); });
}

void LinuxWindow::makeWidget() {
  widget_ = std::make_unique<SceneWidget>(*this);
  if (style() == WindowStyle::borderless)
    widget_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                            Qt::WindowStaysOnTopHint);
  else
    widget_->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  widget_->setAttribute(Qt::WA_OpaquePaintEvent);
  widget_->setAttribute(Qt::WA_NoSystemBackground);
  // Qt chooses a visual with an alpha channel only as it makes the window.
  widget_->setAttribute(Qt::WA_TranslucentBackground, translucent_);
  widget_->setFocusPolicy(Qt::StrongFocus);
  widget_->setWindowTitle(translated(title()));
  nativeId_ = uint32_t(widget_->winId());
  told_ = QRect();
  heardByQt_.reset();
  applyBackgroundPixel();
}

LinuxWindow::~LinuxWindow() {
  originAnimation_.disconnect();
  fadeAnimation_.disconnect();
  originAnimation_.stop();
  fadeAnimation_.stop();
  frameTimer_.stop();
  dropTimer_.stop();
  releaseGrabs();
  registry_.remove(this);
}

void LinuxWindow::frameDidChange() {
  place();
  widget_->update();
}

void LinuxWindow::levelDidChange() {
  // A window that is not up takes its place as it is shown.
  if (mapped_) registry_.stackShown(this);
  updateGrabs();
}

void LinuxWindow::alphaDidChange() {
  if (fadeAnimation_.state() != QAbstractAnimation::Running) applyOpacity(alphaValue());
}

void LinuxWindow::applyOpacity(double opacity) {
  // Only a compositing manager shows an opacity: without one, each change
  // would cost the server, Qt and us its news, and show nothing.
  widget_->setWindowOpacity(registry_.compositing() ? opacity : 1.0);
}

void LinuxWindow::backgroundDidChange() {
  updateTranslucency();
  applyBackgroundPixel();
  widget_->update();
}

void LinuxWindow::titleDidChange() { widget_->setWindowTitle(translated(title())); }

void LinuxWindow::handleKey(QKeyEvent& key) {
  if (const auto event = LinuxEvents::translate(key)) deliverKey(*event);
}

void LinuxWindow::deliverKey(const Event& event) {
  events_.post(event);
  if (event.type == Event::keyDown)
    keyDown(event);
  else if (event.type == Event::flagsChanged)
    flagsChanged(event);
}

void LinuxWindow::clicked(QPointF at) {
  const Point point{at.x(), frame().size.height - at.y()};
  // The action may close this very window: run it after the event.
  QTimer::singleShot(0, widget_.get(), [this, point] { mouseDown(point); });
}

void LinuxWindow::pressedAt(QPoint onRoot) {
  clicked(QPointF(onRoot - nativeOrigin()) / widget_->devicePixelRatioF());
}

QPoint LinuxWindow::nativeOrigin() const {
  return style() == WindowStyle::borderless ? placed_.topLeft() : widget_->geometry().topLeft();
}

void LinuxWindow::prewarm() {
  // Shown by Qt once, off-screen, at creation, and unmapped after its first
  // paint: the first lock does not pay for the painting code being paged
  // in. Qt goes on taking it for shown, so that
  // from then on a lock maps it with one request, without the round trips
  // of Qt's show; Qt follows the server's map and unmap as it does for any
  // window.
  adoptScreen();
  const QSize size = home().size();
  const QRect away(QPoint(-size.width() - 64, -size.height() - 64), size);
  // Qt's geometry is in its device-independent pixels, which need not make
  // whole device pixels: the server's is set after it.
  const double ratio = widget_->devicePixelRatioF();
  widget_->setGeometry(QRectF(QPointF(away.topLeft()) / ratio, QSizeF(size) / ratio).toAlignedRect());
  told_ = QRect();
  prewarming_ = true;
  widget_->show();
  putNative(away);
}

void LinuxWindow::endPrewarm() {
  if (!prewarming_) return;
  prewarming_ = false;
  X11Display::unmap(nativeId_);
  holdPaints();
  dropBuffer();
  place();
}

QRect LinuxWindow::home() const {
  if (style() != WindowStyle::borderless) return rounded(screens_.toNative(frame()));
  return screens_.toDevice(frame());
}

void LinuxWindow::adoptScreen() {
  // Qt paints a window at the scale of the screen it takes the window to
  // be on, which it would learn only once the window is there.
  QScreen* screen = screens_.monitorOf(frame()).screen;
  if (screen && widget_->screen() != screen) widget_->setScreen(screen);
}

void LinuxWindow::putNative(QRect at) {
  placed_ = at;
  // A lock shows its windows where they were: a request that changes
  // nothing would still cost the server, Qt and us its news.
  if (at == told_) return;
  told_ = at;
  X11Display::configure(nativeId_, at);
}

void LinuxWindow::place() {
  // A titled window is Qt's, in its device-independent pixels, and scales
  // as Qt scales it.
  if (style() != WindowStyle::borderless) {
    widget_->setGeometry(home());
    return;
  }
  // Borderless windows cover monitors: they are placed in the server's
  // device pixels, which Qt's geometry does not always hit exactly.
  adoptScreen();
  const QRect meant = home();
  // Off-screen or travelling, the window keeps its place until it is done.
  const bool keep = prewarming_ || originAnimation_.state() == QAbstractAnimation::Running;
  putNative(QRect(keep ? placed_.topLeft() : meant.topLeft(), meant.size()));
}

void LinuxWindow::applyBackgroundPixel() {
  Color color = backgroundColor();
  if (const auto* tile = backgroundPattern()
                             ? dynamic_cast<const LinuxImageData*>(backgroundPattern()->data().get())
                             : nullptr)
    color = tile->averageColor();
  // A see-through background shows black without a compositor anyway.
  if (color.alpha <= 0) color = Color::black();
  X11Display::setBackgroundPixel(nativeId_, color);
}

void LinuxWindow::show() {
  // A compositing manager may have come or gone since the background was
  // set; only a see-through window asks.
  if (!mapped_ && backgroundColor().alpha < 1 && !backgroundPattern()) updateTranslucency();
  endPrewarm();
  if (level() == WindowLevel::shielding) closePopups();
  if (mapped_) {
    registry_.stackShown(this);
    return;
  }
  applyBackgroundPixel();
  place();
  if (backgroundColor().alpha < 1 && !backgroundPattern() && !translucent_) {
    behind_ = readScreen(home()).value_or(QImage());
    behind_.setDevicePixelRatio(screens_.monitorOf(frame()).ratio);
    // What Qt painted before is flushed at the map unless it paints again.
    widget_->update();
  }
  if (fadeAnimation_.state() != QAbstractAnimation::Running) applyOpacity(alphaValue());
  // Stacked while still unmapped, so that it maps in its place.
  registry_.stackShown(this);
  mapped_ = true;
  // The screen is covered by the server's fill of the background pixel;
  // Qt's flush of what was painted follows on its expose. The windows of a
  // lock go to the server in one write as its windows are all up (or with
  // Qt's next write), and the guard, which holds the input already, hears
  // of them in one read.
  if (style() == WindowStyle::borderless)
    X11Display::mapQueued(nativeId_);
  else
    widget_->show();
}

void LinuxWindow::hide() {
  endPrewarm();
  releaseGrabs();
  originAnimation_.stop();
  fadeAnimation_.stop();
  playedOrigin_.reset();
  playedFade_.reset();
  const bool wasMapped = std::exchange(mapped_, false);
  behind_ = QImage();
  if (style() != WindowStyle::borderless) {
    widget_->hide();
    return;
  }
  // A window put away twice is unmapped once.
  if (!wasMapped) return;
  X11Display::unmap(nativeId_);
  holdPaints();
  // Let go of once the unlock's work is done: giving back a monitor's worth
  // of pages takes milliseconds of a core, which the server, the guard and
  // whoever the keyboard goes back to need first.
  dropTimer_.start();
}

void LinuxWindow::holdPaints() {
  // Qt hears of the unmap only later: what it would paint until then waits
  // for the next map, rather than going to a window that shows nothing.
  widget_->setAttribute(Qt::WA_Mapped, false);
}

void LinuxWindow::dropBuffer() {
  // Nothing of what a window that is down showed is kept, by us or by the
  // server, which shares the buffer: its pages are given back, and Qt
  // paints the window whole into fresh ones as it is shown. The buffer
  // itself stays: made anew at each lock, it would leave a monitor's worth
  // in the server's heap.
  // A raster backing store paints into one image, also outside paints.
  QBackingStore* store = widget_->backingStore();
  QPaintDevice* device = store ? store->paintDevice() : nullptr;
  if (device && device->devType() == QInternal::Image) {
    const auto* image = static_cast<const QImage*>(device);
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    auto* bytes = const_cast<uchar*>(image->constBits());
    const std::size_t skipped = (page - reinterpret_cast<std::uintptr_t>(bytes) % page) % page;
    const auto size = std::size_t(image->sizeInBytes());
    const std::size_t length = size > skipped ? (size - skipped) / page * page : 0;
    // Shared memory gives its pages back only when removed; a private
    // buffer's come back as zeroes.
    if (length > 0 && madvise(bytes + skipped, length, MADV_REMOVE) != 0)
      madvise(bytes + skipped, length, MADV_DONTNEED);
  }
  widget_->update();
}

void LinuxWindow::contentDidChange() {
  if (painter_.noteChanges(*this) && !frameTimer_.isActive()) frameTimer_.start();
  widget_->update();
}

void LinuxWindow::startAnimations() {
  // Both kinds arrive as one change; a fade is played once per showing,
  // while the same slide may be asked for again.
  const auto& fade = fadeAnimation();
  const auto& origin = originAnimation();
  if (fade && fade != playedFade_) {
    playedFade_ = fade;
    fadeAnimation_.stop();
    if (fade->duration <= 0 || !registry_.compositing()) {
      applyOpacity(alphaValue());
      return;
    }
    fadeAnimation_.setStartValue(fade->from);
    fadeAnimation_.setEndValue(fade->to);
    fadeAnimation_.setDuration(milliseconds(fade->duration));
    widget_->setWindowOpacity(fade->from);
    fadeAnimation_.start();
  } else if (origin) {
    playedOrigin_ = origin;
    originAnimation_.stop();
    if (origin->duration <= 0 || origin->path.size() < 2) {
      place();
      return;
    }
    // Key frames evenly spaced in time, straight lines between them.
    const auto& path = origin->path;
    QVariantAnimation::KeyValues frames;
    for (std::size_t i = 0; i < path.size(); ++i)
      frames.push_back(
          {double(i) / double(path.size() - 1), QPointF(screens_.toDeviceOrigin(path[i], frame()))});
    originAnimation_.setKeyValues(frames);
    originAnimation_.setDuration(milliseconds(origin->duration));
    putNative(QRect(frames.front().second.toPointF().toPoint(), home().size()));
    originAnimation_.start();
  }
}

bool LinuxWindow::wantsGrabs() const {
  return isVisible() && isKeyWindow() && level() == WindowLevel::shielding;
}

void LinuxWindow::updateGrabs() {
  if (isKeyWindow() && isVisible()) widget_->activateWindow();
  if (!wantsGrabs()) {
    releaseGrabs();
    return;
  }
  closePopups();
  registry_.claimGrabs(this);
  ensureGrabs();
}

bool LinuxWindow::ensureGrabs() {
  if (!wantsGrabs() || registry_.grabber() != this) return false;
  // The guard holds the input and hands it to us.
  if (!LinuxPresentation::windowsGrab()) return true;
  const bool hadBoth = holdsKeyboard_ && holdsPointer_;
  holdsKeyboard_ = X11Display::grabKeyboard();
  holdsPointer_ = X11Display::grabPointer();
  const bool both = holdsKeyboard_ && holdsPointer_;
  LinuxPresentation::grabsTried(holdsKeyboard_, holdsPointer_);
  if (both && !hadBoth) giveFocus();
  grabTimer_.setInterval(both ? kGrabCheckMs : kGrabRetryMs);
  if (!grabTimer_.isActive()) grabTimer_.start();
  return both;
}

void LinuxWindow::giveFocus() {
  widget_->activateWindow();
  X11Display::sendFocusIn(nativeId_);
}

void LinuxWindow::abandonGrabs() {
  grabTimer_.stop();
  holdsKeyboard_ = false;
  holdsPointer_ = false;
}

void LinuxWindow::releaseGrabs() {
  grabTimer_.stop();
  if (holdsKeyboard_) X11Display::ungrabKeyboard();
  if (holdsPointer_) X11Display::ungrabPointer();
  holdsKeyboard_ = false;
  holdsPointer_ = false;
  registry_.releaseGrabs(this);
}

bool LinuxWindow::defended() const { return style() == WindowStyle::borderless && isVisible() && mapped_; }

bool LinuxWindow::isWhereMeant(QRect at) const {
  const QRect meant = home();
  // The server has no window smaller than one pixel.
  if (at.size() != QSize(std::max(1, meant.width()), std::max(1, meant.height()))) return false;
  return originAnimation_.state() == QAbstractAnimation::Running || at.topLeft() == meant.topLeft();
}

void LinuxWindow::nativeDestroyed() {
  // The grabs are on the root and outlive the window; a new native window
  // takes its place at once.
  if (style() == WindowStyle::borderless) registry_.tell(kDestroyed);
  remake();
}

void LinuxWindow::updateTranslucency() {
  // See-through where a compositing manager shows it; elsewhere the window
  // shows the screen as it was under it (behind_).
  const bool wanted = style() == WindowStyle::borderless && backgroundColor().alpha < 1 &&
                      !backgroundPattern() && registry_.compositing();
  if (wanted == translucent_) return;
  translucent_ = wanted;
  remake();
}

void LinuxWindow::remake() {
  registry_.noteDestroyed(nativeId_);
  const bool shown = mapped_;
  prewarming_ = false;
  mapped_ = false;
  std::unique_ptr<SceneWidget> gone = std::move(widget_);
  makeWidget();
  gone.reset();
  if (style() == WindowStyle::borderless) prewarm();
  if (!shown) {
    place();
    return;
  }
  show();
  if (wantsGrabs() && ensureGrabs()) giveFocus();
}

void LinuxWindow::reparented() {
  // A window manager frames titled windows; borderless ones stay on the
  // root, where the server puts them on top again.
  if (style() != WindowStyle::borderless) return;
  const bool travelling = prewarming_ || originAnimation_.state() == QAbstractAnimation::Running;
  X11Display::reparentToRoot(nativeId_, travelling ? placed_.topLeft() : home().topLeft());
  registry_.tell(kReparented);
  if (!isVisible()) return;
  registry_.scheduleRestack();
  if (wantsGrabs() && registry_.grabber() == this) giveFocus();
}

void LinuxWindow::configured(QRect at) {
  told_ = at;
  if (!defended() || isWhereMeant(at)) return;
  // The news may be older than our own latest move: ask the server.
  const auto now = X11Display::geometry(nativeId_);
  if (!now || isWhereMeant(*now)) return;
  const QRect meant = home();
  const bool travelling = originAnimation_.state() == QAbstractAnimation::Running;
  putNative(QRect(travelling ? now->topLeft() : meant.topLeft(), meant.size()));
  registry_.tell(kMoved);
}

bool LinuxWindow::newToQt(QRect at) {
  if (heardByQt_ == at) return false;
  heardByQt_ = at;
  return true;
}

void LinuxWindow::opacityChanged() {
  if (!defended()) return;
  const QWindow* handle = widget_->windowHandle();
  const double meant = handle ? handle->opacity() : 1.0;
  // Read now: the news may be of a value that we changed since.
  if (std::abs(X11Display::opacity(nativeId_).value_or(1.0) - meant) < kOpacityTolerance) return;
  X11Display::setOpacity(nativeId_, meant);
  registry_.tell(kTransparent);
}

}  // namespace sg
