// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/linux/dbus/instance_client.h"

namespace sg {

// `stillgate --lock [--wait]`: has the Stillgate of this display lock,
// starting one where none runs, and follows its Locked property until the
// lock is complete or, with --wait, over again.
class LockClient : public InstanceClient {
  Q_OBJECT

 public:
  // Answers the exit status.
  static int run(int& argc, char** argv, bool wait);

 private slots:
  void lockRefused(const QString& why);
  void propertiesChanged(const QString& interface, const QVariantMap& changed,
                         const QStringList& invalidated);

 private:
  LockClient(QDBusConnection bus, QString name, bool wait, int sleepLock);

  void start();
  void reached() override;
  QString left() override;
  void readLocked();
  void lockedRead(bool locked);
  void requestLock();
  void becameLocked();

  bool wait_;
  // What xss-lock hands over before a sleep, closed once the lock is
  // complete; -1 without one.
  int sleepLock_;
  // The owner's Locked was read; changes before that answer tell nothing.
  bool known_ = false;
  bool seenLocked_ = false;
};

}  // namespace sg
