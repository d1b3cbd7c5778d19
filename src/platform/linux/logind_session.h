#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>
#include <functional>

namespace sg {

// What the login manager on the system bus says of sleep and of our
// session. A delay lock on sleep is held while awake, so that the machine
// waits for the lock screen before it sleeps.
class LogindSession : public QObject {
  Q_OBJECT

 public:
  LogindSession(std::function<void()> lockRequested, std::function<void()> willSleep,
                std::function<void()> didWake);

 private slots:
  void prepareForSleep(bool sleeping);
  void lockSignal();

 private:
  void takeSleepDelay();
  void watchSession(const QString& path);

  std::function<void()> lockRequested_;
  std::function<void()> willSleep_;
  std::function<void()> didWake_;
  QDBusUnixFileDescriptor sleepDelay_;
};

}  // namespace sg
