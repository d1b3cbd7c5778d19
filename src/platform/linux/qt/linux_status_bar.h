// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSystemTrayIcon>
#include <memory>
#include <string>

#include "platform/event.h"
#include "platform/services/log.h"
#include "platform/services/status_bar.h"

class QMenu;

namespace sg {

// The icon in the desktop's tray. Qt only offers activations, so a press
// is an activation and its release is watched for on the icon's widget.
// A tray that comes later says so to every client, as its protocol has it.
// Without any, the log tells once how else the preferences open.
class LinuxStatusBar : public QObject, public StatusBar, public QAbstractNativeEventFilter {
 public:
  explicit LinuxStatusBar(Log& log);
  ~LinuxStatusBar() override;

  void show(StatusItemHandler& handler, ImagePtr image, const std::string& toolTip) override;
  void setImage(ImagePtr image) override;
  void popUpMenu(const MenuPtr& menu) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void createIconWhenTrayExists();
  void activated(QSystemTrayIcon::ActivationReason reason);
  QMenu* buildMenu(const Menu& menu, QWidget* parent);

  Log& log_;
  StatusItemHandler* handler_ = nullptr;
  ImagePtr image_;
  std::string toolTip_;
  std::unique_ptr<QSystemTrayIcon> icon_;
  uint32_t managerAtom_ = 0;
  bool awaitingRelease_ = false;
  bool menuOpen_ = false;
  bool toldNoTray_ = false;
};

}  // namespace sg
