// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/desktop/linux_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/files.h"

namespace sg {

namespace {

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? std::string(entry->pw_dir) : std::string();
}

std::string configHome() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative value is invalid and would follow the working folder.
  if (config && config[0] == '/') return config;
  return homeFolder() + "/.config";
}

}  // namespace

std::string LinuxPaths::libraryFolder() const {
  std::string folder = configHome() + "/stillgate";
  // A failure shows later, when the settings cannot be written, and is logged there.
  files::makeOwnerOnlyFolder(folder);
  return folder;
}

std::vector<std::string> LinuxPaths::systemLibraryFolders() const {
  const char* dirs = std::getenv("XDG_CONFIG_DIRS");
  std::vector<std::string> folders;
  std::string_view rest = dirs ? dirs : "";
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    // Relative entries are invalid, as in XDG_CONFIG_HOME.
    if (dir.starts_with('/')) folders.push_back(std::string(dir) + "/stillgate");
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  if (folders.empty()) folders.emplace_back("/etc/xdg/stillgate");
  return folders;
}

}  // namespace sg
