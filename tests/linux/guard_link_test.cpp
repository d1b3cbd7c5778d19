// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/process/guard_link.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "guard/protocol.h"
#include "support/test_platform.h"

namespace sg::test {
namespace {

using guard::Kind;
using guard::Message;

// The socket notifier of an adopted socket wants an application.
void ensureApplication() {
  static int argc = 1;
  static char name[] = "linux_tests";
  static char* argv[] = {name, nullptr};
  static const QCoreApplication application(argc, argv);
}

struct FirstWord {
  const char* name;
  Message first;
  bool takenOver;
  std::string told;  // what the log says, if anything
};

void PrintTo(const FirstWord& word, std::ostream* out) { *out << word.name; }

class GuardLinkHelloTest : public ::testing::TestWithParam<FirstWord> {
 protected:
  GuardLinkHelloTest() {
    ensureApplication();
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair_), 0);
    ::setenv(guard::socketVariable, std::to_string(pair_[1]).c_str(), 1);
  }
  ~GuardLinkHelloTest() override { close(pair_[0]); }

  void say(const Message& message) const {
    EXPECT_EQ(send(pair_[0], &message, sizeof message, 0), ssize_t(sizeof message));
  }

  // What the guard's end reads next: a message (16), the end (0) or
  // nothing yet (-1). A peer that closed with our messages unread is told
  // first as a reset, before what it sent last.
  ssize_t hear(Message& message) const {
    ssize_t got = -1;
    do got = recv(pair_[0], &message, sizeof message, MSG_DONTWAIT);
    while (got < 0 && errno == ECONNRESET);
    return got;
  }

 private:
  int pair_[2] = {-1, -1};
};

// A guard that started us again: it speaks first, and a lock follows.
TEST_P(GuardLinkHelloTest, AStillgateStartedAgainTakesALockOverOnlyFromAGuardOfItsOwnVersion) {
  say(GetParam().first);
  say({.kind = Kind::held});
  TestLog log;
  GuardLink link(log, {QString::fromLatin1(guard::lockedArgument)});

  Message ours{};
  ASSERT_EQ(hear(ours), ssize_t(sizeof ours));
  EXPECT_EQ(ours.kind, Kind::hello);
  EXPECT_EQ(ours.time, guard::protocolVersion);
  EXPECT_EQ(link.startedByForeignGuard(), !GetParam().takenOver);
  EXPECT_EQ(link.connected(), GetParam().takenOver);
  if (GetParam().takenOver) {
    // What came after the hello is left for the event loop, not read away.
    EXPECT_TRUE(link.await({Kind::held}, std::chrono::seconds(10)));
    EXPECT_TRUE(log.lines.empty());
  } else {
    // Nothing more is said, and our end is closed.
    EXPECT_EQ(hear(ours), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], GetParam().told);
  }
  EXPECT_EQ(std::getenv(guard::socketVariable), nullptr);
}

constexpr std::uint32_t ours = guard::protocolVersion;

std::string leaving(const std::string& said) {
  return "stillgate-guard " + said + ", this Stillgate " + std::to_string(ours) +
         "; it keeps the screen locked, and this Stillgate leaves.";
}

INSTANTIATE_TEST_SUITE_P(
    FirstWords, GuardLinkHelloTest,
    ::testing::Values(
        FirstWord{"OurVersion", {.kind = Kind::hello, .time = ours}, true, ""},
        FirstWord{"ALaterVersion",
                  {.kind = Kind::hello, .time = ours + 1},
                  false,
                  leaving("speaks protocol version " + std::to_string(ours + 1))},
        FirstWord{
            "VersionZero", {.kind = Kind::hello, .time = 0}, false, leaving("speaks protocol version 0")},
        FirstWord{"NoHello", {.kind = Kind::window, .window = 0x200000}, false, leaving("said no hello")}),
    [](const ::testing::TestParamInfo<FirstWord>& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace sg::test
