// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/linux_status_bar.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>
#include <QWidget>

#include "platform/linux/qt/linux_images.h"
#include "platform/linux/qt/translations.h"
#include "platform/linux/x11/x11_display.h"

namespace sg {

namespace {

constexpr int kIconPixels = 64;
constexpr const char* kNoTray =
    "No tray to show Stillgate's icon in (no StatusNotifier host on the session bus, no system tray on the "
    "display): `stillgate --preferences`, or starting `stillgate` again, opens the preferences.";

std::uint64_t currentModifierFlags() {
  const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
  std::uint64_t flags = 0;
  if (held & Qt::ShiftModifier) flags |= modifier::shift;
  if (held & Qt::ControlModifier) flags |= modifier::control;
  if (held & Qt::AltModifier) flags |= modifier::option;
  if (held & Qt::MetaModifier) flags |= modifier::command;
  return flags;
}

QIcon iconOf(const ImagePtr& image) {
  const auto* data = image ? dynamic_cast<const LinuxImageData*>(image->data().get()) : nullptr;
  if (!data) return {};
  if (!data->vector()) return QIcon(QPixmap::fromImage(data->pixels()));
  QImage pixels(kIconPixels, kIconPixels, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::transparent);
  QPainter painter(&pixels);
  data->vector()->render(&painter);
  return QIcon(QPixmap::fromImage(pixels));
}

// The tray's own widget, which receives the icon's mouse events.
bool isTrayWidget(QObject* object) {
  return object && object->isWidgetType() &&
         qstrcmp(object->metaObject()->className(), "QSystemTrayIconSys") == 0;
}

}  // namespace

LinuxStatusBar::LinuxStatusBar(Log& log) : log_(log), managerAtom_(X11Display::atom("MANAGER")) {
  // A new tray announces itself on the root to those who hear its structure.
  X11Display::listenToRoot(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
}

LinuxStatusBar::~LinuxStatusBar() {
  if (!qApp) return;
  qApp->removeEventFilter(this);
  qApp->removeNativeEventFilter(this);
}

bool LinuxStatusBar::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (icon_ || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE) return false;
  const auto* client = static_cast<const xcb_client_message_event_t*>(message);
  // Made once the event has been handled: Qt learns of the tray from it too.
  if (client->type == managerAtom_ && client->window == X11Display::root())
    QTimer::singleShot(0, this, [this] { createIconWhenTrayExists(); });
  return false;
}

void LinuxStatusBar::show(StatusItemHandler& handler, ImagePtr image, const std::string& toolTip) {
  handler_ = &handler;
  image_ = std::move(image);
  toolTip_ = toolTip;
  qApp->installEventFilter(this);
  qApp->installNativeEventFilter(this);
  createIconWhenTrayExists();
}

void LinuxStatusBar::createIconWhenTrayExists() {
  if (icon_) return;
  // A session may start before its panel: the icon is made once there is
  // one, which settles how it is shown. Qt asks for a StatusNotifier host
  // only the first time; a system tray on the display is looked for each
  // time.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    if (!toldNoTray_) log_.log(kNoTray);
    toldNoTray_ = true;
    return;
  }
  icon_ = std::make_unique<QSystemTrayIcon>(iconOf(image_));
  icon_->setToolTip(translated(toolTip_));
  connect(icon_.get(), &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) { activated(reason); });
  icon_->show();
}

void LinuxStatusBar::setImage(ImagePtr image) {
  image_ = std::move(image);
  if (icon_) icon_->setIcon(iconOf(image_));
}

void LinuxStatusBar::activated(QSystemTrayIcon::ActivationReason reason) {
  if (!handler_) return;
  if (reason == QSystemTrayIcon::Context) {
    handler_->rightMouseDown();
    return;
  }
  // Qt names a second press soon after the first a double click; to us it
  // is a click like any other.
  if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick) return;
  handler_->mouseDown(currentModifierFlags());
  // The menu took the click over.
  if (menuOpen_) return;
  if (QGuiApplication::mouseButtons() & Qt::LeftButton)
    awaitingRelease_ = true;
  else
    handler_->mouseUp(true);
}

bool LinuxStatusBar::eventFilter(QObject* watched, QEvent* event) {
  if (awaitingRelease_ && event->type() == QEvent::MouseButtonRelease && isTrayWidget(watched)) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      awaitingRelease_ = false;
      const auto* widget = static_cast<QWidget*>(watched);
      handler_->mouseUp(widget->rect().contains(mouse->position().toPoint()));
    }
  }
  return QObject::eventFilter(watched, event);
}

QMenu* LinuxStatusBar::buildMenu(const Menu& menu, QWidget* parent) {
  auto* qmenu = new QMenu(parent);
  for (const auto& item : menu.items()) {
    if (item->isSeparator()) {
      qmenu->addSeparator();
      continue;
    }
    if (item->submenu()) {
      QMenu* sub = buildMenu(*item->submenu(), qmenu);
      sub->setTitle(translated(item->title()));
      qmenu->addMenu(sub);
      continue;
    }
    QAction* action = qmenu->addAction(translated(item->title()));
    action->setEnabled(item->isEnabled());
    action->setCheckable(item->state());
    action->setChecked(item->state());
    // The item acts once the menu has closed and given the grabs back, so
    // that a lock from the menu can take them.
    connect(action, &QAction::triggered, this,
            [item] { QTimer::singleShot(0, [item] { item->perform(); }); });
  }
  return qmenu;
}

void LinuxStatusBar::popUpMenu(const MenuPtr& menu) {
  if (!menu) return;
  QMenu* qmenu = buildMenu(*menu, nullptr);
  qmenu->setAttribute(Qt::WA_DeleteOnClose);
  connect(qmenu, &QMenu::aboutToShow, this, [this] {
    menuOpen_ = true;
    if (handler_) handler_->menuWillOpen();
  });
  connect(qmenu, &QMenu::aboutToHide, this, [this] {
    menuOpen_ = false;
    if (handler_) handler_->menuDidClose();
  });
  const QRect at = icon_ ? icon_->geometry() : QRect();
  qmenu->popup(at.isValid() ? at.bottomLeft() : QCursor::pos());
}

}  // namespace sg
