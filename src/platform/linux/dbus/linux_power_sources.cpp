// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus/linux_power_sources.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/files.h"

namespace sg {

namespace {

// Reports the machine's battery charge and whether an external adapter feeds it, from UPower or
// else from the power supply folder. The choice falls once, at the first question:
// UPowerMonitor::start() makes blocking calls, and if the display device answers, its cached state
// serves from then on; otherwise each question reads the folder afresh. Change signals lead to
// changed() and refresh(), which fetch the whole state again without blocking. Both ways end in
// describe(), which expects milli-units, so its callers scale their values first.
const QString kService = QStringLiteral("org.freedesktop.UPower");
const QString kUPowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString kDisplayDevicePath = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");
const QString kUPowerInterface = QStringLiteral("org.freedesktop.UPower");
const QString kDeviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// A hung daemon must not hold up the start; after that nothing waits.
constexpr int kFirstAnswerTimeoutMs = 500;
constexpr unsigned kTypeBattery = 2;

QDBusMessage getAll(const QString& path, const QString& interface) {
  return QDBusMessage::createMethodCall(kService, path, kProperties, QStringLiteral("GetAll")) << interface;
}

// A missing key reads as false or 0, so no field keeps its former value.
void readDevice(const QVariantMap& device, UPowerMonitor::State& state) {
  state.batteryPresent = device.value(QStringLiteral("IsPresent")).toBool() &&
                         device.value(QStringLiteral("Type")).toUInt() == kTypeBattery;
  state.energy = device.value(QStringLiteral("Energy")).toDouble();
  state.energyFull = device.value(QStringLiteral("EnergyFull")).toDouble();
}

void readDaemon(const QVariantMap& daemon, UPowerMonitor::State& state) {
  state.onBattery = daemon.value(QStringLiteral("OnBattery")).toBool();
}

// A capacity as a whole number, none when it is not a usable count.
std::optional<int> capacity(double value) {
  // The range is checked before the cast because the result must fit an int. NaN needs isfinite():
  // it would slip past both comparisons.
  if (!std::isfinite(value) || value < 0 || value > INT_MAX) return std::nullopt;
  return static_cast<int>(std::lround(value));
}

// Caps the charge at the full capacity: 52000 of 50000 becomes 50000 of 50000. The test is on the
// rounded maximum, so 0.4 counts as 0 and gives an empty description. A negative or NaN charge
// leaves only the current value empty.
PowerSourceDescription describe(double current, double maximum) {
  // Without a full capacity there is no percentage to show.
  if (!capacity(maximum) || *capacity(maximum) <= 0) return {};
  return {capacity(std::min(current, maximum)), capacity(maximum)};
}

std::string readLine(const std::filesystem::path& file) {
  // An unreadable file gives the same empty text as an empty one, so callers cannot tell the two
  // apart.
  std::string text = files::read(file.string(), 4096).value_or("");
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

std::optional<double> readNumber(const std::filesystem::path& file) {
  const std::string text = readLine(file);
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The whole line must be a number: "12abc" stops at the a and gives none. strtod also takes
  // "inf" and "nan", which capacity() turns away later.
  if (end == text.c_str() || *end != '\0') return std::nullopt;
  return value;
}

std::vector<std::filesystem::path> supplies(const std::string& folder) {
  std::vector<std::filesystem::path> result;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) result.push_back(entry.path());
  // Directory order is unspecified; sorting lists the batteries in the same order from one call to
  // the next.
  std::sort(result.begin(), result.end());
  return result;
}

std::string defaultPowerSupplyFolder() {
  const char* folder = std::getenv("STILLGATE_POWER_SUPPLY_DIR");
  return folder && *folder ? folder : "/sys/class/power_supply";
}

// A battery of the machine itself, not of a mouse or a keyboard.
bool isSystemBattery(const std::filesystem::path& supply) {
  // Only type must be readable. A missing scope or present file reads as empty text, which differs
  // from "Device" and "0", so the battery still counts.
  return readLine(supply / "type") == "Battery" && readLine(supply / "scope") != "Device" &&
         readLine(supply / "present") != "0";
}

}  // namespace

bool UPowerMonitor::start() {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return false;
  const QDBusMessage device =
      bus.call(getAll(kDisplayDevicePath, kDeviceInterface), QDBus::Block, kFirstAnswerTimeoutMs);
  // A timeout or a D-Bus error arrives as an error message rather than a reply, and sends the
  // caller to the folder instead.
  if (device.type() != QDBusMessage::ReplyMessage) return false;
  readDevice(qdbus_cast<QVariantMap>(device.arguments().value(0)), state_);
  const QDBusMessage daemon =
      bus.call(getAll(kUPowerPath, kUPowerInterface), QDBus::Block, kFirstAnswerTimeoutMs);
  // Failure here does not undo the start; onBattery then keeps its default, false.
  if (daemon.type() == QDBusMessage::ReplyMessage) {
    readDaemon(qdbus_cast<QVariantMap>(daemon.arguments().value(0)), state_);
  }

  for (const QString& path : {kDisplayDevicePath, kUPowerPath}) {
    bus.connect(kService, path, kProperties, QStringLiteral("PropertiesChanged"), this,
                SLOT(changed(QDBusMessage)));
  }
  return true;
}

void UPowerMonitor::changed(const QDBusMessage&) {
  // Asked again rather than merged, so that a restarted daemon or an
  // invalidated property cannot leave old values behind.
  if (refreshing_) {
    // However many signals come while the answers are out, they cost one further round, started
    // when this one ends.
    stale_ = true;
    return;
  }
  refresh();
}

void UPowerMonitor::refresh() {
  QDBusConnection bus = QDBusConnection::systemBus();
  refreshing_ = true;
  // Cleared before the calls go out, so that a signal arriving after this point counts as news.
  stale_ = false;
  auto* device =
      new QDBusPendingCallWatcher(bus.asyncCall(getAll(kDisplayDevicePath, kDeviceInterface)), this);
  auto* daemon = new QDBusPendingCallWatcher(bus.asyncCall(getAll(kUPowerPath, kUPowerInterface)), this);
  // Both answers are read together, once the later one is in.
  auto both = [this, device, daemon] {
    if (!device->isFinished() || !daemon->isFinished()) return;
    const QDBusPendingReply<QVariantMap> deviceReply = *device;
    const QDBusPendingReply<QVariantMap> daemonReply = *daemon;
    // A failed answer leaves its part of the state as it was, and the other answer is still taken.
    if (deviceReply.isValid()) readDevice(deviceReply.value(), state_);
    if (daemonReply.isValid()) readDaemon(daemonReply.value(), state_);
    // Not deleted at once, because one of the two is still emitting finished while this runs.
    device->deleteLater();
    daemon->deleteLater();
    refreshing_ = false;
    if (stale_) refresh();
  };
  connect(device, &QDBusPendingCallWatcher::finished, this, both);
  connect(daemon, &QDBusPendingCallWatcher::finished, this, both);
}

LinuxPowerSources::LinuxPowerSources() : LinuxPowerSources(defaultPowerSupplyFolder()) {}

LinuxPowerSources::LinuxPowerSources(std::string powerSupplyFolder)
    : powerSupplyFolder_(std::move(powerSupplyFolder)) {}

LinuxPowerSources::~LinuxPowerSources() = default;

const UPowerMonitor* LinuxPowerSources::upower() const {
  if (!asked_) {
    // Set before the attempt, so that a failure is remembered too and later questions do not block
    // on the bus again.
    asked_ = true;
    upower_ = std::make_unique<UPowerMonitor>();
    if (!upower_->start()) upower_.reset();
  }
  return upower_.get();
}

std::vector<std::optional<PowerSourceDescription>> LinuxPowerSources::sources() const {
  std::vector<std::optional<PowerSourceDescription>> result;
  if (const UPowerMonitor* monitor = upower()) {
    const UPowerMonitor::State& state = monitor->state();
    // UPower gives watt-hours: 45.5 becomes 45500 milliwatt-hours.
    if (state.batteryPresent) result.push_back(describe(state.energy * 1000, state.energyFull * 1000));
    return result;
  }
  for (const auto& supply : supplies(powerSupplyFolder_)) {
    if (!isSystemBattery(supply)) continue;
    // Micro-units in the files; milli-units, as from UPower, here.
    std::optional<double> now = readNumber(supply / "energy_now");
    std::optional<double> full = readNumber(supply / "energy_full");
    // Both values are replaced together, since a charge set against an energy would give a
    // meaningless share.
    if (!now || !full) {
      now = readNumber(supply / "charge_now");
      full = readNumber(supply / "charge_full");
    }
    // A battery without usable numbers still gets an entry, with an empty description, so that it
    // is not taken for absent.
    result.push_back(now && full ? describe(*now / 1000, *full / 1000) : PowerSourceDescription{});
  }
  return result;
}

bool LinuxPowerSources::externalPowerAdapter() const {
  if (const UPowerMonitor* monitor = upower()) {
    return monitor->state().batteryPresent && !monitor->state().onBattery;
  }
  for (const auto& supply : supplies(powerSupplyFolder_)) {
    if (readLine(supply / "type") == "Mains" && readLine(supply / "online") == "1") return true;
  }
  return false;
}

}  // namespace sg
