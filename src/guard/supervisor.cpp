// SPDX-License-Identifier: GPL-3.0-or-later
#include "guard/supervisor.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "guard/peer_start.h"

namespace sg::guard {

namespace {

constexpr int grabRetryMs = 10;
// About 64 KiB of messages for a stillgate that does not read; beyond that
// they are dropped rather than held back from the X server.
constexpr std::size_t outboxLimit = 4096;

constexpr const char* failureLine =
    "Stillgate could not start. The screen stays locked; press Ctrl+Alt+F2 for a text console to repair it.";
// Ending the guard frees the screen, and the restarted stillgate's setup
// window under the covers asks for a new password.
constexpr const char* passwordLine =
    "The password file could not be read. On a text console (Ctrl+Alt+F2), log in and run: pkill -x "
    "stillgate-guard";
constexpr const char* otherVersionLine =
    "Stillgate was updated and cannot take this lock over. On a text console (Ctrl+Alt+F2), log in and run: "
    "pkill -x stillgate-guard";

}  // namespace

void say(std::string_view line) {
  std::string text = "stillgate-guard: ";
  text += line;
  text += '\n';
  if (write(STDERR_FILENO, text.data(), text.size()) < 0) {
    // Nowhere else to tell it.
  }
}

Supervisor::Supervisor(int socket, std::vector<std::string> restart)
    : shield_([this](const Message& message) { send(message); }),
      socket_(socket),
      restart_(std::move(restart)) {
  send(hello());
}

int Supervisor::run() {
  if (!shield_.open()) {
    say("cannot open the display");
    return 1;
  }
  for (;;) {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    shield_.dispatch();
    if (!shield_.connected()) {
      say("the connection to the X server is gone");
      return 1;
    }
    if (done_) return 0;
    const short wanted = short(POLLIN | (outbox_.empty() ? 0 : POLLOUT));
    pollfd fds[] = {{shield_.fd(), POLLIN, 0}, {socket_, wanted, 0}};
    if (poll(fds, 2, timeout()) < 0 && errno != EINTR) {
      say("poll failed");
      return 1;
    }
    // Input that came before a message is told before the message's answer.
    shield_.dispatch();
    if (shield_.locked() && !shield_.holdsAll()) shield_.retryGrabs();
    shield_.tick();
    if (restartAt_ && Clock::now() >= *restartAt_) restart();
    if (fds[1].revents & POLLOUT) drain();
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) receive();
  }
}

int Supervisor::timeout() const {
  int ms = shield_.locked() && !shield_.holdsAll() ? grabRetryMs : -1;
  if (const int due = shield_.timeout(); due >= 0) ms = ms < 0 ? due : std::min(ms, due);
  if (restartAt_) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*restartAt_ - Clock::now()).count();
    const int due = int(std::max<decltype(left)>(0, left));
    ms = ms < 0 ? due : std::min(ms, due);
  }
  return ms;
}

void Supervisor::send(const Message& message) {
  if (socket_ < 0) return;
  if (outbox_.size() >= outboxLimit) {
    if (!overflowTold_) say("stillgate does not read; input is dropped");
    overflowTold_ = true;
    return;
  }
  outbox_.push_back(message);
  drain();
}

void Supervisor::drain() {
  while (!outbox_.empty()) {
    const char* bytes = reinterpret_cast<const char*>(&outbox_.front());
    const ssize_t put = ::send(socket_, bytes + sent_, sizeof(Message) - sent_, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (put < 0) {
      if (errno == EINTR) continue;
      // A broken socket: its end shows in receive().
      if (errno != EAGAIN && errno != EWOULDBLOCK) {
        outbox_.clear();
        sent_ = 0;
      }
      return;
    }
    sent_ += std::size_t(put);
    if (sent_ == sizeof(Message)) {
      outbox_.pop_front();
      sent_ = 0;
      overflowTold_ = false;
    }
  }
}

void Supervisor::receive() {
  char buffer[4096];
  const ssize_t got = recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
  if (got > 0) {
    reader_.feed(buffer, std::size_t(got), [this](const Message& message) { handle(message); });
  } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNRESET)) {
    // A peer that closed with our messages unread is told first as a reset,
    // before what it sent last: that is read next, then the end.
    closed();
  }
}

void Supervisor::handle(const Message& message) {
  if (socket_ < 0) return;  // the rest of what a peer of another version sent
  if (!greeted_) {
    if (!speaksOurs(message)) return otherVersion(message);
    greeted_ = true;
    return;
  }
  switch (message.kind) {
    case Kind::lock:
      // The keys of a lock pass through here: from the first lock on, no
      // core file and no ptrace by another process of the user, as for
      // stillgate.
      ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
      if (shield_.locked())
        shield_.reportLock();
      else
        shield_.lock();
      break;
    case Kind::unlock:
      shield_.unlock();
      send({.kind = Kind::released});
      break;
    case Kind::covered:
      shield_.uncover();
      break;
    case Kind::ping:
      send({.kind = Kind::pong, .time = message.time});
      break;
    case Kind::failure:
      if (!shield_.locked()) break;
      shield_.cover();
      shield_.showFailure(passwordLine);
      say("stillgate cannot read the password; the screens stay covered and the input held");
      break;
    case Kind::lockWindow:
      if (message.detail)
        shield_.nameLockWindow(message.window);
      else
        shield_.forgetLockWindow(message.window);
      break;
    default:
      break;  // ours to send, or new: not for us to act on
  }
}

void Supervisor::otherVersion(const Message& first) {
  std::string line = "stillgate ";
  line += first.kind == Kind::hello ? "speaks protocol version " + std::to_string(first.time)
                                    : std::string("said no hello");
  line += ", this guard " + std::to_string(protocolVersion) + "; ";
  line += shield_.locked() ? "it is not started again, and the screen stays locked" : "the guard leaves";
  say(line);
  letGo();
  if (!shield_.locked()) {
    done_ = true;
    return;
  }
  shield_.cover();
  shield_.showFailure(otherVersionLine);
}

void Supervisor::letGo() {
  close(socket_);
  socket_ = -1;
  outbox_.clear();
  sent_ = 0;
  reader_ = Reader{};
  greeted_ = false;
  // Its windows went with it; the next names its own.
  shield_.forgetLockWindows();
}

void Supervisor::closed() {
  letGo();
  if (!shield_.locked()) {
    done_ = true;
    return;
  }
  shield_.cover();
  // Grabs that stillgate held itself are free once the server has seen it go.
  if (!shield_.holdsAll()) shield_.retryGrabs();
  say("stillgate went away while locked; the screens stay covered and the input held");
  scheduleRestart();
}

void Supervisor::scheduleRestart() {
  restartAt_ = restart_.empty() ? std::nullopt : restarts_.next(Clock::now());
  if (!restartAt_) giveUp();
}

void Supervisor::restart() {
  restartAt_.reset();
  // Stillgate may have gone with the X server, at the end of the session:
  // a new one would meet the next server that takes the display's number.
  if (!shield_.alive()) return;
  restarts_.started(Clock::now());
  if (const std::string failed = restartLocked(restart_, socket_); !failed.empty()) {
    say(failed);
    return scheduleRestart();
  }
  send(hello());
  shield_.announceWindows();
}

void Supervisor::giveUp() {
  say("stillgate could not be started again; the screen stays locked");
  shield_.showFailure(failureLine);
}

}  // namespace sg::guard
