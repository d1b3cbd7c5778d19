// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/services/log.h"
#include "platform/services/login_items.h"

namespace sg {

// Login items as XDG autostart entries: the desktop files of
// $XDG_CONFIG_HOME/autostart, each known by its file's name and resolved to
// the program its Exec starts.
class LinuxLoginItems : public LoginItems {
 public:
  explicit LinuxLoginItems(Log& log) : log_(log) {}

  std::string applicationPath() const override;
  void insert(const std::string& path) override;
  std::optional<std::vector<Item>> snapshot() const override;
  void remove(const Item& item) override;

 private:
  Log& log_;
};

}  // namespace sg
