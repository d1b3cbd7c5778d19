// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/desktop/gsettings_schema.h"

#include <dlfcn.h>
#include <gio/gio.h>

namespace sg {

namespace {
constexpr const char* kGioLibrary = "libgio-2.0.so.0";
}  // namespace

// decltype takes only the types from gio's headers, so naming these functions here creates no
// link-time need for the library.
struct GioLibrary::Functions {
  decltype(&g_settings_schema_source_get_default) sourceGetDefault = nullptr;
  decltype(&g_settings_schema_source_lookup) sourceLookup = nullptr;
  decltype(&g_settings_schema_has_key) hasKey = nullptr;
  decltype(&g_settings_schema_unref) schemaUnref = nullptr;
  decltype(&g_settings_new_full) settingsNew = nullptr;
  decltype(&g_settings_get_value) getValue = nullptr;
  decltype(&g_object_unref) objectUnref = nullptr;
};

namespace {

// Function is deduced from the field passed in, so the cast follows the field's declared type. A
// missing symbol leaves the field null and answers false.
template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace

GioLibrary::GioLibrary(std::unique_ptr<Functions> functions) : functions_(std::move(functions)) {}

std::shared_ptr<const GioLibrary> GioLibrary::load() {
  // RTLD_NOW makes a library with unresolved symbols fail here, not at a later call.
  void* library = dlopen(kGioLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  auto f = std::make_unique<Functions>();
  // Stops at the first missing symbol; the partly filled table is then dropped, so a GioLibrary
  // that load() hands out has every pointer set.
  const bool all = resolve(library, "g_settings_schema_source_get_default", f->sourceGetDefault) &&
                   resolve(library, "g_settings_schema_source_lookup", f->sourceLookup) &&
                   resolve(library, "g_settings_schema_has_key", f->hasKey) &&
                   resolve(library, "g_settings_schema_unref", f->schemaUnref) &&
                   resolve(library, "g_settings_new_full", f->settingsNew) &&
                   resolve(library, "g_settings_get_value", f->getValue) &&
                   resolve(library, "g_object_unref", f->objectUnref);
  if (!all) return nullptr;
  return std::shared_ptr<const GioLibrary>(new GioLibrary(std::move(f)));
}

struct SchemaSettings::Handles {
  GSettingsSchema* schema = nullptr;
  GSettings* settings = nullptr;
};

// Without gio, a schema source or the schema, the handles stay null, and has() answers false for
// every key.
SchemaSettings::SchemaSettings(std::shared_ptr<const GioLibrary> gio, const char* id)
    : gio_(std::move(gio)), handles_(std::make_unique<Handles>()) {
  if (!gio_) return;
  const auto& f = gio_->functions();
  GSettingsSchemaSource* source = f.sourceGetDefault();
  // TRUE searches the parent sources too, so a schema installed in any of the data directories is
  // found.
  handles_->schema = source ? f.sourceLookup(source, id, TRUE) : nullptr;
  if (handles_->schema) handles_->settings = f.settingsNew(handles_->schema, nullptr, nullptr);
}

SchemaSettings::~SchemaSettings() {
  if (!gio_) return;
  if (handles_->settings) gio_->functions().objectUnref(handles_->settings);
  if (handles_->schema) gio_->functions().schemaUnref(handles_->schema);
}

bool SchemaSettings::has(const char* key) const {
  // Settings exist only where gio and the schema do, so this one test also guards the other two.
  return handles_->settings && gio_->functions().hasKey(handles_->schema, key);
}

std::optional<std::string> SchemaSettings::text(const char* key) const {
  // Must come before getValue, which ends the process over a missing key.
  if (!has(key)) return std::nullopt;
  GVariant* value = gio_->functions().getValue(handles_->settings, key);
  if (!value) return std::nullopt;
  std::optional<std::string> text;
  // The string belongs to `value`, so it is copied into `text` before the unref. A boolean key,
  // for example, leaves `text` empty.
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) text = g_variant_get_string(value, nullptr);
  g_variant_unref(value);
  return text;
}

}  // namespace sg
