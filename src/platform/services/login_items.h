// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sg {

// The list of programs the desktop starts when the user logs in.
class LoginItems {
 public:
  struct Item {
    // Tells the entry apart within the list.
    std::string id;
    // The program's path the entry starts; none when it cannot be resolved.
    std::optional<std::string> path;
  };

  virtual ~LoginItems() = default;
  // This program's own path, as an entry names it.
  virtual std::string applicationPath() const = 0;
  // Adds an entry at the end of the list that starts the program at path.
  virtual void insert(const std::string& path) = 0;
  // The entries in order; none when the list cannot be read.
  virtual std::optional<std::vector<Item>> snapshot() const = 0;
  virtual void remove(const Item& item) = 0;
};

}  // namespace sg
