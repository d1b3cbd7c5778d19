// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/process/linux_log.h"

#include <poll.h>
#include <syslog.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace sg {

namespace {

// Whoever started us may have stopped reading: a full pipe must not stall
// the lock screen, so a line it has no room for goes to the journal only.
bool standardErrorTakesLine() {
  pollfd error{STDERR_FILENO, POLLOUT, 0};
  return ::poll(&error, 1, 0) == 1 && (error.revents & POLLOUT) && !(error.revents & (POLLERR | POLLNVAL));
}

}  // namespace

LinuxLog::LinuxLog() {
  static std::once_flag opened;
  std::call_once(opened, [] { openlog("stillgate", LOG_PID, LOG_USER); });
}

void LinuxLog::log(const std::string& line) {
  // Always through "%s": a logged text must never act as a format.
  syslog(LOG_NOTICE, "%s", line.c_str());
  // A reader that has gone answers EPIPE, not a signal (the platform
  // ignores SIGPIPE); the line is lost there and nothing else happens.
  if (!standardErrorTakesLine()) return;
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace sg
