// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "guard/protocol.h"
#include "guard/restart_budget.h"

namespace sg::guard {

// The guard's life on Wayland: the compositor holds the input for the lock
// and keeps the session locked when its locker dies, so nothing is grabbed
// or covered here. What is left is to start stillgate again when it dies
// while locked, which takes the abandoned lock over.
class Restarter {
 public:
  // `restart` is the command that starts stillgate again; empty: none.
  Restarter(int socket, std::vector<std::string> restart);
  Restarter(const Restarter&) = delete;
  Restarter& operator=(const Restarter&) = delete;

  // Runs until stillgate quits unlocked (0).
  int run();

 private:
  using Clock = std::chrono::steady_clock;

  void send(const Message& message);
  void receive();
  void handle(const Message& message);
  void letGo();
  void closed();
  void scheduleRestart();
  void restart();
  int timeout() const;

  int socket_;
  Reader reader_;
  std::vector<std::string> restart_;
  bool greeted_ = false;
  bool locked_ = false;
  RestartBudget restarts_;
  std::optional<Clock::time_point> restartAt_;
  bool done_ = false;
};

}  // namespace sg::guard
