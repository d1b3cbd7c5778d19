// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "platform/property_list.h"
#include "platform/services/log.h"
#include "platform/services/paths.h"

namespace sg {

// properties.plist: every change is one read-modify-write of the whole
// file, so keys we do not know survive and nothing waits for a save. A
// change that could not be written (a full disk) is kept and goes into
// every later write until one succeeds, so that it is not lost to the next
// start.
class SettingsStore {
 public:
  // Told when writes begin to fail, with the system's reason, and when one
  // succeeds again; once for each run of failed writes, not at each.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void settingsNotSaved(const std::string& reason) = 0;
    virtual void settingsSaved() = 0;
  };

  SettingsStore(const Paths& paths, Log& log) : paths_(paths), log_(log) {}

  void setObserver(Observer* observer) { observer_ = observer; }

  // Built afresh each time, as the folder may be created meanwhile.
  std::string path() const;
  bool exists() const;
  // None when the file is missing, is not a regular file or is not a
  // dictionary; changes not written yet are in it as they would be in the
  // file.
  std::optional<PlistDictionary> load() const;
  // The first-run options an administrator chose: the first
  // properties.plist of the system's folders that loads as ours would.
  // One that exists and does not load is logged and passed over.
  std::optional<PlistDictionary> loadSystemDefaults() const;
  // Leaves the file alone when it cannot be loaded.
  bool writeKey(const std::string& key, const PlistValue& value);
  // Replaces the whole file.
  bool writeWhole(const PlistDictionary& content);
  // Moves an unreadable file out of the way so a fresh one can take its
  // place without losing what the user had; false when it stays in place.
  // A link moves itself; what it leads to, perhaps outside our folder,
  // stays where it is.
  bool setAsideUnreadable();

 private:
  static std::optional<PlistDictionary> loadFile(const std::string& path);
  // Text that no settings file can hold (a control character, say) is
  // refused, and logged, before anything is written.
  bool storable(const PlistDictionary& content);
  bool write(const PlistDictionary& content);

  const Paths& paths_;
  Log& log_;
  Observer* observer_ = nullptr;
  // What the file lacks of our changes: every key set since the last good
  // write, or, after a whole file could not be written, that whole file.
  PlistDictionary unsaved_;
  bool unsavedIsWhole_ = false;
  bool failing_ = false;
};

}  // namespace sg
