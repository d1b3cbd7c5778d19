// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus/linux_scripting.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>
#include <cstdlib>

#include "platform/linux/dbus/display_instance.h"
#include "platform/linux/dbus/stillgate_bus.h"

namespace sg {

namespace {

// Puts a scripting object on the session bus and turns the calls made to it into calls on a
// ScriptingHandler. handleMessage() receives each method call, picks the member function that
// builds the answer, and sends that answer itself. LinuxScripting owns the object: publish()
// registers it first and claims the bus names afterwards, and the two signal senders stay silent
// until an object is registered. The handler is held by reference, so it must outlive the
// published object.
const QString kIntrospectable = QStringLiteral("org.freedesktop.DBus.Introspectable");

// Compares the complete D-Bus signature, so "ss" means exactly two strings. The callers rely on
// this when they index the arguments without checking how many there are.
bool hasSignature(const QDBusMessage& message, const char* signature) {
  return message.signature() == QLatin1String(signature);
}

// Tells a wrong interface from a wrong name. An empty interface counts as ours, so a call that
// leaves it out is told about the property instead.
QDBusMessage unknownProperty(const QDBusMessage& message, const QString& interface, const QString& name) {
  if (interface != bus::interface && !interface.isEmpty()) {
    return message.createErrorReply(QDBusError::UnknownInterface, "No such interface: " + interface);
  }
  return message.createErrorReply(QDBusError::UnknownProperty, "No such property: " + name);
}

// The name of this display's instance, where `stillgate --lock` looks.
QString displayName() {
  return QString::fromStdString(display_instance::busName(display_instance::sessionDisplay()));
}

}  // namespace

ScriptingObject::ScriptingObject(ScriptingHandler& handler) : handler_(handler) {}

// Returns only the interface elements; handleMessage() adds the surrounding node. The text merely
// describes the object and enforces nothing: a property or method added here must also be handled
// in handleMessage(), get(), getAll() or set(), and the other way round.
QString ScriptingObject::introspect(const QString&) const {
  // Reads of mail and lock answer a fixed value and writes are commands, so
  // no change signal; Locked is signalled, for those who wait on it.
  const QString xml = QStringLiteral(
      "  <interface name=\"%1\">\n"
      "    <property name=\"mail\" type=\"i\" access=\"readwrite\">\n"
      "      <annotation name=\"org.freedesktop.DBus.Property.EmitsChangedSignal\" value=\"false\"/>\n"
      "    </property>\n"
      "    <property name=\"lock\" type=\"i\" access=\"readwrite\">\n"
      "      <annotation name=\"org.freedesktop.DBus.Property.EmitsChangedSignal\" value=\"false\"/>\n"
      "    </property>\n"
      "    <property name=\"Locked\" type=\"b\" access=\"read\"/>\n"
      "    <method name=\"ShowPreferences\"/>\n"
      "    <signal name=\"LockRefused\">\n"
      "      <arg name=\"reason\" type=\"s\"/>\n"
      "    </signal>\n"
      "  </interface>\n"
      "  <interface name=\"org.freedesktop.DBus.Properties\">\n"
      "    <method name=\"Get\">\n"
      "      <arg name=\"interface_name\" type=\"s\" direction=\"in\"/>\n"
      "      <arg name=\"property_name\" type=\"s\" direction=\"in\"/>\n"
      "      <arg name=\"value\" type=\"v\" direction=\"out\"/>\n"
      "    </method>\n"
      "    <method name=\"GetAll\">\n"
      "      <arg name=\"interface_name\" type=\"s\" direction=\"in\"/>\n"
      "      <arg name=\"values\" type=\"a{sv}\" direction=\"out\"/>\n"
      "    </method>\n"
      "    <method name=\"Set\">\n"
      "      <arg name=\"interface_name\" type=\"s\" direction=\"in\"/>\n"
      "      <arg name=\"property_name\" type=\"s\" direction=\"in\"/>\n"
      "      <arg name=\"value\" type=\"v\" direction=\"in\"/>\n"
      "    </method>\n"
      "    <signal name=\"PropertiesChanged\">\n"
      "      <arg name=\"interface_name\" type=\"s\"/>\n"
      "      <arg name=\"changed_properties\" type=\"a{sv}\"/>\n"
      "      <arg name=\"invalidated_properties\" type=\"as\"/>\n"
      "    </signal>\n"
      "  </interface>\n"
      "  <interface name=\"org.freedesktop.DBus.Introspectable\">\n"
      "    <method name=\"Introspect\">\n"
      "      <arg name=\"xml_data\" type=\"s\" direction=\"out\"/>\n"
      "    </method>\n"
      "  </interface>\n"
      "  <interface name=\"org.freedesktop.DBus.Peer\">\n"
      "    <method name=\"Ping\"/>\n"
      "    <method name=\"GetMachineId\">\n"
      "      <arg name=\"machine_uuid\" type=\"s\" direction=\"out\"/>\n"
      "    </method>\n"
      "  </interface>\n");
  return xml.arg(bus::interface);
}

// False is returned only for messages that are not method calls. An unknown method is also handled
// here, by an error reply, so true does not mean that the call succeeded. The order of the
// branches matters: the members that belong to other interfaces are picked out first, and what
// remains must be a Properties call.
bool ScriptingObject::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  if (message.type() != QDBusMessage::MethodCallMessage) return false;
  QDBusMessage reply;
  const QString member = message.member();
  if (message.interface() == kIntrospectable && member == QLatin1String("Introspect")) {
    reply = message.createReply(QStringLiteral("<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object "
                                               "Introspection 1.0//EN\"\n"
                                               " \"http://www.freedesktop.org/standards/dbus/1.0/"
                                               "introspect.dtd\">\n<node>\n") +
                                introspect(message.path()) + QStringLiteral("</node>\n"));
  } else if (member == bus::showPreferences &&
             (message.interface() == bus::interface || message.interface().isEmpty())) {
    // D-Bus lets a caller leave out the interface, so ShowPreferences is also found by its bare
    // name.
    reply = showPreferences(message);
  } else if (message.interface() != bus::properties) {
    // A Properties method called without an interface ends here too, because an empty interface
    // differs from bus::properties. Below this point the member name alone decides.
    reply = message.createErrorReply(QDBusError::UnknownMethod,
                                     "No such method: " + message.interface() + "." + member);
  } else if (member == QLatin1String("Get")) {
    reply = get(message);
  } else if (member == QLatin1String("GetAll")) {
    reply = getAll(message);
  } else if (member == QLatin1String("Set")) {
    reply = set(message);
  } else {
    reply = message.createErrorReply(QDBusError::UnknownMethod, "No such method: " + member);
  }
  // The one place where an answer is sent. Each branch above must have filled in reply, a new one
  // included, or an empty message would go out.
  connection.send(reply);
  return true;
}

QDBusMessage ScriptingObject::get(const QDBusMessage& message) {
  if (!hasSignature(message, "ss")) {
    return message.createErrorReply(QDBusError::InvalidSignature, QStringLiteral("Get takes (ss)"));
  }
  const QString interface = message.arguments().at(0).toString();
  const QString name = message.arguments().at(1).toString();
  // The interface is judged before the name, so a known property asked of a foreign interface
  // gives UnknownInterface.
  if (interface != bus::interface && !interface.isEmpty()) return unknownProperty(message, interface, name);
  // Get is declared to return a variant. QDBusVariant supplies that wrapping; without it the bare
  // value would be sent, under a different signature.
  if (name == bus::mail) return message.createReply(QVariant::fromValue(QDBusVariant(handler_.mail())));
  if (name == bus::lock) return message.createReply(QVariant::fromValue(QDBusVariant(handler_.lock())));
  if (name == bus::locked) return message.createReply(QVariant::fromValue(QDBusVariant(handler_.locked())));
  return unknownProperty(message, interface, name);
}

QDBusMessage ScriptingObject::getAll(const QDBusMessage& message) {
  if (!hasSignature(message, "s")) {
    return message.createErrorReply(QDBusError::InvalidSignature, QStringLiteral("GetAll takes (s)"));
  }
  const QString interface = message.arguments().at(0).toString();
  QVariantMap values;
  // Three outcomes: our interface, or none named, lists the three properties; the Properties
  // interface has none of its own and gives an empty map; another interface is an error.
  if (interface == bus::interface || interface.isEmpty()) {
    values.insert(bus::mail, handler_.mail());
    values.insert(bus::lock, handler_.lock());
    values.insert(bus::locked, handler_.locked());
  } else if (interface != bus::properties) {
    return message.createErrorReply(QDBusError::UnknownInterface, "No such interface: " + interface);
  }
  // The values went into the map unwrapped, unlike in get(), because a QVariantMap is sent as
  // a{sv} and so wraps each value itself.
  return message.createReply(QVariant::fromValue(values));
}

// Checks signature, interface, access, name and value type in that order, and calls the handler
// only when all have passed. A rejected write therefore changes nothing.
QDBusMessage ScriptingObject::set(const QDBusMessage& message) {
  if (!hasSignature(message, "ssv")) {
    return message.createErrorReply(QDBusError::InvalidSignature, QStringLiteral("Set takes (ssv)"));
  }
  const QString interface = message.arguments().at(0).toString();
  const QString name = message.arguments().at(1).toString();
  if (interface != bus::interface && !interface.isEmpty()) return unknownProperty(message, interface, name);
  // Tested ahead of the unknown names, so that the caller learns that Locked exists but cannot be
  // written.
  if (name == bus::locked) {
    return message.createErrorReply(QDBusError::PropertyReadOnly,
                                    QStringLiteral("Property Locked is read-only"));
  }
  if (name != bus::mail && name != bus::lock) return unknownProperty(message, interface, name);
  const QVariant value = message.arguments().at(2).value<QDBusVariant>().variant();
  // The type is compared before toInt() is used, because toInt() converts without complaint: the
  // string "1" would come through as 1.
  if (value.metaType() != QMetaType::fromType<int>()) {
    return message.createErrorReply(QDBusError::InvalidArgs, "Property " + name + " takes an int32 (i)");
  }
  if (name == bus::mail) {
    // setMail() has no refusal to report, so a well-formed write is always answered as a success.
    handler_.setMail(value.toInt());
    return message.createReply();
  }
  // A refusal is an error, so that whoever wrote learns that no lock came.
  const std::string refused = handler_.setLock(value.toInt());
  // An empty string from the handler means no refusal. Anything else becomes the text of the
  // error, under a name of its own that callers can tell from a malformed call.
  if (!refused.empty()) return message.createErrorReply(bus::lockRefused, QString::fromStdString(refused));
  return message.createReply();
}

QDBusMessage ScriptingObject::showPreferences(const QDBusMessage& message) {
  if (!hasSignature(message, "")) {
    return message.createErrorReply(QDBusError::InvalidSignature, QStringLiteral("ShowPreferences takes ()"));
  }
  // A refusal is an error, so that whoever asked learns that nothing opened.
  const std::string refused = handler_.showPreferences();
  if (!refused.empty())
    return message.createErrorReply(bus::preferencesRefused, QString::fromStdString(refused));
  return message.createReply();
}

LinuxScripting::LinuxScripting(Log& log) : log_(log) {}

LinuxScripting::~LinuxScripting() {
  // Runs before the members are destroyed, so the connection lets go of the object while it still
  // exists.
  if (object_) QDBusConnection::sessionBus().unregisterObject(bus::path);
}

// Without a bus or a free object path nothing is published and the program carries on. Trouble
// with a name is only logged: the object stays registered, and the signals are still sent.
void LinuxScripting::publish(ScriptingHandler& handler) {
  // This variable shares its name with the namespace. Before :: only namespaces and types are
  // looked up, so bus::path still means the constant.
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    log_.log("Scripting interface not published: no session bus (" + bus.lastError().message().toStdString() +
             ")");
    return;
  }
  // When published a second time, the old object must leave the bus before the assignment below
  // destroys it.
  if (object_) bus.unregisterObject(bus::path);
  object_ = std::make_unique<ScriptingObject>(handler);
  if (!bus.registerVirtualObject(bus::path, object_.get())) {
    log_.log("Scripting interface not published: object path " + bus::path.toStdString() + " is taken");
    // An empty object_ marks the interface as unpublished for the destructor and both signal
    // senders.
    object_.reset();
    return;
  }
  // Only one instance runs on a display, so this one waits for its name
  // only after a crash, while the bus has yet to drop the dead one's.
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> own = bus.interface()->registerService(
      displayName(), QDBusConnectionInterface::QueueService, QDBusConnectionInterface::DontAllowReplacement);
  // Only a failed call is logged. Being queued for the name is a valid reply and passes without a
  // message.
  if (!own.isValid()) {
    log_.log("Scripting interface: the name " + displayName().toStdString() +
             " could not be had: " + own.error().message().toStdString());
  }
  // Without queueing, an instance of another display is told at once that
  // the name is taken.
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
      bus.interface()->registerService(bus::service, QDBusConnectionInterface::DontQueueService,
                                       QDBusConnectionInterface::DontAllowReplacement);
  // Here a valid reply is not enough: the name must really have been given. A failed call and a
  // name already taken share one message.
  if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
    log_.log("Scripting interface: the name " + bus::service.toStdString() +
             " is owned by another process (another instance running?); carrying on without it");
  }
}

void LinuxScripting::lockedChanged(bool locked) {
  if (!object_) return;
  QDBusMessage signal =
      QDBusMessage::createSignal(bus::path, bus::properties, QStringLiteral("PropertiesChanged"));
  // The standard signal carries three arguments: the interface, the changed values and the names
  // of invalidated properties. The new value is sent along, so the last list is empty and
  // listeners need not read Locked again.
  signal << bus::interface << QVariantMap{{bus::locked, locked}} << QStringList();
  QDBusConnection::sessionBus().send(signal);
}

// Reaches listeners that a reply to Set cannot, such as a client whose write was accepted before
// the refusal came.
void LinuxScripting::lockRefused(const std::string& why) {
  if (!object_) return;
  QDBusMessage signal = QDBusMessage::createSignal(bus::path, bus::interface, QStringLiteral("LockRefused"));
  signal << QString::fromStdString(why);
  QDBusConnection::sessionBus().send(signal);
}

}  // namespace sg
