#pragma once

#include <optional>
#include <string>

#include "platform/property_list.h"

namespace sg::test {

std::string readText(const std::string& path);
void writeText(const std::string& path, const std::string& text);
// The dictionary in a property-list file, or none.
std::optional<PlistDictionary> readDictionary(const std::string& path);
void writeDictionary(const std::string& path, const PlistDictionary& content);
// Permission bits of a file or folder.
unsigned modeOf(const std::string& path);

}  // namespace sg::test
