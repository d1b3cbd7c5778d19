// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "platform/services/account_password.h"

class QProcess;

namespace sg {

// Checks the account's password in stillgate-pam, a helper process that
// talks to PAM: the lock screen's loop never waits on a PAM stack, and what
// a module does to its process (signals, children, a crash) stays there.
// The text goes down a pipe that is filled before the helper starts, so no
// buffer of ours or of Qt's keeps a copy; the answer is read from its
// standard output.
class LinuxAccountPassword : public AccountPassword {
 public:
  LinuxAccountPassword();
  ~LinuxAccountPassword() override;
  LinuxAccountPassword(const LinuxAccountPassword&) = delete;
  LinuxAccountPassword& operator=(const LinuxAccountPassword&) = delete;

  void check(const std::string& text, std::function<void(const AccountPasswordAnswer&)> done) override;
  void cancel() override;

 private:
  void answerLater(std::function<void(const AccountPasswordAnswer&)> done, AccountPasswordAnswer answer);

  QString helper_;
  // Parent of the running helper and context of every callback, so that
  // nothing calls back into a destroyed object.
  QObject context_;
  QProcess* running_ = nullptr;
  // Counts checks and cancels, so that an answer told later belongs to the
  // check that is still wanted.
  unsigned generation_ = 0;
};

}  // namespace sg
