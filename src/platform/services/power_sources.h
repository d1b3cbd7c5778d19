// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

namespace sg {

struct PowerSourceDescription {
  std::optional<int> currentCapacity;
  std::optional<int> maxCapacity;
};

class PowerSources {
 public:
  virtual ~PowerSources() = default;
  // One entry per power source; an entry without a description is empty.
  virtual std::vector<std::optional<PowerSourceDescription>> sources() const = 0;
  virtual bool externalPowerAdapter() const = 0;
};

}  // namespace sg
