// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/desktop/resource_locator.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace sg {

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string userDataHome() {
  std::string home = environment("XDG_DATA_HOME");
  if (!home.empty() && home.front() == '/') return home;
  std::string user = environment("HOME");
  return user.empty() ? std::string() : user + "/.local/share";
}

std::string besideExecutable() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (exe.parent_path().parent_path() / "share").string();
}

std::vector<std::string> systemDataDirs() {
  std::string dirs = environment("XDG_DATA_DIRS");
  if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
  std::vector<std::string> result;
  std::stringstream stream(dirs);
  std::string entry;
  while (std::getline(stream, entry, ':')) {
    // Relative entries are invalid and would depend on the working folder.
    if (!entry.empty() && entry.front() == '/') result.push_back(entry);
  }
  return result;
}

bool climbsOut(const std::filesystem::path& path) {
  for (const auto& part : path) {
    if (part == "..") return true;
  }
  return false;
}

}  // namespace

ResourceLocator::ResourceLocator() {
  std::vector<std::string> bases;
  bases.push_back(userDataHome());
  bases.push_back(besideExecutable());
  for (auto& dir : systemDataDirs()) bases.push_back(dir);
  for (auto& base : bases) {
    if (!base.empty()) roots_.push_back(base + "/stillgate");
  }
}

std::optional<std::string> ResourceLocator::find(const std::string& relativePath) const {
  std::filesystem::path relative(relativePath);
  if (relativePath.empty() || relative.is_absolute() || climbsOut(relative)) return std::nullopt;
  for (const auto& root : roots_) {
    std::filesystem::path candidate = std::filesystem::path(root) / relative;
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate.lexically_normal().string();
  }
  return std::nullopt;
}

}  // namespace sg
