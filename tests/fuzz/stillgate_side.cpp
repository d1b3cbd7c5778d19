// SPDX-License-Identifier: GPL-3.0-or-later
// Stillgate's side of the socket: the link to a guard that started it
// (the socket handed over as after a crash while locked) reads what the
// guard sends, any bytes in pieces split anywhere, on a packet or a stream
// socket, and hands each message to the presentation, as the program
// wires them, while the lock begins and ends at any point. Qt runs on its
// offscreen platform, without an X server: the presentation's requests to
// the server are skipped as they are without a connection, and the keys
// are translated without a keymap (key_translation covers keymaps).
//
// Stillgate must say its hello first; take nothing from a guard whose
// first message is not a hello of its version; and hand on every message
// after the hello as it was sent, whole and in order.
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "guard/protocol.h"
#include "platform/linux/process/guard_link.h"
#include "platform/linux/x11/forwarded_keys.h"
#include "platform/linux/x11/linux_presentation.h"
#include "platform/linux/x11/linux_window_registry.h"

namespace {

using namespace sg;
using guard::Kind;
using guard::Message;

using fuzz::fail;

class QuietLog : public Log {
 public:
  void log(const std::string&) override {}
};

constexpr Kind kGuardSends[] = {Kind::held,        Kind::refused,       Kind::keyPress, Kind::keyRelease,
                                Kind::buttonPress, Kind::buttonRelease, Kind::pong,     Kind::window,
                                Kind::released,    Kind::covering,      Kind::hello};
// Locks and unlocks a run, each of which may wait for an answer.
constexpr int kHolds = 8;
constexpr Kind kStillgateSends[] = {Kind::lock,       Kind::unlock,  Kind::covered, Kind::ping,
                                    Kind::lockWindow, Kind::failure, Kind::hello};

void ensureApplication() {
  static int argc = 1;
  static char name[] = "stillgate_side";
  static char* argv[] = {name, nullptr};
  static const bool offscreen = ::setenv("QT_QPA_PLATFORM", "offscreen", 1) == 0;
  static const QApplication application(argc, argv);
  (void)offscreen;
}

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t next() { return empty() ? 0 : data_[at_++]; }
  std::string take(std::size_t n) {
    n = std::min(n, size_ - at_);
    std::string taken(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return taken;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

std::string bytesOf(const Message& message) {
  return {reinterpret_cast<const char*>(&message), sizeof message};
}

Message guardMessage(Bytes& in) {
  Message m;
  m.kind = kGuardSends[in.next() % std::size(kGuardSends)];
  m.detail = in.next();
  m.state = std::uint16_t(in.next() | in.next() << 8);
  m.x = std::int16_t(in.next() << 8 | in.next());
  m.time = m.kind == Kind::hello && in.next() % 4 != 0 ? guard::protocolVersion : in.next();
  m.window = in.next();
  return m;
}

// The guard's end of the socket, with all that it put into it.
struct Guard {
  int fd = -1;
  std::string said;
  std::vector<Message> heard;
  guard::Reader reader;

  void say(const std::string& bytes) {
    if (fd < 0 || bytes.empty()) return;
    const ssize_t put = ::send(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (put > 0) said.append(bytes, 0, std::size_t(put));
  }
  void hear() {
    char buffer[4096];
    for (ssize_t got = 1; fd >= 0 && got != 0;) {
      got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (got < 0 && errno != EINTR && errno != ECONNRESET) return;
      if (got > 0)
        reader.feed(buffer, std::size_t(got), [this](const Message& message) { heard.push_back(message); });
    }
  }
  void hangUp() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

std::vector<Message> messagesIn(const std::string& bytes) {
  std::vector<Message> messages;
  guard::Reader reader;
  reader.feed(bytes.data(), bytes.size(), [&messages](const Message& m) { messages.push_back(m); });
  return messages;
}

bool sameMessage(const Message& a, const Message& b) { return bytesOf(a) == bytesOf(b); }

void checkHeard(const Guard& guard) {
  if (!guard.heard.empty() && !guard::speaksOurs(guard.heard.front()))
    fail("stillgate's first message is not its hello");
  for (const Message& message : guard.heard)
    if (std::find(std::begin(kStillgateSends), std::end(kStillgateSends), message.kind) ==
        std::end(kStillgateSends))
      fail("stillgate sent a kind it does not send");
}

void checkTold(const std::vector<Message>& told, const Guard& guard, bool connected) {
  const auto said = messagesIn(guard.said);
  if (said.empty() || !guard::speaksOurs(said.front())) {
    if (!told.empty()) fail("stillgate took a message from a guard of another version");
    return;
  }
  if (told.size() > said.size() - 1) fail("stillgate was told more messages than the guard sent");
  for (std::size_t i = 0; i < told.size(); ++i)
    if (!sameMessage(told[i], said[i + 1])) fail("stillgate was told another message than the guard sent");
  if (connected && told.size() != said.size() - 1) fail("stillgate left messages of its guard untold");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ensureApplication();
  Bytes in(data, size);
  const bool stream = in.next() % 2;
  int pair[2];
  if (socketpair(AF_UNIX, (stream ? SOCK_STREAM : SOCK_SEQPACKET) | SOCK_CLOEXEC, 0, pair) != 0)
    fail("no socket pair");
  Guard guard{.fd = pair[0]};
  // The guard speaks first, as it does before it starts stillgate; on a
  // packet socket its first message is a packet of its own.
  const std::string first = in.next() % 4 == 0 ? in.take(in.next() % 32) : bytesOf(guardMessage(in));
  if (stream) {
    for (std::size_t at = 0; at < first.size();) {
      const std::size_t piece = 1 + in.next() % 16;
      guard.say(first.substr(at, piece));
      at += piece;
    }
  } else {
    guard.say(first.substr(0, sizeof(Message)));
    if (first.size() > sizeof(Message)) guard.say(first.substr(sizeof(Message)));
  }
  if (guard.said.size() < sizeof(Message)) guard.hangUp();
  ::setenv(guard::socketVariable, std::to_string(pair[1]).c_str(), 1);

  QuietLog log;
  std::vector<Message> told;
  {
    GuardLink link(log, {QStringLiteral("--locked")});
    LinuxWindowRegistry windows;
    // Made once: its compose table takes long to read, and a lock forgets
    // what it was composing.
    static ForwardedKeys keys;
    LinuxPresentation presentation(windows, link, keys, log);
    link.observeMessages([&told](const Message& message) { told.push_back(message); });
    if (link.startedByForeignGuard() == link.connected())
      fail("stillgate neither took the guard nor left it");
    int holds = 0;
    while (!in.empty()) {
      const std::uint8_t op = in.next() % 7;
      switch (op) {
        case 0:
          guard.say(in.take(in.next() % 48));
          break;
        case 1:
          guard.say(bytesOf(guardMessage(in)));
          break;
        case 2:
          QCoreApplication::processEvents();
          break;
        case 3:
        case 4:
          // Each hold waits a little for a guard that does not answer: a
          // few a run keep it quick.
          if (holds++ < kHolds) presentation.holdInput(op == 3);
          break;
        case 5:
          guard.hear();
          break;
        default:
          guard.hangUp();
          break;
      }
    }
    QCoreApplication::processEvents();
    checkTold(told, guard, link.connected());
    guard.hear();
    checkHeard(guard);
  }
  guard.hangUp();
  return 0;
}
