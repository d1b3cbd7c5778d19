// SPDX-License-Identifier: GPL-3.0-or-later
// Both settings files as start-up meets them: the input's first byte says
// which file it is (the user's properties.plist, an administrator's one
// read at a first run, or settings.plist), the rest is the file, in either
// format. Start-up must come up, leave a properties.plist that loads, and
// take an unlock sequence only as one typed key per character; whatever
// the reader takes, written back, reads as the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

#include "shared/settings_store.h"
#include "started_controller.h"
#include "support/files_on_disk.h"

namespace {

using namespace sg;
using fuzz::fail;

enum class File : std::uint8_t { properties, systemProperties, sequence };

// As ==, with NaN the same as NaN: a file can hold one, and it must come
// back.
bool same(const PlistValue& a, const PlistValue& b) {
  if (a.storage().index() != b.storage().index()) return false;
  if (const auto* items = a.array()) {
    const auto* others = b.array();
    if (items->size() != others->size()) return false;
    for (std::size_t i = 0; i < items->size(); ++i)
      if (!same((*items)[i], (*others)[i])) return false;
    return true;
  }
  if (const auto* entries = a.dictionary()) {
    const auto* others = b.dictionary();
    if (entries->size() != others->size()) return false;
    for (auto it = entries->begin(), other = others->begin(); it != entries->end(); ++it, ++other)
      if (it->first != other->first || !same(it->second, other->second)) return false;
    return true;
  }
  if (a.isReal() && std::isnan(a.doubleValue())) return std::isnan(b.doubleValue());
  return a == b;
}

void checkWrittenBack(const std::string& bytes) {
  const auto value = plist::parse(bytes);
  if (!value) return;
  const auto xml = plist::toXml(*value);
  if (!xml) return;
  const auto again = plist::parse(*xml);
  if (!again) fail("what was read and written back cannot be read");
  if (!same(*value, *again)) fail("what was read and written back reads as another value");
}

bool isOneCharacter(const std::string& key) {
  const auto lead = static_cast<unsigned char>(key.empty() ? 0x80 : key[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  return length == key.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::homesInMemory();
  const auto file = static_cast<File>(data[0] % 3);
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  checkWrittenBack(bytes);

  fuzz::StartedController controller;
  std::filesystem::create_directories(controller.platform.pathsService.libraryFolder());
  const std::string sequence = plist::toXml(PlistValue(PlistArray{"a", "b", "c"})).value();
  switch (file) {
    case File::properties:
      test::writeText(controller.propertiesPath(), bytes);
      test::writeText(controller.settingsPath(), sequence);
      break;
    case File::systemProperties:
      std::filesystem::create_directories(controller.platform.pathsService.systemFolders.front());
      test::writeText(controller.systemPropertiesPath(), bytes);
      test::writeText(controller.settingsPath(), sequence);
      break;
    case File::sequence:
      test::writeText(controller.settingsPath(), bytes);
      break;
  }
  controller.start();

  const SettingsStore store(controller.platform.pathsService, controller.platform.logService);
  if (!store.load()) fail("start-up left a properties.plist that does not load");
  const UnlockSequence& unlock = controller.delegate->sequence();
  if (file != File::sequence && unlock.passwordKeys() != std::vector<std::string>{"a", "b", "c"})
    fail("a stored sequence was not taken");
  for (const auto& key : unlock.passwordKeys())
    if (!isOneCharacter(key)) fail("a key of the sequence is not one character");
  if (unlock.isChosen()) controller.lockAndUnlock(5);
  return 0;
}
