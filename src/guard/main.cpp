// SPDX-License-Identifier: GPL-3.0-or-later
// stillgate-guard: holds the keyboard and pointer for stillgate's lock, and
// keeps the screen locked when stillgate dies while locked.
//
//   stillgate-guard [--socket-fd N] [--wayland] [--restart PATH [ARGS...]]
//
// --socket-fd  the guard's end of a connected AF_UNIX socketpair to
//              stillgate (default 3, socketFd); the messages are in
//              protocol.h
// --wayland    a Wayland session: nothing is held or covered, the
//              compositor does that; stillgate is only started again
// --restart    the command that starts stillgate again, with everything
//              after PATH as its arguments; the guard adds "--locked" and
//              hands the new socket over in STILLGATE_GUARD_FD. Without
//              it, a death of stillgate while locked leaves the screen
//              locked with a line saying so.
//
// Exits 0 once the socket closes while unlocked, or stillgate speaks
// another protocol version while unlocked, 1 when the X server is gone, 2
// on a bad command line.
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <string>
#include <string_view>
#include <vector>

#include "guard/oom_score.h"
#include "guard/protocol.h"
#include "guard/restarter.h"
#include "guard/supervisor.h"

namespace {

int usage() {
  sg::guard::say("usage: stillgate-guard [--socket-fd N] [--wayland] [--restart PATH [ARGS...]]");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int socket = sg::guard::socketFd;
  std::vector<std::string> restart;
  bool wayland = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--socket-fd" && i + 1 < argc) {
      const std::string_view number = argv[++i];
      const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), socket);
      if (error != std::errc() || end != number.data() + number.size() || socket < 0) return usage();
    } else if (argument == sg::guard::waylandArgument) {
      wayland = true;
    } else if (argument == "--restart" && i + 1 < argc) {
      restart.assign(argv + i + 1, argv + argc);
      break;
    } else {
      return usage();
    }
  }
  // The socket is not for a restarted stillgate, which gets one of its own.
  if (fcntl(socket, F_SETFD, FD_CLOEXEC) < 0) {
    sg::guard::say("no socket at the given descriptor");
    return 2;
  }
  // A closed socket is an answer, not a reason to die; and the guard's life
  // follows its socket, not a terminal.
  for (const int ignored : {SIGPIPE, SIGINT, SIGHUP}) std::signal(ignored, SIG_IGN);
  sg::guard::lowerOomScore();

  if (wayland) return sg::guard::Restarter(socket, std::move(restart)).run();
  sg::guard::Supervisor supervisor(socket, std::move(restart));
  return supervisor.run();
}
