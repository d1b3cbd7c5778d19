// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/desktop/linux_scripts.h"

#include <signal.h>
#include <unistd.h>

#include <QProcess>
#include <QTimer>
#include <memory>

namespace sg {

namespace {
constexpr int kTimeBoundMs = 10 * 1000;
}

LinuxScripts::LinuxScripts(const ResourceLocator& locator) : locator_(locator) {}

void LinuxScripts::run(const std::string& name, std::function<void(const ScriptResult&)> done) {
  // Always on a later pass of the main loop: the caller never sees its
  // callback run from inside this call, and processes and their timers live
  // on the main thread whoever asks.
  QMetaObject::invokeMethod(
      &context_, [this, name, done = std::move(done)]() mutable { start(name, std::move(done)); },
      Qt::QueuedConnection);
}

void LinuxScripts::start(const std::string& name, std::function<void(const ScriptResult&)> done) {
  using Status = ScriptResult::Status;
  const bool plainName = !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
  if (!plainName) {
    done({Status::loadError, "no script can be named \"" + name + "\""});
    return;
  }
  const std::optional<std::string> path = locator_.find("scripts/" + name);
  if (!path) {
    // Where a user would put one, or find the installed one missing.
    std::string folders;
    for (const std::string& root : locator_.roots()) folders += (folders.empty() ? "" : ", ") + root;
    done({Status::loadError, "scripts/" + name + " was found in none of " + folders});
    return;
  }
  if (::access(path->c_str(), X_OK) != 0) {
    done({Status::loadError, *path + " is not executable"});
    return;
  }

  auto* process = new QProcess(&context_);
  auto* bound = new QTimer(process);
  auto timedOut = std::make_shared<bool>(false);
  auto reply = std::make_shared<std::function<void(const ScriptResult&)>>(std::move(done));

  process->setProgram(QString::fromStdString(*path));
  process->setStandardInputFile(QProcess::nullDevice());
  // Files rather than pipes: a leftover grandchild then holds nothing of ours open.
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  // Its own process group, so that the time bound also ends what it started.
  process->setChildProcessModifier([] { ::setpgid(0, 0); });

  bound->setSingleShot(true);
  bound->setTimerType(Qt::PreciseTimer);
  QObject::connect(bound, &QTimer::timeout, process, [process, timedOut] {
    *timedOut = true;
    const qint64 pid = process->processId();
    if (pid > 0) ::kill(-static_cast<pid_t>(pid), SIGKILL);
    process->kill();
  });

  QObject::connect(process, &QProcess::finished, process,
                   [process, bound, timedOut, reply](int exitCode, QProcess::ExitStatus exitStatus) {
                     bound->stop();
                     ScriptResult result;
                     if (*timedOut) {
                       result = {Status::runError, "timed out"};
                     } else if (exitStatus == QProcess::CrashExit) {
                       result = {Status::runError, "killed by signal " + std::to_string(exitCode)};
                     } else if (exitCode != 0) {
                       result = {Status::runError, "exit status " + std::to_string(exitCode)};
                     }
                     process->deleteLater();
                     (*reply)(result);
                   });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, reply](QProcess::ProcessError error) {
                     // Other errors are followed by finished(), which reports them.
                     if (error != QProcess::FailedToStart) return;
                     process->deleteLater();
                     (*reply)({Status::loadError, process->errorString().toStdString()});
                   });

  process->start();
  bound->start(kTimeBoundMs);
}

}  // namespace sg
