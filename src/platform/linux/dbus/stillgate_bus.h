// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace sg::bus {

// Where scripts and `stillgate --lock` find us on the session bus. The
// name of each display's instance and of our errors begin with `name`.
inline constexpr char name[] = "org.stillgate.Stillgate";
inline const QString service = QString::fromLatin1(name);
inline const QString path = QStringLiteral("/org/stillgate/Stillgate");
inline const QString interface = QString::fromLatin1(name);
inline const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");

// The members of our interface.
inline const QString mail = QStringLiteral("mail");
inline const QString lock = QStringLiteral("lock");
inline const QString locked = QStringLiteral("Locked");
inline const QString showPreferences = QStringLiteral("ShowPreferences");

// What a refused write of lock, or a refused ShowPreferences, answers.
inline const QString lockRefused = interface + QStringLiteral(".Error.LockRefused");
inline const QString preferencesRefused = interface + QStringLiteral(".Error.PreferencesRefused");

}  // namespace sg::bus
