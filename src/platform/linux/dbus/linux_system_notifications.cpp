// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus/linux_system_notifications.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace sg {

namespace {
// How long after the other locker's signal the login manager may take to
// report the session locked.
constexpr int kHandOverMs = 2000;
// Re-read meanwhile, for a login manager that does not signal the change.
constexpr int kHandOverPollMs = 250;
constexpr const char* kNotHandedOver =
    "Another screen locker engaged but the session is not locked; the lock screen stays.";
}  // namespace

ScreenSaverWatch::ScreenSaverWatch(const QString& name, std::function<void()> engaged)
    : name_(name), engaged_(std::move(engaged)) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;

  watcher_.setConnection(bus);
  watcher_.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
  watcher_.addWatchedService(name_);
  connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
          [this](const QString&, const QString&, const QString& owner) {
            ++changes_;
            owner_ = owner;
          });

  // Empty service and path: every sender and object, filtered against the owner below.
  bus.connect(QString(), QString(), name_, QStringLiteral("ActiveChanged"), QStringLiteral("b"), this,
              SLOT(activeChanged(QDBusMessage)));

  const QDBusMessage query =
      QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                     QStringLiteral("/org/freedesktop/DBus"),
                                     QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"))
      << name_;
  auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(query), this);
  const unsigned asked = changes_;
  connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending, asked] {
    pending->deleteLater();
    const QDBusPendingReply<QString> reply = *pending;
    // An error means nobody owns the name yet; the watcher reports it later.
    if (reply.isValid() && changes_ == asked) owner_ = reply.value();
  });
}

void ScreenSaverWatch::activeChanged(const QDBusMessage& signal) {
  if (owner_.isEmpty() || signal.service() != owner_) return;
  if (signal.arguments().value(0).toBool()) engaged_();
}

LinuxSystemNotifications::LinuxSystemNotifications(Log& log) : log_(log) {
  handOverDeadline_.setSingleShot(true);
  QObject::connect(&handOverDeadline_, &QTimer::timeout, &handOverDeadline_, [this] {
    handOverPoll_.stop();
    log_.log(kNotHandedOver);
  });
  QObject::connect(&handOverPoll_, &QTimer::timeout, &handOverPoll_, [this] { readLockedHint(); });
}

LinuxSystemNotifications::~LinuxSystemNotifications() = default;

void LinuxSystemNotifications::observeScreenIsLocked(std::function<void()> observer) {
  observers_.push_back(std::move(observer));
  if (!watches_.empty()) return;
  watchLogin();
  for (const char* name : {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver"}) {
    watches_.push_back(
        std::make_unique<ScreenSaverWatch>(QString::fromLatin1(name), [this] { otherLockerEngaged(); }));
  }
}

void LinuxSystemNotifications::otherLockerEngaged() {
  if (!login_->hasSession()) {
    log_.log(kNotHandedOver);
    return;
  }
  // A signal while one is awaited gives the login manager its time anew,
  // and the engagement is still reported once.
  const bool awaiting = handOverDeadline_.isActive();
  handOverDeadline_.start(kHandOverMs);
  if (awaiting) return;
  handOverPoll_.start(kHandOverPollMs);
  readLockedHint();
}

void LinuxSystemNotifications::readLockedHint() {
  login_->readLockedHint([this](bool locked) { lockedHint(locked); });
}

void LinuxSystemNotifications::lockedHint(bool locked) {
  // A hint outside a wait, or a late answer to one, hands nothing over.
  if (!locked || !handOverDeadline_.isActive()) return;
  handOverDeadline_.stop();
  handOverPoll_.stop();
  notify(observers_);
}

void LinuxSystemNotifications::observeLockRequested(std::function<void()> observer) {
  lockRequested_.push_back(std::move(observer));
  watchLogin();
}

void LinuxSystemNotifications::observeWillSleep(std::function<void()> observer) {
  willSleep_.push_back(std::move(observer));
  watchLogin();
}

void LinuxSystemNotifications::observeDidWake(std::function<void()> observer) {
  didWake_.push_back(std::move(observer));
  watchLogin();
}

void LinuxSystemNotifications::watchLogin() {
  if (login_) return;
  login_ = std::make_unique<LogindSession>([this] { notify(lockRequested_); }, [this] { notify(willSleep_); },
                                           [this] { notify(didWake_); },
                                           [this](bool locked) { lockedHint(locked); });
}

void LinuxSystemNotifications::notify(const Observers& observers) {
  // A copy: an observer may add another, which would move the elements
  // under the loop.
  const auto copy = observers;  // NOLINT(performance-unnecessary-copy-initialization)
  for (const auto& observer : copy) observer();
}

}  // namespace sg
