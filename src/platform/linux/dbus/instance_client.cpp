// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus/instance_client.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/dbus/display_instance.h"
#include "platform/linux/dbus/stillgate_bus.h"

extern char** environ;

namespace sg {

namespace {

// A first start reads fonts and pictures; a crashed one comes back at once
// and then after a second between tries.
constexpr int kStartWaitMs = 30000;
constexpr int kRestartWaitMs = 10000;
constexpr int kChildPollMs = 100;

void say(const std::string& line) { std::fprintf(stderr, "stillgate: %s\n", line.c_str()); }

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

}  // namespace

std::optional<QString> InstanceClient::target(const char* cannot) {
  const std::string display = display_instance::sessionDisplay();
  if (display.empty()) {
    say(std::string(cannot) + ": no display (DISPLAY is not set).");
    return std::nullopt;
  }
  if (!sessionBusNamed()) {
    say(std::string(cannot) + ": no session bus (DBUS_SESSION_BUS_ADDRESS is not set).");
    return std::nullopt;
  }
  return QString::fromStdString(display_instance::busName(display));
}

std::optional<QDBusConnection> InstanceClient::openBus(const char* cannot) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected()) return bus;
  say(std::string(cannot) + ": no session bus (" + bus.lastError().message().toStdString() + ").");
  return std::nullopt;
}

InstanceClient::InstanceClient(QDBusConnection bus, QString name)
    : bus_(std::move(bus)),
      name_(std::move(name)),
      watcher_(name_, bus_, QDBusServiceWatcher::WatchForOwnerChange) {
  connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
          [this](const QString&, const QString&, const QString& owner) { ownerChanged(owner); });
  ownerTimer_.setSingleShot(true);
  connect(&ownerTimer_, &QTimer::timeout, this, [this] { fail(ownerMissing_); });
  connect(&childTimer_, &QTimer::timeout, this, [this] { childExited(); });
}

void InstanceClient::reach(bool mayStart) {
  QDBusConnectionInterface& daemon = *bus_.interface();
  if (daemon.isServiceRegistered(name_)) return reached();
  if (!mayStart) return fail(QStringLiteral("the Stillgate of this display is not on this session bus."));
  // A service file may start one; it serves this display if it comes up
  // with this display's name.
  daemon.startService(bus::service);
  if (daemon.isServiceRegistered(name_)) return reached();
  if (!startInstance()) return;
  ownerMissing_ = QStringLiteral("Stillgate did not come up on the session bus.");
  ownerTimer_.start(kStartWaitMs);
}

bool InstanceClient::startInstance() {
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

void InstanceClient::childExited() {
  int status = 0;
  if (waitpid(child_, &status, WNOHANG) != child_) return;
  childTimer_.stop();
  child_ = -1;
  // Exit status 0: another one came first, and its name is on its way.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  fail(QStringLiteral("Stillgate could not be started (see the journal)."));
}

void InstanceClient::ownerChanged(const QString& owner) {
  ++owner_;
  if (owner.isEmpty()) {
    // Killed or crashed while locked, the guard starts it again, locked.
    ownerMissing_ = left();
    ownerTimer_.start(kRestartWaitMs);
    return;
  }
  ownerTimer_.stop();
  childTimer_.stop();
  reached();
}

bool InstanceClient::ownerPresent() { return bus_.interface()->isServiceRegistered(name_); }

void InstanceClient::fail(const QString& why) {
  say(why.toStdString());
  finish(1);
}

void InstanceClient::finish(int status) {
  if (finished_) return;
  finished_ = true;
  QCoreApplication::exit(status);
}

}  // namespace sg
