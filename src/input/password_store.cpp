// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/password_store.h"

#include "platform/files.h"
#include "platform/property_list.h"

namespace sg {

std::string PasswordStore::path() const { return paths_.libraryFolder() + "/settings.plist"; }

bool PasswordStore::exists() const { return files::exists(path()); }

namespace {
// One character: a UTF-8 lead byte and its continuation bytes. Any other
// key could never be typed, and would lock the user out for good.
bool isOneCharacter(const std::string& key) {
  if (key.empty() || (static_cast<unsigned char>(key[0]) & 0xC0) == 0x80) return false;
  for (std::size_t i = 1; i < key.size(); ++i)
    if ((static_cast<unsigned char>(key[i]) & 0xC0) != 0x80) return false;
  return true;
}

std::optional<std::vector<std::string>> parseKeys(const std::string& bytes) {
  const auto root = plist::parse(bytes);
  const PlistArray* items = root ? root->array() : nullptr;
  if (!items) return std::nullopt;
  std::vector<std::string> keys;
  for (const auto& item : *items) {
    if (!item.isString() || !isOneCharacter(item.stringValue())) return std::nullopt;
    keys.push_back(item.stringValue());
  }
  return keys;
}
}  // namespace

std::optional<std::vector<std::string>> PasswordStore::load() const {
  if (!exists()) return std::nullopt;
  // Told apart from a corrupt file, so that the line says what is wrong; a
  // FIFO is never opened either way.
  if (!files::isRegularFile(path())) {
    log_.log("The unlock sequence file is not a regular file; a new password is needed.");
    return std::nullopt;
  }
  const auto bytes = files::read(path(), plist::maxFileSize);
  auto keys = bytes ? parseKeys(*bytes) : std::nullopt;
  if (!keys) log_.log("The unlock sequence file could not be read; a new password is needed.");
  return keys;
}

bool PasswordStore::save(const std::vector<std::string>& keys) {
  if (exists()) {
    const auto bytes = files::read(path(), plist::maxFileSize);
    if (!bytes || !parseKeys(*bytes)) files::moveAside(path(), ".unreadable");
  }
  PlistArray items(keys.begin(), keys.end());
  const auto xml = plist::toXml(PlistValue(std::move(items)));
  return xml && !files::writeAtomically(path(), *xml);
}

}  // namespace sg
