// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace sg {

// What the login manager on the system bus says of sleep and of our
// session. A delay lock on sleep is held while awake, so that the machine
// waits for the lock screen before it sleeps.
class LogindSession : public QObject {
  Q_OBJECT

 public:
  // `lockedHint` hears every LockedHint of our session that the login
  // manager signals.
  LogindSession(std::function<void()> lockRequested, std::function<void()> willSleep,
                std::function<void()> didWake, std::function<void(bool)> lockedHint);

  // False without a login manager, or when it did not name our session.
  bool hasSession() const { return !sessionPath_.isEmpty(); }
  // Asks for our session's LockedHint; `answer` hears only a readable one.
  void readLockedHint(std::function<void(bool)> answer);

 private slots:
  void prepareForSleep(bool sleeping);
  void lockSignal();
  void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                const QStringList& invalidated);

 private:
  void takeSleepDelay();
  void watchSession(const QString& path);

  std::function<void()> lockRequested_;
  std::function<void()> willSleep_;
  std::function<void()> didWake_;
  std::function<void(bool)> lockedHint_;
  QString sessionPath_;
  QDBusUnixFileDescriptor sleepDelay_;
};

}  // namespace sg
