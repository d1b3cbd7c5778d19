// SPDX-License-Identifier: GPL-3.0-or-later
#include "guard/restarter.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "guard/peer_start.h"
#include "guard/say.h"

namespace sg::guard {

// Runs the guard where the compositor does the locking: it answers its peer's messages, remembers
// whether the session is locked, and starts the peer again when the socket closes while locked.
// run() is the one loop, and receive() passes whole messages to handle(). A closed socket leads
// through closed() to scheduleRestart(), whose time the poll then waits for.
Restarter::Restarter(int socket, std::vector<std::string> restart)
    : socket_(socket), restart_(std::move(restart)) {
  send(hello());
}

int Restarter::run() {
  for (;;) {
    // Collects children that have exited, so that restarted peers do not pile up as zombies.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    if (done_) return 0;
    pollfd ready{.fd = socket_, .events = POLLIN, .revents = 0};
    // Without a socket, poll watches nothing and serves as the wait for the next restart.
    if (poll(&ready, socket_ >= 0 ? 1 : 0, timeout()) < 0 && errno != EINTR) {
      say("poll failed");
      return 1;
    }
    if (restartAt_ && Clock::now() >= *restartAt_) restart();
    if (ready.revents & (POLLIN | POLLHUP | POLLERR)) receive();
  }
}

int Restarter::timeout() const {
  if (!restartAt_) return -1;
  // Rounded up, because 0.4 ms cut down to 0 would make the loop spin until the time came.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*restartAt_ - Clock::now()).count();
  return int(std::max<decltype(left)>(0, left));
}

void Restarter::send(const Message& message) {
  // Answers only, a few at a time: one the socket cannot take is dropped.
  if (socket_ >= 0) ::send(socket_, &message, sizeof message, MSG_NOSIGNAL | MSG_DONTWAIT);
}

void Restarter::receive() {
  char buffer[4096];
  const ssize_t got = recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
  if (got > 0) {
    reader_.feed(buffer, std::size_t(got), [this](const Message& message) { handle(message); });
  } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNRESET)) {
    closed();
  }
}

void Restarter::handle(const Message& message) {
  // One read can hold several messages, and a refused greeting closes the socket in the middle of
  // them; the rest are dropped here.
  if (socket_ < 0) return;
  if (!greeted_) {
    if (speaksOurs(message)) {
      greeted_ = true;
      return;
    }
    // Its lock stays the compositor's to keep; no stillgate of ours could
    // take it over with this guard.
    say(locked_ ? "stillgate speaks another protocol version; it is not started again, and the session stays "
                  "locked"
                : "stillgate speaks another protocol version; the guard leaves");
    letGo();
    if (!locked_) done_ = true;
    // With no command left, nothing can be started again, while a locked guard keeps running.
    restart_.clear();
    return;
  }
  switch (message.kind) {
    case Kind::lock:
      locked_ = true;
      send({.kind = Kind::held});
      break;
    case Kind::unlock:
      locked_ = false;
      send({.kind = Kind::released});
      break;
    case Kind::ping:
      send({.kind = Kind::pong, .time = message.time});
      break;
    default:
      break;  // what the X11 guard acts on has no part here
  }
}

void Restarter::letGo() {
  close(socket_);
  socket_ = -1;
  // Half a message from the old peer would otherwise be joined to the first bytes of the next one,
  // whose hello must come first.
  reader_ = Reader{};
  greeted_ = false;
}

void Restarter::closed() {
  letGo();
  // The locked state outlasts the socket, so a restarted peer that dies before it sends lock is
  // started again too.
  if (!locked_) {
    done_ = true;
    return;
  }
  say("stillgate went away while locked; the compositor keeps the session locked");
  scheduleRestart();
}

void Restarter::scheduleRestart() {
  // Without a command or with the budget spent, no time is set and no later attempt follows.
  restartAt_ = restart_.empty() ? std::nullopt : restarts_.next(Clock::now());
  if (!restartAt_) say("stillgate could not be started again; the compositor keeps the session locked");
}

void Restarter::restart() {
  restartAt_.reset();
  // Counted before the attempt, so that failed starts use up the budget as well and cannot repeat
  // without end.
  restarts_.started(Clock::now());
  if (const std::string failed = restartLocked(restart_, socket_); !failed.empty()) {
    say(failed);
    return scheduleRestart();
  }
  send(hello());
}

}  // namespace sg::guard
