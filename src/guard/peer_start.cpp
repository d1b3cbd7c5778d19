// SPDX-License-Identifier: GPL-3.0-or-later
#include "guard/peer_start.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>

#include "guard/protocol.h"

// Starts a peer process with its end of a socket at a fixed descriptor. restartLocked() makes the
// socket pair, builds the command and environment, and hands both to startPeer(), which spawns the
// process. Of the pair, the caller keeps one end on success and neither on failure.
extern char** environ;

namespace sg::guard {

std::vector<std::string> environmentWithoutSocket() {
  // The equals sign belongs to the prefix, so a variable whose name merely begins with the same
  // text is kept.
  const std::string prefix = std::string(socketVariable) + "=";
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry)
    if (!std::string_view(*entry).starts_with(prefix)) environment.emplace_back(*entry);
  return environment;
}

int startPeer(const std::vector<std::string>& command, const std::vector<std::string>& environment,
              int socket, pid_t& pid) {
  if (command.empty() || socket < 0) return EINVAL;
  // The spawn call wants pointers to writable characters, so the strings are copied. The pointers
  // lead into these copies, which must not change before the spawn.
  std::vector<std::string> arguments = command;
  std::vector<std::string> variables = environment;
  std::vector<char*> argv, envp;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  for (std::string& variable : variables) envp.push_back(variable.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);

  // A dup2 onto itself would keep close-on-exec: the socket is moved first.
  int moved = -1;
  if (socket == socketFd) {
    // The lowest free descriptor above the target is taken, so 3 becomes 4 or higher, and dup2
    // then makes a copy at 3 that stays open across exec.
    moved = fcntl(socket, F_DUPFD_CLOEXEC, socketFd + 1);
    if (moved < 0) return errno;
    socket = moved;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, socket, socketFd);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // An ignored signal stays ignored across exec, so without this the peer would start deaf to
  // these three.
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int ignored : {SIGPIPE, SIGINT, SIGHUP}) sigaddset(&defaults, ignored);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  // The first argument is used as a path as it stands; PATH is not searched.
  const int failed = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // This closes the duplicate made above; the caller's own descriptor stays open and remains the
  // caller's to close.
  if (moved >= 0) close(moved);
  return failed;
}

std::string restartLocked(const std::vector<std::string>& restart, int& socket) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) < 0)
    return "cannot make a socket for stillgate";
  std::vector<std::string> command = restart;
  command.emplace_back(lockedArgument);
  std::vector<std::string> environment = environmentWithoutSocket();
  environment.push_back(std::string(socketVariable) + "=" + std::to_string(socketFd));
  pid_t pid = -1;
  const int failed = startPeer(command, environment, pair[1], pid);
  // Our copy of the peer's end must go: while it is open, the peer's death would not show as the
  // end of the socket.
  close(pair[1]);
  if (failed) {
    close(pair[0]);
    return std::string("cannot start stillgate: ") + std::strerror(failed);
  }
  socket = pair[0];
  return {};
}

}  // namespace sg::guard
