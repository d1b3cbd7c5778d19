#include "platform/linux/linux_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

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

}  // namespace sg
