// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace sg {

// gio, loaded only on a desktop that keeps its settings in GSettings: it and
// the libraries behind it take about a megabyte that no other desktop needs.
// Never unloaded, as GLib's types cannot be.
class GioLibrary {
 public:
  // None where gio cannot be loaded.
  static std::shared_ptr<const GioLibrary> load();

  struct Functions;
  const Functions& functions() const { return *functions_; }

 private:
  explicit GioLibrary(std::unique_ptr<Functions> functions);

  std::unique_ptr<Functions> functions_;
};

// A schema's settings, opened only where the schema is installed: GSettings
// ends the process over a missing schema or key.
class SchemaSettings {
 public:
  SchemaSettings(std::shared_ptr<const GioLibrary> gio, const char* id);
  ~SchemaSettings();
  SchemaSettings(const SchemaSettings&) = delete;
  SchemaSettings& operator=(const SchemaSettings&) = delete;

  bool has(const char* key) const;

  // Read from the backend's store at each call, so always the current
  // value. None for a missing key or a value of another type.
  std::optional<std::string> text(const char* key) const;

 private:
  std::shared_ptr<const GioLibrary> gio_;
  struct Handles;
  std::unique_ptr<Handles> handles_;
};

}  // namespace sg
