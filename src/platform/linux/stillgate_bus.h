#pragma once

#include <QString>

namespace sg::bus {

// Where scripts and `stillgate --lock` find us on the session bus.
inline const QString service = QStringLiteral("org.stillgate.Stillgate");
inline const QString path = QStringLiteral("/org/stillgate/Stillgate");
inline const QString interface = QStringLiteral("org.stillgate.Stillgate");
inline const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");

}  // namespace sg::bus
