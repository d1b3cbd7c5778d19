// SPDX-License-Identifier: GPL-3.0-or-later
// The shield of the guard without an X server: what the supervisor asks of
// it is recorded, and its events are the script's steps.
#include "recording_shield.h"

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "guard/shield.h"

namespace sg::guard {

namespace fuzz {

// Replays a scripted run in place of the X server and counts the supervisor's requests. Each
// dispatch takes one step, which moves bytes over stillgate's socket, passes on input, changes the
// grabs or closes the socket. Shield methods reach the run through this global pointer, so it must
// be set before connected, dispatch or a counting method is called.
Script* script = nullptr;

void hear(Script& run) {
  char buffer[4096];
  while (run.stillgate >= 0) {
    const ssize_t got = recv(run.stillgate, buffer, sizeof buffer, MSG_DONTWAIT);
    // A reset can come before the end of the stream when the peer closed with data unread; reading
    // on lets the zero-length read set hungUp.
    if (got < 0 && (errno == EINTR || errno == ECONNRESET)) continue;
    if (got == 0) run.hungUp = true;
    if (got <= 0) return;
    run.reader.feed(buffer, std::size_t(got),
                    [&run](const Message& message) { run.heard.push_back(message); });
  }
}

namespace {

// Always readable: the supervisor's loop never waits on the server.
int readable() {
  // The count starts at 1 and is not read here, so one descriptor serves every run.
  static const int fd = eventfd(1, EFD_CLOEXEC);
  return fd;
}

}  // namespace

}  // namespace fuzz

Shield::Shield(Send send) : send_(std::move(send)) {}

Shield::~Shield() = default;

bool Shield::open() { return true; }

int Shield::fd() const { return fuzz::readable(); }

// Turns false once dispatch has taken the last step, even while that step is still running.
bool Shield::connected() const { return fuzz::script->next < fuzz::script->steps.size(); }

bool Shield::alive() { return connected(); }

void Shield::lock() {
  ++fuzz::script->asked.lock;
  locked_ = true;
  report(true);
}

void Shield::unlock() {
  ++fuzz::script->asked.unlock;
  locked_ = false;
}

void Shield::retryGrabs() {}

void Shield::reportLock() {
  ++fuzz::script->asked.reportLock;
  report(true);
}

void Shield::report(bool always) {
  const int refused = (keyboard_ ? 0 : refusedKeyboard) | (pointer_ ? 0 : refusedPointer);
  // With the keyboard refused twice in a row, the second grabs step sends nothing, while lock and
  // reportLock pass true and repeat the answer.
  if (!always && refused == reported_) return;
  reported_ = refused;
  if (refused)
    send_({.kind = Kind::refused, .detail = std::uint8_t(refused)});
  else
    send_({.kind = Kind::held});
}

void Shield::cover() { ++fuzz::script->asked.cover; }

void Shield::uncover() { ++fuzz::script->asked.uncover; }

void Shield::showFailure(std::string line) {
  ++fuzz::script->asked.failures;
  failure_ = std::move(line);
}

void Shield::announceWindows() { ++fuzz::script->asked.announced; }

void Shield::nameLockWindow(xcb_window_t) { ++fuzz::script->asked.named; }

void Shield::forgetLockWindow(xcb_window_t) { ++fuzz::script->asked.forgotten; }

void Shield::forgetLockWindows() {}

int Shield::timeout() const { return -1; }

void Shield::tick() {}

void Shield::dispatch() {
  fuzz::Script& run = *fuzz::script;
  if (run.next >= run.steps.size()) return;
  const fuzz::Step& step = run.steps[run.next++];
  switch (step.kind) {
    case fuzz::Step::Kind::say:
      if (run.stillgate >= 0) {
        const ssize_t put =
            ::send(run.stillgate, step.bytes.data(), step.bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        // A send may be cut short or fail, so only the bytes the socket accepted are recorded.
        if (put > 0) run.said.append(step.bytes, 0, std::size_t(put));
      }
      break;
    case fuzz::Step::Kind::hear:
      fuzz::hear(run);
      break;
    case fuzz::Step::Kind::input:
      if (locked_) send_(step.input);
      break;
    case fuzz::Step::Kind::grabs:
      keyboard_ = step.keyboard;
      pointer_ = step.pointer;
      // Grabs changed while unlocked are kept silently, and the next lock reports them.
      if (locked_) report(false);
      break;
    case fuzz::Step::Kind::hangUp:
      if (run.stillgate >= 0) close(run.stillgate);
      // Later say and hear steps then do nothing, rather than use a descriptor number that may
      // have been reused.
      run.stillgate = -1;
      break;
  }
}

}  // namespace sg::guard
