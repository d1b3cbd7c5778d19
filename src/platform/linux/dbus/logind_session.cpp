// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus/logind_session.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusVariant>
#include <QTimer>

namespace sg {

namespace {
const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kLockedHint = QStringLiteral("LockedHint");
// Time for the lock screen to reach the display before the delay ends.
constexpr int kSleepAfterLockMs = 500;
constexpr int kSessionQueryMs = 250;
}  // namespace

LogindSession::LogindSession(std::function<void()> lockRequested, std::function<void()> willSleep,
                             std::function<void()> didWake, std::function<void(bool)> lockedHint)
    : lockRequested_(std::move(lockRequested)),
      willSleep_(std::move(willSleep)),
      didWake_(std::move(didWake)),
      lockedHint_(std::move(lockedHint)) {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return;
  // Naming the service makes the bus deliver only what its owner sends.
  bus.connect(kService, kManagerPath, kManager, QStringLiteral("PrepareForSleep"), this,
              SLOT(prepareForSleep(bool)));
  takeSleepDelay();

  // Asked at once, so that a lock request right after start-up is heard;
  // a login manager that does not answer soon holds nothing up for long.
  const QString id = qEnvironmentVariable("XDG_SESSION_ID");
  QDBusMessage call =
      id.isEmpty()
          ? QDBusMessage::createMethodCall(kService, kManagerPath, kManager,
                                           QStringLiteral("GetSessionByPID"))
                << quint32(::getpid())
          : QDBusMessage::createMethodCall(kService, kManagerPath, kManager, QStringLiteral("GetSession"))
                << id;
  const QDBusReply<QDBusObjectPath> reply = bus.call(call, QDBus::Block, kSessionQueryMs);
  if (reply.isValid()) watchSession(reply.value().path());
}

void LogindSession::watchSession(const QString& path) {
  sessionPath_ = path;
  QDBusConnection bus = QDBusConnection::systemBus();
  // Unlock from the login manager never unlocks: only the secret does.
  bus.connect(kService, path, kSession, QStringLiteral("Lock"), this, SLOT(lockSignal()));
  // Subscribed now rather than when a hint is awaited, so that no bus
  // round trip to add the match falls into a lock.
  bus.connect(kService, path, kProperties, QStringLiteral("PropertiesChanged"), this,
              SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
}

void LogindSession::readLockedHint(std::function<void(bool)> answer) {
  if (!hasSession()) return;
  const QDBusMessage call =
      QDBusMessage::createMethodCall(kService, sessionPath_, kProperties, QStringLiteral("Get"))
      << kSession << kLockedHint;
  auto* pending = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this, [pending, answer = std::move(answer)] {
    pending->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *pending;
    if (!reply.isValid()) return;
    // Only a real boolean counts: a string "true" is not a locked session.
    const QVariant value = reply.value().variant();
    if (value.typeId() == QMetaType::Bool) answer(value.toBool());
  });
}

void LogindSession::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                             const QStringList& invalidated) {
  if (interface != kSession) return;
  const auto found = changed.constFind(kLockedHint);
  if (found != changed.constEnd()) {
    if (found->typeId() == QMetaType::Bool) lockedHint_(found->toBool());
  } else if (invalidated.contains(kLockedHint)) {
    readLockedHint(lockedHint_);
  }
}

void LogindSession::takeSleepDelay() {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kManagerPath, kManager, QStringLiteral("Inhibit"))
      << QStringLiteral("sleep") << QStringLiteral("Stillgate") << QStringLiteral("Locking the screen first")
      << QStringLiteral("delay");
  auto* pending = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending] {
    pending->deleteLater();
    const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *pending;
    if (reply.isValid()) sleepDelay_ = reply.value();
  });
}

void LogindSession::prepareForSleep(bool sleeping) {
  if (!sleeping) {
    takeSleepDelay();
    didWake_();
    return;
  }
  willSleep_();
  QTimer::singleShot(kSleepAfterLockMs, this, [this] { sleepDelay_ = QDBusUnixFileDescriptor(); });
}

void LogindSession::lockSignal() { lockRequested_(); }

}  // namespace sg
