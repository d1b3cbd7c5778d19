// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "guard/protocol.h"
#include "guard/restart_budget.h"
#include "guard/say.h"
#include "guard/shield.h"

namespace sg::guard {

// The guard's life: the socket to stillgate, what it asks of the shield, and
// stillgate's restarts when it dies while locked.
class Supervisor {
 public:
  // `restart` is the command that starts stillgate again; empty: none.
  Supervisor(int socket, std::vector<std::string> restart);
  Supervisor(const Supervisor&) = delete;
  Supervisor& operator=(const Supervisor&) = delete;

  // Runs until stillgate quits unlocked (0) or the X server is gone (1).
  int run();

 private:
  using Clock = std::chrono::steady_clock;

  void send(const Message& message);
  void drain();
  void receive();
  void handle(const Message& message);
  void otherVersion(const Message& first);
  void letGo();
  void closed();
  void scheduleRestart();
  void restart();
  void giveUp();
  int timeout() const;

  Shield shield_;
  int socket_;
  Reader reader_;
  std::deque<Message> outbox_;
  std::size_t sent_ = 0;  // bytes of the outbox's first message already sent
  bool overflowTold_ = false;
  std::vector<std::string> restart_;
  bool greeted_ = false;  // the peer's hello named our version
  RestartBudget restarts_;
  std::optional<Clock::time_point> restartAt_;
  bool done_ = false;
};

}  // namespace sg::guard
