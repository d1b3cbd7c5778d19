// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "guard/protocol.h"
#include "guard/restart_budget.h"
#include "platform/services/log.h"

namespace sg {

// Our end of the socket to stillgate-guard, the process that holds the input
// while locked and outlives a crash of ours. A stillgate that the guard
// started again finds the socket in the environment; any other starts its
// own guard, and starts a new one whenever the guard dies.
class GuardLink {
 public:
  // `arguments` are ours, without the program: a guard starts us again
  // with them. On Wayland the compositor holds the input and keeps the
  // session locked: the guard there only starts us again.
  GuardLink(Log& log, QStringList arguments, bool wayland = false);
  ~GuardLink();
  GuardLink(const GuardLink&) = delete;
  GuardLink& operator=(const GuardLink&) = delete;

  bool connected() const { return socket_ >= 0; }
  // This process was started again by a guard that holds a lock.
  bool restartedLocked() const { return restartedLocked_; }
  // The guard that started this process speaks another protocol version:
  // it keeps its lock, and this process has nothing to do.
  bool startedByForeignGuard() const { return startedByForeignGuard_; }

  void send(guard::Kind kind);
  void send(const guard::Message& message);
  // Reads and tells the guard's messages until one of `kinds` comes, for at
  // most `bound`; answers whether one came.
  bool await(std::initializer_list<guard::Kind> kinds, std::chrono::milliseconds bound);
  void observeMessages(std::function<void(const guard::Message&)> observer);
  // The guard went away; a new one is on its way.
  void observeLoss(std::function<void()> observer);
  // A guard we started is connected; not told of the first, started
  // before anyone could listen.
  void observeStart(std::function<void()> observer);

 private:
  void adopt(int socket);
  void start();
  void scheduleStart();
  void readable();
  void greet(const guard::Message& first);
  void drop();
  void lost();

  Log& log_;
  QStringList restartArguments_;
  bool wayland_;
  int socket_ = -1;
  pid_t pid_ = -1;
  bool restartedLocked_ = false;
  bool startedByForeignGuard_ = false;
  guard::Reader reader_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::vector<guard::Kind> awaited_;
  bool awaitedCame_ = false;
  QTimer startTimer_;
  guard::RestartBudget starts_;
  bool greeted_ = false;  // the guard's hello named our version
  bool foreign_ = false;  // a guard of another version was met: none is started
  std::vector<std::function<void(const guard::Message&)>> messageObservers_;
  std::vector<std::function<void()>> lossObservers_;
  std::vector<std::function<void()>> startObservers_;
};

}  // namespace sg
