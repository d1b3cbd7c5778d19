#include "app/settings_store.h"

#include "platform/files.h"

namespace sg {

std::string SettingsStore::path() const { return paths_.libraryFolder() + "/properties.plist"; }

bool SettingsStore::exists() const { return files::exists(path()); }

std::optional<PlistDictionary> SettingsStore::load() const { return loadFile(path()); }

std::optional<PlistDictionary> SettingsStore::loadSystemDefaults() const {
  for (const std::string& folder : paths_.systemLibraryFolders()) {
    const std::string file = folder + "/properties.plist";
    if (!files::exists(file)) continue;
    if (auto content = loadFile(file)) return content;
    log_.log("The system's settings file " + file + " could not be read; it is ignored.");
  }
  return std::nullopt;
}

std::optional<PlistDictionary> SettingsStore::loadFile(const std::string& path) {
  const auto bytes = files::read(path, plist::maxFileSize);
  if (!bytes) return std::nullopt;
  // A file that parses but whose root is, say, an array or a string counts as not loaded, just
  // like one that cannot be read.
  const auto root = plist::parse(*bytes);
  if (!root || !root->dictionary()) return std::nullopt;
  return *root->dictionary();
}

bool SettingsStore::writeKey(const std::string& key, const PlistValue& value) {
  if (!storable(PlistDictionary{{key, value}})) return false;
  auto content = load();
  if (!content) return false;
  (*content)[key] = value;
  return write(*content);
}

bool SettingsStore::writeWhole(const PlistDictionary& content) { return storable(content) && write(content); }

bool SettingsStore::storable(const PlistDictionary& content) {
  if (plist::holdsXmlText(PlistValue(content))) return true;
  log_.log("A setting holds text that a settings file cannot hold; it is not stored.");
  return false;
}

bool SettingsStore::write(const PlistDictionary& content) {
  const auto xml = plist::toXml(PlistValue(content));
  if (xml && files::writeAtomically(path(), *xml)) return true;
  log_.log("The settings file could not be written.");
  return false;
}

bool SettingsStore::setAsideUnreadable() {
  // A FIFO or a folder here is the user's doing, so it is kept too; the
  // line tells them why their settings were not taken.
  const std::string problem = files::isRegularFile(path()) ? "could not be read" : "is not a regular file";
  // The problem is worked out before the move, since afterwards path() may no longer lead to the
  // file.
  if (const auto kept = files::moveAside(path(), ".unreadable")) {
    log_.log("The settings file " + problem + "; it was kept as " + *kept +
             " and the first-run settings are used.");
    return true;
  }
  log_.log("The settings file " + problem + " and could not be set aside; changes will not be stored.");
  return false;
}

}  // namespace sg
