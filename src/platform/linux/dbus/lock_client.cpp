// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus/lock_client.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "platform/linux/dbus/stillgate_bus.h"

namespace sg {

namespace {

// Asks a running Stillgate over D-Bus to lock the screen and ends once it is locked or, when told
// to wait, once it is unlocked again. run() takes over the sleep descriptor, opens the bus and
// queues start(), which subscribes to the signals before it reaches for the instance. From
// reached() the path leads through readLocked() to requestLock() if the screen is still open, and
// then propertiesChanged() reports the outcome.
constexpr const char* kSleepLock = "XSS_SLEEP_LOCK_FD";
constexpr const char* kCannot = "cannot lock";

// The descriptor xss-lock hands over for a sleep: never passed on to a
// Stillgate we start, which would hold the sleep back for as long as it
// runs.
int takeSleepLock() {
  const char* text = std::getenv(kSleepLock);
  if (!text) return -1;
  const std::string_view number = text;
  int fd = -1;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), fd);
  // Removed even if the value proves unusable. From here on the text must not be read; the test
  // below only compares pointers into it.
  unsetenv(kSleepLock);
  // The whole text must be a number above 2: "7x" is refused, and so are the standard streams.
  if (error != std::errc() || end != number.data() + number.size() || fd <= STDERR_FILENO) return -1;
  // This fails as well when the descriptor is not open, so a stale number is dropped.
  if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) return -1;
  return fd;
}

}  // namespace

int LockClient::run(int& argc, char** argv, bool wait) {
  const int sleepLock = takeSleepLock();
  const auto name = target(kCannot);
  if (!name) return 1;
  QCoreApplication application(argc, argv);
  const auto bus = openBus(kCannot);
  if (!bus) return 1;
  LockClient client(*bus, *name, wait, sleepLock);
  // Queued so that start() runs inside exec(): a quit requested before the loop runs would have no
  // effect.
  QMetaObject::invokeMethod(&client, &LockClient::start, Qt::QueuedConnection);
  return application.exec();
}

LockClient::LockClient(QDBusConnection bus, QString name, bool wait, int sleepLock)
    : InstanceClient(std::move(bus), std::move(name)), wait_(wait), sleepLock_(sleepLock) {}

void LockClient::start() {
  // Heard before anything is asked, so that no change falls between.
  bus_.connect(name_, bus::path, bus::properties, QStringLiteral("PropertiesChanged"), this,
               SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
  bus_.connect(name_, bus::path, bus::interface, QStringLiteral("LockRefused"), this,
               SLOT(lockRefused(QString)));
  reach(true);
}

void LockClient::reached() {
  known_ = false;
  // A restarted one locks anew; its end is the end to wait for.
  seenLocked_ = false;
  readLocked();
}

QString LockClient::left() {
  known_ = false;
  return seenLocked_ ? QStringLiteral("Stillgate went away before the screen was unlocked.")
                     : QStringLiteral("Stillgate went away before the screen was locked.");
}

void LockClient::readLocked() {
  QDBusMessage call =
      QDBusMessage::createMethodCall(name_, bus::path, bus::properties, QStringLiteral("Get"));
  call << bus::interface << bus::locked;
  auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending, asked = owner()] {
    pending->deleteLater();
    // The instance may have been replaced since the question; an answer from the former owner says
    // nothing about the present one.
    if (asked != owner()) return;
    const QDBusPendingReply<QDBusVariant> reply = *pending;
    if (reply.isError()) {
      if (ownerPresent()) fail(QStringLiteral("cannot read Locked: ") + reply.error().message());
      return;
    }
    known_ = true;
    lockedRead(reply.value().variant().toBool());
  });
}

void LockClient::lockedRead(bool locked) {
  if (locked) return becameLocked();
  requestLock();
}

void LockClient::requestLock() {
  QDBusMessage call =
      QDBusMessage::createMethodCall(name_, bus::path, bus::properties, QStringLiteral("Set"));
  // A plain int travels as int32, the only type that ScriptingObject::set() accepts.
  call << bus::interface << bus::lock << QVariant::fromValue(QDBusVariant(1));
  auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending, asked = owner()] {
    pending->deleteLater();
    if (asked == owner() && pending->isError() && ownerPresent())
      fail(QStringLiteral("the lock was refused: ") + pending->error().message());
  });
}

void LockClient::propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
  // Until the read has been answered, changes are skipped, since that answer settles the starting
  // state.
  if (interface != bus::interface || !known_) return;
  const auto it = changed.find(bus::locked);
  if (it == changed.end()) return;
  if (it->toBool()) {
    becameLocked();
  } else if (seenLocked_) {
    finish(0);
  }
}

void LockClient::lockRefused(const QString& why) {
  if (!seenLocked_) fail(QStringLiteral("the lock was refused: ") + why);
}

void LockClient::becameLocked() {
  if (seenLocked_) return;
  seenLocked_ = true;
  // Now the machine may sleep.
  if (sleepLock_ >= 0) close(sleepLock_);
  // Forgotten after closing: reached() resets seenLocked_, so a restarted instance can lead here
  // again, and the number may by then belong to another file.
  sleepLock_ = -1;
  if (!wait_) finish(0);
}

}  // namespace sg
