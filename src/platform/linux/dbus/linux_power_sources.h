// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusMessage>
#include <QObject>
#include <memory>
#include <string>

#include "platform/services/power_sources.h"

namespace sg {

// What UPower says of the display device and of the adapter, kept current
// from its change signals so that reading never waits on the bus.
class UPowerMonitor : public QObject {
  Q_OBJECT

 public:
  struct State {
    bool batteryPresent = false;
    double energy = 0;
    double energyFull = 0;
    bool onBattery = false;
  };

  // Asks UPower once, waiting briefly; false when it cannot be reached.
  bool start();
  const State& state() const { return state_; }

 private slots:
  void changed(const QDBusMessage& signal);

 private:
  void refresh();

  State state_;
  bool refreshing_ = false;
  bool stale_ = false;
};

// UPower over the system bus, or /sys/class/power_supply when UPower cannot
// be reached. Capacities are in milliwatt-hours (or milliampere-hours for
// batteries that report charge only).
class LinuxPowerSources : public PowerSources {
 public:
  // The folder named by STILLGATE_POWER_SUPPLY_DIR when it is set, so that
  // tests can bring batteries of their own; /sys/class/power_supply else.
  LinuxPowerSources();
  explicit LinuxPowerSources(std::string powerSupplyFolder);
  ~LinuxPowerSources() override;

  std::vector<std::optional<PowerSourceDescription>> sources() const override;
  bool externalPowerAdapter() const override;

 private:
  // The monitor when UPower answered; asked once, at first use.
  const UPowerMonitor* upower() const;

  std::string powerSupplyFolder_;
  mutable bool asked_ = false;
  mutable std::unique_ptr<UPowerMonitor> upower_;
};

}  // namespace sg
