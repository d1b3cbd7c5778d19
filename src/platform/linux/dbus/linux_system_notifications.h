// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "platform/linux/dbus/logind_session.h"
#include "platform/services/log.h"
#include "platform/services/system_notifications.h"

namespace sg {

// Follows the unique owner of one screen-saver name on the session bus, so
// that only that owner's ActiveChanged counts: any client can send a signal
// with the same interface and member.
class ScreenSaverWatch : public QObject {
  Q_OBJECT

 public:
  ScreenSaverWatch(const QString& name, std::function<void()> engaged);

 private slots:
  void activeChanged(const QDBusMessage& signal);

 private:
  QString name_;
  std::function<void()> engaged_;
  QDBusServiceWatcher watcher_;
  QString owner_;
  // Changes of owner seen; a GetNameOwner answer older than the last change is stale.
  unsigned changes_ = 0;
};

class LinuxSystemNotifications : public SystemNotifications {
 public:
  explicit LinuxSystemNotifications(Log& log);
  ~LinuxSystemNotifications() override;
  // Another locker of the session has locked it: ActiveChanged(true) of
  // org.freedesktop.ScreenSaver or org.gnome.ScreenSaver, from the name's
  // current owner, at any object path, and the login manager's LockedHint
  // of our session true soon after. Many screen savers send the signal when
  // they only blank the screen, which must not take our lock down.
  void observeScreenIsLocked(std::function<void()> observer) override;
  // From the login manager: Lock of our session, and PrepareForSleep.
  void observeLockRequested(std::function<void()> observer) override;
  void observeWillSleep(std::function<void()> observer) override;
  void observeDidWake(std::function<void()> observer) override;

 private:
  using Observers = std::vector<std::function<void()>>;
  static void notify(const Observers& observers);
  void watchLogin();
  void otherLockerEngaged();
  void readLockedHint();
  void lockedHint(bool locked);

  Log& log_;
  Observers observers_;
  Observers lockRequested_;
  Observers willSleep_;
  Observers didWake_;
  std::vector<std::unique_ptr<ScreenSaverWatch>> watches_;
  // Running while another locker's engagement waits for the session to be locked.
  QTimer handOverDeadline_;
  QTimer handOverPoll_;
  // Declared last so that it goes first: none of its answers can reach the timers then.
  std::unique_ptr<LogindSession> login_;
};

}  // namespace sg
