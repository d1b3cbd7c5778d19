// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/services/log.h"
#include "platform/services/paths.h"

namespace sg {

// settings.plist: the unlock sequence as a list of one-character strings.
class PasswordStore {
 public:
  PasswordStore(const Paths& paths, Log& log) : paths_(paths), log_(log) {}

  std::string path() const;
  // Something is stored, readable or not.
  bool exists() const;
  // None when no usable sequence is stored: the file is missing, or it is
  // no list of single characters.
  std::optional<std::vector<std::string>> load() const;
  // Replaces the file whole, through a link if it is one; an unreadable one
  // is first kept aside.
  bool save(const std::vector<std::string>& keys);

 private:
  const Paths& paths_;
  Log& log_;
};

}  // namespace sg
