// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/process/guard_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "guard/peer_start.h"

namespace sg {

namespace {

// A guard that started us has said hello before it starts us: the bound
// only keeps a guard that says nothing from holding us for ever.
constexpr auto kHelloBound = std::chrono::seconds(10);

constexpr const char* kFailing =
    "stillgate-guard keeps failing; Stillgate holds the input itself, and a crash while locked would open "
    "the screen.";

std::optional<int> inheritedSocket() {
  const char* text = std::getenv(guard::socketVariable);
  if (!text) return std::nullopt;
  const std::string_view number = text;
  int fd = -1;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), fd);
  unsetenv(guard::socketVariable);  // not for the programs we start
  if (error != std::errc() || end != number.data() + number.size() || fd < 0) return std::nullopt;
  int type = 0;
  socklen_t length = sizeof type;
  if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) < 0) return std::nullopt;
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  return fd;
}

// The first message of the guard, read alone so that what follows stays in
// the socket for the event loop; none if it says nothing or goes.
std::optional<guard::Message> firstMessage(int socket) {
  const auto deadline = std::chrono::steady_clock::now() + kHelloBound;
  guard::Reader reader;
  std::optional<guard::Message> first;
  while (!first) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd ready{.fd = socket, .events = POLLIN, .revents = 0};
    const int polled = poll(&ready, 1, int(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return std::nullopt;
    char buffer[sizeof(guard::Message)];
    const ssize_t got = recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNRESET))
      continue;
    if (got <= 0) return std::nullopt;
    reader.feed(buffer, std::size_t(got), [&first](const guard::Message& message) { first = message; });
  }
  return first;
}

std::string versionText(const std::optional<guard::Message>& first) {
  if (!first) return "said nothing";
  if (first->kind != guard::Kind::hello) return "said no hello";
  return "speaks protocol version " + std::to_string(first->time);
}

}  // namespace

GuardLink::GuardLink(Log& log, QStringList arguments, bool wayland)
    : log_(log), restartArguments_(std::move(arguments)), wayland_(wayland) {
  restartedLocked_ = restartArguments_.removeAll(QString::fromLatin1(guard::lockedArgument)) > 0;
  startTimer_.setSingleShot(true);
  QObject::connect(&startTimer_, &QTimer::timeout, [this] { start(); });
  if (const auto socket = inheritedSocket()) {
    const guard::Message hello = guard::hello();
    ::send(*socket, &hello, sizeof hello, MSG_DONTWAIT | MSG_NOSIGNAL);
    const auto first = firstMessage(*socket);
    if (!first || !guard::speaksOurs(*first)) {
      // Its lock is not ours to take over: it keeps the screen locked.
      log_.log("stillgate-guard " + versionText(first) + ", this Stillgate " +
               std::to_string(guard::protocolVersion) +
               "; it keeps the screen locked, and this Stillgate leaves.");
      close(*socket);
      startedByForeignGuard_ = true;
      return;
    }
    adopt(*socket);
    greeted_ = true;
  } else {
    restartedLocked_ = false;
    start();
  }
}

GuardLink::~GuardLink() {
  notifier_.reset();
  // Unlocked, the guard exits as its socket closes.
  if (socket_ >= 0) close(socket_);
  if (pid_ > 0) waitpid(pid_, nullptr, WNOHANG);
}

void GuardLink::adopt(int socket) {
  socket_ = socket;
  reader_ = guard::Reader{};
  notifier_ = std::make_unique<QSocketNotifier>(socket_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readable(); });
}

void GuardLink::scheduleStart() {
  if (startTimer_.isActive()) return;
  const auto now = std::chrono::steady_clock::now();
  const auto at = starts_.next(now);
  if (!at) return log_.log(kFailing);
  startTimer_.start(std::chrono::ceil<std::chrono::milliseconds>(*at - now));
}

void GuardLink::start() {
  if (foreign_) return;
  const auto now = std::chrono::steady_clock::now();
  const auto at = starts_.next(now);
  if (!at) return log_.log(kFailing);
  if (*at > now) return scheduleStart();
  starts_.started(now);

  const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/" STILLGATE_GUARD_FROM_BIN);
  if (!QFileInfo(path).isExecutable()) {
    log_.log("stillgate-guard was not found at " + QFileInfo(path).absoluteFilePath().toStdString() +
             "; a crash while locked would open the screen.");
    return;
  }
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) < 0) return scheduleStart();
  std::vector<std::string> command = {path.toStdString(), "--socket-fd", std::to_string(guard::socketFd)};
  if (wayland_) command.emplace_back(guard::waylandArgument);
  command.insert(command.end(), {"--restart", QCoreApplication::applicationFilePath().toStdString()});
  for (const QString& argument : restartArguments_) command.push_back(argument.toStdString());
  pid_t pid = -1;
  const int failed = guard::startPeer(command, guard::environmentWithoutSocket(), pair[1], pid);
  close(pair[1]);
  if (failed) {
    close(pair[0]);
    log_.log("stillgate-guard could not be started: " + std::string(std::strerror(failed)) + ".");
    return scheduleStart();
  }
  pid_ = pid;
  adopt(pair[0]);
  send(guard::hello());
  for (const auto& observer : startObservers_) observer();
}

void GuardLink::send(guard::Kind kind) { send(guard::Message{.kind = kind}); }

void GuardLink::send(const guard::Message& message) {
  if (socket_ < 0) return;
  // A socket that broke shows as readable, and its end is handled there.
  ::send(socket_, &message, sizeof message, MSG_DONTWAIT | MSG_NOSIGNAL);
}

bool GuardLink::await(std::initializer_list<guard::Kind> kinds, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  awaited_ = kinds;
  awaitedCame_ = false;
  // A guard lost meanwhile answers nothing more; its successor was not asked.
  const int asked = socket_;
  while (asked >= 0 && socket_ == asked && !awaitedCame_) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{.fd = socket_, .events = POLLIN, .revents = 0};
    const int polled = poll(&ready, 1, int(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    readable();
  }
  awaited_.clear();
  return awaitedCame_;
}

void GuardLink::observeMessages(std::function<void(const guard::Message&)> observer) {
  messageObservers_.push_back(std::move(observer));
}

void GuardLink::observeLoss(std::function<void()> observer) { lossObservers_.push_back(std::move(observer)); }

void GuardLink::observeStart(std::function<void()> observer) {
  startObservers_.push_back(std::move(observer));
}

void GuardLink::readable() {
  char buffer[4096];
  for (;;) {
    const ssize_t got = recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got > 0) {
      reader_.feed(buffer, std::size_t(got), [this](const guard::Message& message) {
        if (socket_ < 0) return;  // the rest of what a guard of another version sent
        if (!greeted_) return greet(message);
        if (std::find(awaited_.begin(), awaited_.end(), message.kind) != awaited_.end()) awaitedCame_ = true;
        for (const auto& observer : messageObservers_) observer(message);
      });
      if (socket_ < 0) return;
      continue;
    }
    // A guard that closed with our messages unread is told first as a
    // reset, before what it sent last: that is read next, then the end.
    if (got < 0 && (errno == EINTR || errno == ECONNRESET)) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    return lost();
  }
}

void GuardLink::greet(const guard::Message& first) {
  if (guard::speaksOurs(first)) {
    greeted_ = true;
    return;
  }
  // Installed since we started it: every guard we start would be the same.
  log_.log("stillgate-guard " + versionText(first) + ", this Stillgate " +
           std::to_string(guard::protocolVersion) +
           "; Stillgate holds the input itself, and a crash while locked would open the screen. Start "
           "Stillgate again to use the new guard.");
  foreign_ = true;
  drop();
  for (const auto& observer : lossObservers_) observer();
}

void GuardLink::drop() {
  notifier_.reset();
  close(socket_);
  socket_ = -1;
  greeted_ = false;
  // Its socket closes as it exits: it is gone, or nearly.
  if (pid_ > 0) QTimer::singleShot(100, [pid = pid_] { waitpid(pid, nullptr, WNOHANG); });
  pid_ = -1;
}

void GuardLink::lost() {
  drop();
  log_.log("stillgate-guard went away; a new one is started.");
  // The input is held again before anything else.
  for (const auto& observer : lossObservers_) observer();
  start();
}

}  // namespace sg
