/*
 * Turns D-Bus signals about screen savers, lock requests and sleep into calls to registered
 * observers. Nothing is watched until an observer registers: the first screen-lock observer
 * creates one watch per screen saver name, and the first lock, sleep or wake observer creates the
 * one login session shared by those three lists. The callbacks read the lists when a signal
 * arrives, so later observers only need to be appended.
 */
#include "platform/linux/linux_system_notifications.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace sg {

ScreenSaverWatch::ScreenSaverWatch(const QString& name, std::function<void()> engaged)
    : name_(name), engaged_(std::move(engaged)) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;

  watcher_.setConnection(bus);
  watcher_.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
  watcher_.addWatchedService(name_);
  connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
          [this](const QString&, const QString&, const QString& owner) {
            // Counting owner changes lets the reply below detect that it is stale: asked at 0, a
            // change makes this 1, and the older answer is dropped instead of overwriting the
            // newer owner.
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
  // A signal carries its sender's unique bus name, not the well-known one, so it is compared with
  // the tracked owner. While no owner is known, every signal is dropped.
  if (owner_.isEmpty() || signal.service() != owner_) return;
  // A missing argument reads as false, and false, the saver ending, notifies nobody.
  if (signal.arguments().value(0).toBool()) engaged_();
}

LinuxSystemNotifications::LinuxSystemNotifications() = default;
LinuxSystemNotifications::~LinuxSystemNotifications() = default;

void LinuxSystemNotifications::observeScreenIsLocked(std::function<void()> observer) {
  observers_.push_back(std::move(observer));
  if (!watches_.empty()) return;
  for (const char* name : {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver"}) {
    watches_.push_back(
        std::make_unique<ScreenSaverWatch>(QString::fromLatin1(name), [this] { notify(observers_); }));
  }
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
  // Creating the session can block briefly while it asks for the session path, so it happens once,
  // with all three callbacks wired.
  if (login_) return;
  login_ = std::make_unique<LogindSession>([this] { notify(lockRequested_); }, [this] { notify(willSleep_); },
                                           [this] { notify(didWake_); });
}

void LinuxSystemNotifications::notify(const Observers& observers) {
  // A copy: an observer may add another.
  const auto copy = observers;
  // An observer added during this loop is first called at the next notification.
  for (const auto& observer : copy) observer();
}

}  // namespace sg
