// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

namespace sg {

// What the command line's requests to a running Stillgate share: the one
// of this display, found on the session bus by the name of the display,
// started where none runs, and followed as the name changes owner (the
// guard starts a crashed one again). It needs neither the display nor a
// guard of its own, only the bus.
class InstanceClient : public QObject {
  Q_OBJECT

 public:
  // Before the application is made: the bus name of this display's
  // Stillgate, or nothing, said on standard error after `cannot` ("cannot
  // lock"), when there is no display or no session bus to be had.
  static std::optional<QString> target(const char* cannot);
  // Once the application is made: the session bus, or nothing, said so.
  static std::optional<QDBusConnection> openBus(const char* cannot);

 protected:
  InstanceClient(QDBusConnection bus, QString name);

  // Asks the owner of the name, through reached(); without one, starts a
  // Stillgate when `mayStart`, and fails otherwise.
  void reach(bool mayStart);
  // The name has an owner, the first or a new one: ask it.
  virtual void reached() = 0;
  // The owner went away; answers what to say if none comes back.
  virtual QString left() = 0;
  // An answer that failed because the owner went away is no failure: the
  // change of owner is on its way.
  bool ownerPresent();
  // Counts the owners of the name, so that an answer of one that has gone
  // is not taken for the next one's.
  unsigned owner() const { return owner_; }
  void fail(const QString& why);
  void finish(int status);

  QDBusConnection bus_;
  QString name_;

 private:
  bool startInstance();
  void ownerChanged(const QString& owner);
  void childExited();

  QDBusServiceWatcher watcher_;
  unsigned owner_ = 0;
  bool finished_ = false;
  pid_t child_ = -1;
  // Bounds on a start of ours, and on a crashed one's return.
  QTimer ownerTimer_;
  QString ownerMissing_;
  QTimer childTimer_;
};

}  // namespace sg
