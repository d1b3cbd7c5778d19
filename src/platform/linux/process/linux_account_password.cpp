// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/process/linux_account_password.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <cstring>

namespace sg {

namespace {

using Verdict = AccountPasswordAnswer::Verdict;

// Runs a password check in a helper process and turns the line it prints into an answer. check()
// drops the check before it, puts the text into a pipe, starts the helper with that pipe as its
// standard input and returns; the answer reaches the caller later, from the event loop. Failures
// found before or during the start take the same late path through answerLater(). cancel() makes
// sure that an answer still on its way is not delivered.
AccountPasswordAnswer readAnswer(QProcess& process, int exitCode, QProcess::ExitStatus status) {
  const QString line = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
  if (line == QStringLiteral("accepted")) return {Verdict::accepted, {}};
  if (line == QStringLiteral("refused")) return {Verdict::refused, {}};
  const QString error = QStringLiteral("error: ");
  if (line.startsWith(error)) return {Verdict::error, line.mid(error.size()).toStdString()};
  // Reached only when the output held no known line: the way the process ended then merely words
  // the error.
  if (status == QProcess::CrashExit) return {Verdict::error, "stillgate-pam ended by a signal"};
  return {Verdict::error, "stillgate-pam gave no answer (exit status " + std::to_string(exitCode) + ")"};
}

// Writes all of the text into a new pipe and answers its read end, or -1.
// A pipe holds far more than a password, so the write never blocks.
int filledPipe(const std::string& text) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
  std::size_t written = 0;
  // A write may be interrupted or take only part of the text, so it goes on from what was written.
  // Empty text skips the loop, and the reader meets the end at once.
  while (written < text.size()) {
    const ssize_t n = ::write(ends[1], text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(ends[0]);
      ::close(ends[1]);
      return -1;
    }
    written += std::size_t(n);
  }
  ::close(ends[1]);
  return ends[0];
}

}  // namespace

LinuxAccountPassword::LinuxAccountPassword()
    : helper_(QCoreApplication::applicationDirPath() + QStringLiteral("/" STILLGATE_PAM_FROM_BIN)) {}

LinuxAccountPassword::~LinuxAccountPassword() { cancel(); }

void LinuxAccountPassword::answerLater(std::function<void(const AccountPasswordAnswer&)> done,
                                       AccountPasswordAnswer answer) {
  QMetaObject::invokeMethod(
      &context_,
      [this, generation = generation_, done = std::move(done), answer = std::move(answer)] {
        // Started from 0, a first check that fails early queues its answer under generation 2; a
        // second check raises the count to 4 before the loop gets there, and the first answer is
        // dropped.
        if (generation == generation_) done(answer);
      },
      Qt::QueuedConnection);
}

void LinuxAccountPassword::check(const std::string& text,
                                 std::function<void(const AccountPasswordAnswer&)> done) {
  cancel();
  ++generation_;
  if (!QFileInfo(helper_).isExecutable()) {
    answerLater(std::move(done), {Verdict::error, "stillgate-pam was not found at " +
                                                      QFileInfo(helper_).absoluteFilePath().toStdString()});
    return;
  }
  const int input = filledPipe(text);
  if (input < 0) {
    answerLater(std::move(done),
                {Verdict::error, std::string("no pipe to stillgate-pam: ") + std::strerror(errno)});
    return;
  }
  auto* process = new QProcess(&context_);
  running_ = process;
  process->setProgram(helper_);
  process->setStandardInputFile(QProcess::nullDevice());
  // What a module writes to standard error goes where ours goes.
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Runs in the child, after the null device was put on standard input, and replaces it. The copy
  // made by dup2 does not inherit close-on-exec, so it survives into the helper while the original
  // end closes.
  process->setChildProcessModifier([input] { ::dup2(input, STDIN_FILENO); });
  QObject::connect(process, &QProcess::finished, &context_,
                   [this, process, done](int exitCode, QProcess::ExitStatus status) {
                     // Cleared before done runs, because done may start another check, whose
                     // cancel() must not find this finished process.
                     if (running_ == process) running_ = nullptr;
                     process->deleteLater();
                     done(readAnswer(*process, exitCode, status));
                   });
  QObject::connect(
      process, &QProcess::errorOccurred, &context_, [this, process, done](QProcess::ProcessError error) {
        // A crash is also reported here, but finished follows it and gives the answer; only a
        // failed start has no finished signal.
        if (error != QProcess::FailedToStart) return;
        if (running_ == process) running_ = nullptr;
        process->deleteLater();
        // Maybe from inside start(): the caller is told later, as always.
        answerLater(done, {Verdict::error,
                           "stillgate-pam could not be started: " + process->errorString().toStdString()});
      });
  process->start();
  ::close(input);
}

void LinuxAccountPassword::cancel() {
  // Counted even when no helper runs, since an answer may still be queued.
  ++generation_;
  QProcess* process = running_;
  if (process == nullptr) return;
  running_ = nullptr;
  // Its answer is no longer wanted; killed, it is reaped as it goes.
  QObject::disconnect(process, nullptr, &context_, nullptr);
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  process->kill();
}

}  // namespace sg
