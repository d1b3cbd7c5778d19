// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusVirtualObject>
#include <memory>

#include "platform/services/log.h"
#include "platform/services/scripting.h"

namespace sg {

// The object /org/stillgate/Stillgate with the int32 properties `mail` and
// `lock` of org.stillgate.Stillgate, the read-only boolean `Locked` and the
// method ShowPreferences. Its Properties interface is answered
// here rather than through a QDBusAbstractAdaptor property, because Qt
// converts any written value to the property's type before a setter sees it
// (a uint32 4000000000 would arrive as a negative int, a double rounded, a
// boolean as 1); here a write of any type but int32 is refused.
class ScriptingObject : public QDBusVirtualObject {
  Q_OBJECT

 public:
  explicit ScriptingObject(ScriptingHandler& handler);

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  QDBusMessage get(const QDBusMessage& message);
  QDBusMessage getAll(const QDBusMessage& message);
  QDBusMessage set(const QDBusMessage& message);
  QDBusMessage showPreferences(const QDBusMessage& message);

  ScriptingHandler& handler_;
};

// Publishes the scripting interface on the session bus under the name
// org.stillgate.Stillgate and the name of this display's instance.
class LinuxScripting : public Scripting {
 public:
  explicit LinuxScripting(Log& log);
  ~LinuxScripting() override;
  void publish(ScriptingHandler& handler) override;
  void lockedChanged(bool locked) override;
  // The display server refused a lock: told to whoever waits for it.
  void lockRefused(const std::string& why);

 private:
  Log& log_;
  std::unique_ptr<ScriptingObject> object_;
};

}  // namespace sg
