// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What stillgate and stillgate-guard say to each other over their socket.
//
// The socket is one end of an AF_UNIX socketpair; SOCK_SEQPACKET keeps one
// message per packet, and a stream works as well, since a reader gathers
// bytes until a whole message is there (Reader). Every message is 16 bytes
// in the machine's own byte order; both ends run on the same machine. Kinds
// a side does not know are skipped, so either side may learn new ones.
//
// Each side's first message on every socket is hello, with the version of
// the protocol it speaks; hello's kind and the place of its version never
// change. A guard left running across an upgrade may start a stillgate of
// another version, and a stillgate may start a guard installed since: a
// side whose peer's first message is not a hello of its own version acts
// on none of the peer's messages and closes its end. A guard that holds a
// lock keeps it, with its covers and a line on them that says so and the
// way out, and starts no stillgate again; unlocked, it exits. A stillgate
// that a guard started again leaves at once, without a window; one that
// started the guard holds the input itself and starts no other.
//
// The guard answers every lock with held or refused, and tells each change
// afterwards; while locked it forwards every key and button. Stillgate
// names its lock screen's windows with lockWindow, as they come and go; once
// they cover every monitor after a lock, or once the guard has covered what
// they leave bare, the guard tells covering, once a lock. It answers
// every unlock with released. When the
// socket closes while locked (stillgate died), the guard maps opaque
// windows over every monitor, keeps the grabs and starts stillgate again
// with "--locked" after its arguments and, in the environment,
// STILLGATE_GUARD_FD: the number of its end of a new SOCK_SEQPACKET
// socketpair. That stillgate sends lock, maps its lock screen (below the
// guard's covers, which stay on top) and then sends covered; one that
// cannot read the password sends failure instead. When the
// socket closes while unlocked, the guard exits.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace sg::guard {

enum class Kind : std::uint8_t {
  // stillgate -> guard
  lock = 1,        // take the grabs now
  unlock = 2,      // the secret was given: let go
  covered = 3,     // our lock screen is up: take the covers away
  ping = 4,        // time: a token, sent back in pong
  lockWindow = 5,  // window: one of the lock screen's windows (detail 1),
                   // or no longer one (detail 0)
  failure = 6,     // from a restarted stillgate: no lock screen can come,
                   // the password cannot be read; the covers and grabs
                   // stay for as long as the guard lives, with a line on
                   // the covers that says so and the way out
  // either way
  hello = 7,  // time: the sender's protocolVersion; first on every socket
  // guard -> stillgate
  held = 64,           // keyboard and pointer are held
  refused = 65,        // detail: the devices refused, retried until held
  keyPress = 66,       // detail: the X key code; state, time, x, y (on
  keyRelease = 67,     // the root): as in the X event
  buttonPress = 68,    // detail: the button; the rest as for keys
  buttonRelease = 69,  // the same
  pong = 70,           // time: the token of the ping
  window = 71,         // window: one the guard made; stillgate leaves it on
                       // top and does not fight it for the top of the stack
  released = 72,       // the answer to unlock: the server has let go of
                       // the grabs
  covering = 73,       // every monitor is covered, by the lock windows or,
                       // where they leave a gap, by a window of the guard
};

// What this build speaks; another number once any message changes.
inline constexpr std::uint32_t protocolVersion = 1;

// Bits of refused's detail.
inline constexpr std::uint8_t refusedKeyboard = 1;
inline constexpr std::uint8_t refusedPointer = 2;

// The name of the environment variable that hands a restarted stillgate
// its end of the socket.
inline constexpr const char* socketVariable = "STILLGATE_GUARD_FD";
// The argument that tells a restarted stillgate to come up locked.
inline constexpr const char* lockedArgument = "--locked";
// The guard's argument for a Wayland session, where the compositor holds
// the input and keeps a lock whose locker died: the guard holds nothing and
// only starts stillgate again.
inline constexpr const char* waylandArgument = "--wayland";
// The descriptor at which either side hands a started peer its end.
inline constexpr int socketFd = 3;

struct Message {
  Kind kind{};
  std::uint8_t detail = 0;
  std::uint16_t state = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint32_t time = 0;
  std::uint32_t window = 0;
};
static_assert(sizeof(Message) == 16 && std::is_trivially_copyable_v<Message>);

inline constexpr Message hello() { return {.kind = Kind::hello, .time = protocolVersion}; }

// Whether a peer whose first message is `first` speaks our version.
inline constexpr bool speaksOurs(const Message& first) {
  return first.kind == Kind::hello && first.time == protocolVersion;
}

// Gathers what a socket gives, in pieces of any size, into whole messages.
class Reader {
 public:
  template <typename Each>
  void feed(const char* data, std::size_t size, Each&& each) {
    while (size > 0) {
      const std::size_t take = std::min(size, sizeof(Message) - filled_);
      std::memcpy(partial_.data() + filled_, data, take);
      filled_ += take;
      data += take;
      size -= take;
      if (filled_ == sizeof(Message)) {
        Message message;
        std::memcpy(&message, partial_.data(), sizeof message);
        filled_ = 0;
        each(message);
      }
    }
  }

 private:
  std::array<char, sizeof(Message)> partial_{};
  std::size_t filled_ = 0;
};

}  // namespace sg::guard
