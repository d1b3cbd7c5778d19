#include "platform/linux/process/guard_link.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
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

extern char** environ;

namespace sg {

namespace {

constexpr std::size_t kMostStarts = 5;
constexpr auto kStartWindow = std::chrono::minutes(1);
constexpr int kStartPauseMs = 1000;
// Where the guard finds its end of the socket.
constexpr int kGuardSocket = 3;

constexpr const char* kMissing =
    "stillgate-guard was not found beside stillgate; a crash while locked would open the screen.";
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

}  // namespace

GuardLink::GuardLink(Log& log, QStringList arguments) : log_(log), restartArguments_(std::move(arguments)) {
  restartedLocked_ = restartArguments_.removeAll(QString::fromLatin1(guard::lockedArgument)) > 0;
  startTimer_.setSingleShot(true);
  QObject::connect(&startTimer_, &QTimer::timeout, [this] { start(); });
  if (const auto socket = inheritedSocket()) {
    adopt(*socket);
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
  if (!startTimer_.isActive()) startTimer_.start(kStartPauseMs);
}

void GuardLink::start() {
  const auto now = std::chrono::steady_clock::now();
  while (!starts_.empty() && now - starts_.front() > kStartWindow) starts_.pop_front();
  if (starts_.size() >= kMostStarts) {
    log_.log(kFailing);
    return;
  }
  if (!starts_.empty() && now - starts_.back() < std::chrono::milliseconds(kStartPauseMs))
    return scheduleStart();
  starts_.push_back(now);

  const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/stillgate-guard");
  if (!QFileInfo(path).isExecutable()) {
    log_.log(kMissing);
    return;
  }
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) < 0) return scheduleStart();
  // dup2 onto itself would keep close-on-exec.
  if (pair[1] == kGuardSocket) {
    const int moved = fcntl(pair[1], F_DUPFD_CLOEXEC, kGuardSocket + 1);
    close(pair[1]);
    pair[1] = moved;
  }

  std::vector<std::string> arguments = {path.toStdString(), "--socket-fd", std::to_string(kGuardSocket),
                                        "--restart", QCoreApplication::applicationFilePath().toStdString()};
  for (const QString& argument : restartArguments_) arguments.push_back(argument.toStdString());
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pair[1], kGuardSocket);
  pid_t pid = -1;
  const int failed =
      pair[1] < 0 ? EBADF : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (pair[1] >= 0) close(pair[1]);
  if (failed) {
    close(pair[0]);
    log_.log("stillgate-guard could not be started: " + std::string(std::strerror(failed)) + ".");
    return scheduleStart();
  }
  pid_ = pid;
  adopt(pair[0]);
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
        if (std::find(awaited_.begin(), awaited_.end(), message.kind) != awaited_.end()) awaitedCame_ = true;
        for (const auto& observer : messageObservers_) observer(message);
      });
      if (socket_ < 0) return;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    return lost();
  }
}

void GuardLink::lost() {
  notifier_.reset();
  close(socket_);
  socket_ = -1;
  log_.log("stillgate-guard went away; a new one is started.");
  // The input is held again before anything else.
  for (const auto& observer : lossObservers_) observer();
  // Its socket closes as it exits: it is gone, or nearly.
  if (pid_ > 0) QTimer::singleShot(100, [pid = pid_] { waitpid(pid, nullptr, WNOHANG); });
  pid_ = -1;
  start();
}

}  // namespace sg
