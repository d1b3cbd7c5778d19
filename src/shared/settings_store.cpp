// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/settings_store.h"

#include "platform/files.h"

namespace sg {

std::string SettingsStore::path() const { return paths_.libraryFolder() + "/properties.plist"; }

bool SettingsStore::exists() const { return files::exists(path()); }

std::optional<PlistDictionary> SettingsStore::load() const {
  auto content = unsavedIsWhole_ ? std::optional<PlistDictionary>(PlistDictionary{}) : loadFile(path());
  if (!content) return std::nullopt;
  for (const auto& [key, value] : unsaved_) (*content)[key] = value;
  return content;
}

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
  const auto root = plist::parse(*bytes);
  if (!root || !root->dictionary()) return std::nullopt;
  return *root->dictionary();
}

bool SettingsStore::writeKey(const std::string& key, const PlistValue& value) {
  if (!storable(PlistDictionary{{key, value}})) return false;
  // Kept first, so that the change outlives a write that fails.
  unsaved_[key] = value;
  const auto content = load();
  return content && write(*content);
}

bool SettingsStore::writeWhole(const PlistDictionary& content) {
  if (!storable(content)) return false;
  unsaved_ = content;
  unsavedIsWhole_ = true;
  return write(content);
}

bool SettingsStore::storable(const PlistDictionary& content) {
  if (plist::holdsXmlText(PlistValue(content))) return true;
  log_.log("A setting holds text that a settings file cannot hold; it is not stored.");
  return false;
}

bool SettingsStore::write(const PlistDictionary& content) {
  // Text is held to what a file can hold before it comes here, so only the
  // size can keep the XML from being read again.
  const auto xml = plist::toXml(PlistValue(content));
  if (const auto error =
          xml ? files::writeAtomically(path(), *xml) : std::make_error_code(std::errc::file_too_large)) {
    if (failing_) return false;
    failing_ = true;
    log_.log("The settings file could not be written: " + error.message() +
             ". The changes stay in effect and are written with the next change.");
    if (observer_) observer_->settingsNotSaved(error.message());
    return false;
  }
  unsaved_.clear();
  unsavedIsWhole_ = false;
  if (failing_) {
    failing_ = false;
    log_.log("The settings file was written again, with the changes that could not be written before.");
    if (observer_) observer_->settingsSaved();
  }
  return true;
}

bool SettingsStore::setAsideUnreadable() {
  // A FIFO or a folder here is the user's doing, so it is kept too; the
  // line tells them why their settings were not taken.
  const std::string problem = files::isRegularFile(path()) ? "could not be read" : "is not a regular file";
  if (const auto kept = files::moveAside(path(), ".unreadable")) {
    log_.log("The settings file " + problem + "; it was kept as " + *kept +
             " and the first-run settings are used.");
    return true;
  }
  log_.log("The settings file " + problem + " and could not be set aside; changes will not be stored.");
  return false;
}

}  // namespace sg
