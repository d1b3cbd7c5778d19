// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/linux/qt/scene_painter.h"
#include "platform/window.h"

namespace sg {

class LinuxEvents;
class LinuxScreens;
class LinuxWindowRegistry;
class LinuxWindow;

// A popup of ours gets every key while it is open, whoever holds the grab,
// and drops the grab as it closes: a lock closes it first.
void closePopups();

// The native window that shows one scene window.
class SceneWidget : public QWidget {
 public:
  explicit SceneWidget(LinuxWindow& owner);
  const LinuxWindow& owner() const { return owner_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
  // Focus changes nothing we draw; the default would repaint everything.
  void focusInEvent(QFocusEvent*) override {}
  void focusOutEvent(QFocusEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  LinuxWindow& owner_;
  // The X key code and state of the latest key press: what an input
  // method's commit of composed text does not tell.
  std::uint8_t lastKeycode_ = 0;
  std::uint16_t lastKeyState_ = 0;
};

// A scene window shown as one X window: override-redirect when borderless,
// an ordinary managed window when titled. The native window is made once
// and kept: windows are shown again at every lock. What a borderless one
// shows is kept only while it is up, as a monitor's worth of pixels each.
class LinuxWindow : public Window {
 public:
  LinuxWindow(Rect frame, WindowStyle style, LinuxScreens& screens, LinuxWindowRegistry& registry,
              const LinuxEvents& events);
  ~LinuxWindow() override;

  uint32_t nativeId() const { return nativeId_; }
  QWidget& widget() { return *widget_; }

  // Takes whichever grab is missing, or confirms both with the server;
  // answers whether both are held.
  bool ensureGrabs();
  // Another window of ours took the grabs over.
  void abandonGrabs();

  // Input the guard holds for us: keys as the layout makes them, and
  // presses at a place on the root.
  void deliverKey(const Event& event);
  void pressedAt(QPoint onRoot);

  // Where the window is on the root: in device pixels for a borderless
  // window, which we place, in Qt's for a titled one.
  QPoint nativeOrigin() const;
  // What the server tells of the native window, which any client can
  // change: each undoes what this window did not ask for.
  void nativeDestroyed();
  void reparented();
  void configured(QRect at);
  // Whether the place differs from the one Qt last heard of; it hears of
  // this one next.
  bool newToQt(QRect at);
  void opacityChanged();

 protected:
  void frameDidChange() override;
  void levelDidChange() override;
  void alphaDidChange() override;
  void backgroundDidChange() override;
  void contentDidChange() override;
  void titleDidChange() override;
  void didOrderFront() override { show(); }
  void didOrderOut() override { hide(); }
  void keyStatusDidChange() override { updateGrabs(); }
  void animationDidChange() override { startAnimations(); }

 private:
  friend class SceneWidget;

  void makeWidget();
  // Shown as a borderless window: kept in its place, on top and opaque.
  bool defended() const;
  QRect home() const;
  bool isWhereMeant(QRect at) const;
  // Tells Qt the screen a borderless window goes on, for its scale.
  void adoptScreen();
  // Where the server is to have a borderless window, in device pixels.
  void putNative(QRect at);
  bool wantsGrabs() const;
  void updateGrabs();
  void releaseGrabs();
  void giveFocus();
  void show();
  void hide();
  void place();
  void prewarm();
  // A new native window in the place of the old one, shown if it was.
  void remake();
  // Made again with an alpha channel, or without, as the background and
  // the screen's compositing manager want.
  void updateTranslucency();
  void endPrewarm();
  void holdPaints();
  void dropBuffer();
  void applyBackgroundPixel();
  void applyOpacity(double opacity);
  void startAnimations();
  void handleKey(QKeyEvent& key);
  void clicked(QPointF at);

  LinuxScreens& screens_;
  const LinuxEvents& events_;
  LinuxWindowRegistry& registry_;
  std::unique_ptr<SceneWidget> widget_;
  uint32_t nativeId_ = 0;
  // Where we last put the borderless native window, and where the server
  // last told us it has it or we last asked it to.
  QRect placed_;
  QRect told_;
  // Where the last notice that Qt read put the native window.
  std::optional<QRect> heardByQt_;
  ScenePainter painter_;
  QTimer grabTimer_;
  QTimer frameTimer_;
  QTimer dropTimer_;
  QVariantAnimation originAnimation_;
  QVariantAnimation fadeAnimation_;
  std::optional<OriginAnimation> playedOrigin_;
  std::optional<FadeAnimation> playedFade_;
  bool holdsKeyboard_ = false;
  bool holdsPointer_ = false;
  bool prewarming_ = false;
  // Mapped as a shown window; a borderless one stays shown to Qt throughout.
  bool mapped_ = false;
  // What the screen showed under a see-through window as it went up, which
  // it shows behind its views: the desktop as it was, never as it goes on.
  QImage behind_;
  bool translucent_ = false;
};

}  // namespace sg
