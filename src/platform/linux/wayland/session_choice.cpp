// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/wayland/session_choice.h"

#include <QByteArray>

#include "platform/linux/dbus/display_instance.h"
#include "platform/linux/wayland/wayland_client.h"

namespace sg {

Session chooseSession() {
  if (!display_instance::waylandSession()) return Session::x11;
  if (!WaylandClient::offersSessionLock()) return Session::waylandWithoutLock;
  // Qt's windows, the tray and the dialogs, on the compositor itself.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "wayland");
  return Session::wayland;
}

}  // namespace sg
