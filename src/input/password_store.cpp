#include "input/password_store.h"

#include "platform/files.h"
#include "platform/property_list.h"

namespace sg {

std::string PasswordStore::path() const { return paths_.libraryFolder() + "/settings.plist"; }

std::optional<std::vector<std::string>> PasswordStore::load() const {
  if (!files::exists(path())) return std::nullopt;
  const auto bytes = files::read(path(), plist::maxFileSize);
  const auto root = bytes ? plist::parse(*bytes) : std::nullopt;
  const PlistArray* items = root ? root->array() : nullptr;
  std::vector<std::string> keys;
  if (items)
    for (const auto& item : *items) {
      if (!item.isString()) {
        items = nullptr;
        break;
      }
      keys.push_back(item.stringValue());
    }
  if (!items) {
    log_.log("The unlock sequence file could not be read; a new password is needed.");
    return std::nullopt;
  }
  return keys;
}

}  // namespace sg
