// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QString>

#include "platform/linux/dbus/instance_client.h"

namespace sg {

// `stillgate --preferences`, and a second start on a display: has the
// Stillgate of this display open its preferences, for a desktop without a
// tray. Refused while the screen is locked.
class PreferencesClient : public InstanceClient {
  Q_OBJECT

 public:
  // Answers the exit status. With `mayStart`, starts a Stillgate where none
  // runs, and asks it once it is on the bus.
  static int run(int& argc, char** argv, bool mayStart);

 private:
  PreferencesClient(QDBusConnection bus, QString name) : InstanceClient(std::move(bus), std::move(name)) {}

  void reached() override;
  QString left() override;
};

}  // namespace sg
