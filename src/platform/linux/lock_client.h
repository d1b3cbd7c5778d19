#pragma once

#include <sys/types.h>

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace sg {

// `stillgate --lock [--wait]`: has the Stillgate of this display lock, over
// the session bus, starting one where none runs, and follows its Locked
// property until the lock is complete or, with --wait, over again. It
// needs neither the display nor a guard of its own, only the bus.
class LockClient : public QObject {
  Q_OBJECT

 public:
  // Answers the exit status.
  static int run(int& argc, char** argv, bool wait);

 private slots:
  void propertiesChanged(const QString& interface, const QVariantMap& changed,
                         const QStringList& invalidated);

 private:
  LockClient(QDBusConnection bus, QString name, bool wait, int sleepLock);

  void start();
  bool startInstance();
  void ownerChanged(const QString& owner);
  void readLocked();
  void lockedRead(bool locked);
  void requestLock();
  bool ownerPresent();
  void becameLocked();
  void childExited();
  void fail(const QString& why);
  void finish(int status);

  QDBusConnection bus_;
  QString name_;
  bool wait_;
  // What xss-lock hands over before a sleep, closed once the lock is
  // complete; -1 without one.
  int sleepLock_;
  QDBusServiceWatcher watcher_;
  // Counts the owners of the name, so that an answer of one that has gone
  // is not taken for the next one's.
  unsigned owner_ = 0;
  // The owner's Locked was read; changes before that answer tell nothing.
  bool known_ = false;
  bool seenLocked_ = false;
  bool finished_ = false;
  pid_t child_ = -1;
  // Bounds on a start of ours, and on a crashed one's return.
  QTimer ownerTimer_;
  QString ownerMissing_;
  QTimer childTimer_;
};

}  // namespace sg
