// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace sg::guard {

// This process's environment without the socket's variable, which names a
// socket of ours, not of the peer's.
std::vector<std::string> environmentWithoutSocket();

// Starts the other process: `command` (a path and its arguments) with
// `environment`, its end of the socket at socketFd, every other descriptor
// of ours left behind (they are close-on-exec) and the signals that we
// ignore back at their defaults. Answers 0 and sets `pid`, or the error.
int startPeer(const std::vector<std::string>& command, const std::vector<std::string>& environment,
              int socket, pid_t& pid);

// Starts stillgate again after it died while locked: `restart` with the
// locked argument, its end of a new socket pair as the guard's. Sets
// `socket` to our end and answers an empty text, or says what failed.
std::string restartLocked(const std::vector<std::string>& restart, int& socket);

}  // namespace sg::guard
