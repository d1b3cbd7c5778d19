#include "platform/linux/logind_session.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QTimer>

namespace sg {

namespace {
const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
// Time for the lock screen to reach the display before the delay ends.
constexpr int kSleepAfterLockMs = 500;
constexpr int kSessionQueryMs = 250;
}  // namespace

LogindSession::LogindSession(std::function<void()> lockRequested, std::function<void()> willSleep,
                             std::function<void()> didWake)
    : lockRequested_(std::move(lockRequested)),
      willSleep_(std::move(willSleep)),
      didWake_(std::move(didWake)) {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return;
  // Naming the service makes the bus deliver only what its owner sends.
  bus.connect(kService, kManagerPath, kManager, QStringLiteral("PrepareForSleep"), this,
              SLOT(prepareForSleep(bool)));
  takeSleepDelay();

  // Asked at once, so that a lock request right after start-up is heard;
  // a login manager that does not answer soon holds nothing up for long.
  const QString id = qEnvironmentVariable("XDG_SESSION_ID");
  QDBusMessage call = id.isEmpty()
                          ? QDBusMessage::createMethodCall(kService, kManagerPath, kManager,
                                                           QStringLiteral("GetSessionByPID"))
                                << quint32(::getpid())
                          : QDBusMessage::createMethodCall(kService, kManagerPath, kManager,
                                                           QStringLiteral("GetSession"))
                                << id;
  const QDBusReply<QDBusObjectPath> reply = bus.call(call, QDBus::Block, kSessionQueryMs);
  if (reply.isValid()) watchSession(reply.value().path());
}

void LogindSession::watchSession(const QString& path) {
  // Unlock from the login manager never unlocks: only the secret does.
  QDBusConnection::systemBus().connect(kService, path, kSession, QStringLiteral("Lock"), this,
                                       SLOT(lockSignal()));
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
