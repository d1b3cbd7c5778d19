// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus/preferences_client.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

#include "platform/linux/dbus/stillgate_bus.h"

namespace sg {

namespace {
constexpr const char* kCannot = "cannot open the preferences";
}  // namespace

int PreferencesClient::run(int& argc, char** argv, bool mayStart) {
  const auto name = target(kCannot);
  if (!name) return 1;
  QCoreApplication application(argc, argv);
  const auto bus = openBus(kCannot);
  if (!bus) return 1;
  PreferencesClient client(*bus, *name);
  // Queued, so that reach() first runs inside the event loop that exec() starts; a quit asked of
  // Qt before exec() would be lost.
  QMetaObject::invokeMethod(
      &client, [&client, mayStart] { client.reach(mayStart); }, Qt::QueuedConnection);
  return application.exec();
}

void PreferencesClient::reached() {
  const QDBusMessage call =
      QDBusMessage::createMethodCall(name_, bus::path, bus::interface, bus::showPreferences);
  auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  // `asked` keeps the owner of the name as it was when the call went out. An answer that comes
  // after the name changed hands is dropped, so an old instance's reply neither ends this run nor
  // reports a failure for the new one.
  connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending, asked = owner()] {
    pending->deleteLater();
    if (asked != owner()) return;
    if (!pending->isError()) return finish(0);
    // With no owner left, the error is not reported here; left() words that case.
    if (ownerPresent())
      fail(QStringLiteral("the preferences were not opened: ") + pending->error().message());
  });
}

QString PreferencesClient::left() {
  return QStringLiteral("Stillgate went away before its preferences opened.");
}

}  // namespace sg
