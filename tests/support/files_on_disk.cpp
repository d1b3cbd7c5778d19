#include "support/files_on_disk.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace sg::test {

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::optional<PlistDictionary> readDictionary(const std::string& path) {
  const auto root = plist::parse(readText(path));
  if (!root || !root->dictionary()) return std::nullopt;
  return *root->dictionary();
}

void writeDictionary(const std::string& path, const PlistDictionary& content) {
  writeText(path, plist::toXml(PlistValue(content)));
}

unsigned modeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

}  // namespace sg::test
