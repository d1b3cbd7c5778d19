#include "platform/linux/lock_client.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/display_instance.h"
#include "platform/linux/stillgate_bus.h"

extern char** environ;

namespace sg {

namespace {

const QString kLocked = QStringLiteral("Locked");
constexpr const char* kSleepLock = "XSS_SLEEP_LOCK_FD";

// A first start reads fonts and pictures; a crashed one comes back at once
// and then after a second between tries.
constexpr int kStartWaitMs = 30000;
constexpr int kRestartWaitMs = 10000;
constexpr int kChildPollMs = 100;

int say(const std::string& line, int status) {
  std::fprintf(stderr, "stillgate: %s\n", line.c_str());
  return status;
}

// Without an address QtDBus would launch a bus of its own on the display,
// and a Stillgate started on it would be out of everyone's reach.
bool sessionBusNamed() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || runtime[0] != '/') return false;
  const std::string socket = std::string(runtime) + "/bus";
  struct stat info {};
  if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return false;
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket).c_str(), 1);
  return true;
}

// The descriptor xss-lock hands over for a sleep: never passed on to a
// Stillgate we start, which would hold the sleep back for as long as it
// runs.
int takeSleepLock() {
  const char* text = std::getenv(kSleepLock);
  if (!text) return -1;
  const std::string_view number = text;
  int fd = -1;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), fd);
  unsetenv(kSleepLock);
  if (error != std::errc() || end != number.data() + number.size() || fd <= STDERR_FILENO) return -1;
  if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) return -1;
  return fd;
}

}  // namespace

int LockClient::run(int& argc, char** argv, bool wait) {
  const int sleepLock = takeSleepLock();
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return say("cannot lock: no display (DISPLAY is not set).", 1);
  if (!sessionBusNamed()) {
    return say("cannot lock: no session bus (DBUS_SESSION_BUS_ADDRESS is not set).", 1);
  }
  QCoreApplication application(argc, argv);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    return say("cannot lock: no session bus (" + bus.lastError().message().toStdString() + ").", 1);
  }
  LockClient client(bus, QString::fromStdString(display_instance::busName(display)), wait, sleepLock);
  QMetaObject::invokeMethod(&client, &LockClient::start, Qt::QueuedConnection);
  return application.exec();
}

LockClient::LockClient(QDBusConnection bus, QString name, bool wait, int sleepLock)
    : bus_(std::move(bus)),
      name_(std::move(name)),
      wait_(wait),
      sleepLock_(sleepLock),
      watcher_(name_, bus_, QDBusServiceWatcher::WatchForOwnerChange) {
  connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
          [this](const QString&, const QString&, const QString& owner) { ownerChanged(owner); });
  ownerTimer_.setSingleShot(true);
  connect(&ownerTimer_, &QTimer::timeout, this, [this] { fail(ownerMissing_); });
  connect(&childTimer_, &QTimer::timeout, this, [this] { childExited(); });
}

void LockClient::start() {
  // Heard before anything is asked, so that no change falls between.
  bus_.connect(name_, bus::path, bus::properties, QStringLiteral("PropertiesChanged"), this,
               SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
  QDBusConnectionInterface& daemon = *bus_.interface();
  if (daemon.isServiceRegistered(name_)) return readLocked();
  // A service file may start one; it serves this display if it comes up
  // with this display's name.
  daemon.startService(bus::service);
  if (daemon.isServiceRegistered(name_)) return readLocked();
  if (!startInstance()) return;
  ownerMissing_ = QStringLiteral("Stillgate did not come up on the session bus.");
  ownerTimer_.start(kStartWaitMs);
}

bool LockClient::startInstance() {
  const std::string path = QCoreApplication::applicationFilePath().toStdString();
  std::vector<char*> argv{const_cast<char*>(path.c_str()), nullptr};

  // In a session of its own, so that whoever waits on us and ends us
  // (xss-lock does) leaves it running; its lines go to the journal as
  // always, and it keeps no descriptor of ours.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed) {
    fail(QStringLiteral("Stillgate could not be started: ") + QString::fromLocal8Bit(std::strerror(failed)));
    return false;
  }
  child_ = pid;
  childTimer_.start(kChildPollMs);
  return true;
}

void LockClient::childExited() {
  int status = 0;
  if (waitpid(child_, &status, WNOHANG) != child_) return;
  childTimer_.stop();
  child_ = -1;
  // Exit status 0: another one came first, and its name is on its way.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  fail(QStringLiteral("Stillgate could not be started (see the journal)."));
}

void LockClient::ownerChanged(const QString& owner) {
  ++owner_;
  known_ = false;
  if (owner.isEmpty()) {
    // Killed or crashed while locked, the guard starts it again, locked.
    ownerMissing_ = seenLocked_ ? QStringLiteral("Stillgate went away before the screen was unlocked.")
                                : QStringLiteral("Stillgate went away before the screen was locked.");
    ownerTimer_.start(kRestartWaitMs);
    return;
  }
  ownerTimer_.stop();
  childTimer_.stop();
  // A restarted one locks anew; its end is the end to wait for.
  seenLocked_ = false;
  readLocked();
}

void LockClient::readLocked() {
  QDBusMessage call =
      QDBusMessage::createMethodCall(name_, bus::path, bus::properties, QStringLiteral("Get"));
  call << bus::interface << kLocked;
  auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending, owner = owner_] {
    pending->deleteLater();
    if (owner != owner_) return;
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
  call << bus::interface << QStringLiteral("lock") << QVariant::fromValue(QDBusVariant(1));
  auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending, owner = owner_] {
    pending->deleteLater();
    if (owner == owner_ && pending->isError() && ownerPresent())
      fail(QStringLiteral("the lock was refused: ") + pending->error().message());
  });
}

// An answer that failed because the owner went away is no failure: the
// change of owner is on its way.
bool LockClient::ownerPresent() { return bus_.interface()->isServiceRegistered(name_); }

void LockClient::propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
  if (interface != bus::interface || !known_) return;
  const auto it = changed.find(kLocked);
  if (it == changed.end()) return;
  if (it->toBool()) {
    becameLocked();
  } else if (seenLocked_) {
    finish(0);
  }
}

void LockClient::becameLocked() {
  if (seenLocked_) return;
  seenLocked_ = true;
  // Now the machine may sleep.
  if (sleepLock_ >= 0) close(sleepLock_);
  sleepLock_ = -1;
  if (!wait_) finish(0);
}

void LockClient::fail(const QString& why) {
  say(why.toStdString(), 1);
  finish(1);
}

void LockClient::finish(int status) {
  if (finished_) return;
  finished_ = true;
  QCoreApplication::exit(status);
}

}  // namespace sg
