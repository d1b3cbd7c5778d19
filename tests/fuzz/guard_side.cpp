// SPDX-License-Identifier: GPL-3.0-or-later
// The guard's side of the socket: its supervisor, as the guard runs it,
// reads what a stillgate sends (any bytes, in pieces split anywhere, on a
// packet or a stream socket) while keys, buttons and grab changes come
// from the server, and stillgate reads or hangs up at any point. The X
// server is a recording shield (recording_shield.cpp): what the supervisor
// does with each message is real, what the shield would do with the X
// server is only counted.
//
// The guard must speak first, with its hello; act on nothing from a peer
// whose first message is not a hello of its version, and close its end to
// it; and answer each ping with its token, in order.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "guard/supervisor.h"
#include "recording_shield.h"

namespace {

using namespace sg::guard;

using sg::fuzz::fail;

// The kinds stillgate sends, and hello, which either side does.
constexpr Kind kSent[] = {Kind::lock,       Kind::unlock,  Kind::covered, Kind::ping,
                          Kind::lockWindow, Kind::failure, Kind::hello};
constexpr Kind kInput[] = {Kind::keyPress, Kind::keyRelease, Kind::buttonPress, Kind::buttonRelease};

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

Message message(Bytes& in, const Kind* kinds, std::size_t count) {
  Message m;
  m.kind = kinds[in.next() % count];
  m.detail = in.next();
  m.state = std::uint16_t(in.next() | in.next() << 8);
  m.time = in.next() % 4 == 0 ? protocolVersion : std::uint32_t(in.next()) << 24 | in.next();
  m.window = in.next();
  return m;
}

std::vector<fuzz::Step> steps(Bytes& in) {
  std::vector<fuzz::Step> steps;
  while (!in.empty()) {
    fuzz::Step step;
    switch (in.next() % 6) {
      case 0:
        step.kind = fuzz::Step::Kind::say;
        step.bytes = in.take(in.next() % 64);
        break;
      case 1:
        step.kind = fuzz::Step::Kind::say;
        step.bytes = bytesOf(message(in, kSent, std::size(kSent)));
        break;
      case 2:
        step.kind = fuzz::Step::Kind::hear;
        break;
      case 3:
        step.kind = fuzz::Step::Kind::input;
        step.input = message(in, kInput, std::size(kInput));
        break;
      case 4: {
        step.kind = fuzz::Step::Kind::grabs;
        const std::uint8_t bits = in.next();
        step.keyboard = bits & 1;
        step.pointer = bits & 2;
        break;
      }
      default:
        step.kind = fuzz::Step::Kind::hangUp;
        break;
    }
    steps.push_back(std::move(step));
  }
  // The server goes after the last step, once the guard has had a pass of
  // its loop, which reads once, for each piece said, and stillgate has read
  // what came last.
  const auto pieces = std::count_if(
      steps.begin(), steps.end(), [](const fuzz::Step& step) { return step.kind == fuzz::Step::Kind::say; });
  steps.insert(steps.end(), std::size_t(2 * pieces + 4), fuzz::Step{.kind = fuzz::Step::Kind::hear});
  return steps;
}

void check(fuzz::Script& run) {
  if (!run.heard.empty() && !speaksOurs(run.heard.front()))
    fail("the guard's first message is not its hello");
  std::vector<Message> said;
  Reader reader;
  reader.feed(run.said.data(), run.said.size(), [&said](const Message& m) { said.push_back(m); });
  if (said.empty()) return;
  if (!speaksOurs(said.front())) {
    if (run.asked.total() != 0) fail("the guard acted on a peer that did not speak its version");
    if (run.stillgate >= 0 && !run.hungUp) fail("the guard kept its end to a peer of another version");
    return;
  }
  std::size_t ping = 1;
  for (std::size_t i = 1; i < run.heard.size(); ++i) {
    if (run.heard[i].kind != Kind::pong) continue;
    while (ping < said.size() && (said[ping].kind != Kind::ping || said[ping].time != run.heard[i].time))
      ++ping;
    if (ping == said.size()) fail("a pong answers no ping, or comes out of order");
    ++ping;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  const int type = in.next() % 2 ? SOCK_STREAM : SOCK_SEQPACKET;
  int pair[2];
  if (socketpair(AF_UNIX, type | SOCK_CLOEXEC, 0, pair) != 0) fail("no socket pair");
  fuzz::Script run;
  run.stillgate = pair[0];
  run.steps = steps(in);
  fuzz::script = &run;
  {
    Supervisor supervisor(pair[1], {});
    supervisor.run();
  }
  fuzz::hear(run);
  check(run);
  fuzz::script = nullptr;
  // Its end, unless it closed it itself: nothing was opened since.
  if (fcntl(pair[1], F_GETFD) != -1) close(pair[1]);
  if (run.stillgate >= 0) close(run.stillgate);
  return 0;
}
