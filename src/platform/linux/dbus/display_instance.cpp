// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus/display_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/linux/dbus/stillgate_bus.h"

namespace sg::display_instance {

namespace {

// How long a restarted instance waits for the lock file of the one that
// died: the kernel releases it as that process's files close, a moment
// after the guard has seen its socket close.
constexpr int kRestartTries = 100;
constexpr auto kRestartPause = std::chrono::milliseconds(20);

std::string label(std::string_view display) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "Display";
  for (const char c : displayKey(display)) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      text += c;
    } else {
      // Of the byte, not of a char that may be negative.
      const auto byte = static_cast<unsigned char>(c);
      text += '_';
      text += kHex[byte >> 4];
      text += kHex[byte & 0xf];
    }
  }
  return text;
}

// $XDG_RUNTIME_DIR; without one, a folder of ours in /tmp that nobody else
// can have made in our place.
std::optional<std::string> runtimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return std::string(runtime);
  const std::string folder = "/tmp/stillgate-" + std::to_string(getuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
      (info.st_mode & 077) != 0)
    return std::nullopt;
  return folder;
}

}  // namespace

std::string displayKey(std::string_view display) {
  const auto colon = display.rfind(':');
  if (colon == std::string_view::npos) return std::string(display);
  const auto dot = display.find('.', colon);
  if (dot == std::string_view::npos || dot + 1 == display.size()) return std::string(display);
  for (const char c : display.substr(dot + 1))
    if (c < '0' || c > '9') return std::string(display);
  return std::string(display.substr(0, dot));
}

bool waylandSession() {
  const char* type = std::getenv("XDG_SESSION_TYPE");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!wayland || !*wayland) return false;
  return !type || !*type || std::string_view(type) == "wayland";
}

std::string sessionDisplay() {
  if (waylandSession()) return std::getenv("WAYLAND_DISPLAY");
  const char* display = std::getenv("DISPLAY");
  return display ? display : "";
}

std::string busName(std::string_view display) { return bus::name + ("." + label(display)); }

Claim claim(std::string_view display, bool restarted, Log& log) {
  const auto folder = runtimeFolder();
  if (!folder) {
    log.log("No runtime folder: another Stillgate on this display would go unnoticed.");
    return Claim::unknown;
  }
  const std::string path = *folder + "/stillgate-" + label(display) + ".lock";
  // Close-on-exec above all: a guard that inherited it would keep it past
  // our crash, and the restarted instance would find it taken.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) {
    log.log("The lock file " + path + " could not be opened (" + std::strerror(errno) +
            "): another Stillgate on this display would go unnoticed.");
    return Claim::unknown;
  }
  int tries = restarted ? kRestartTries : 1;
  // Held by the open file until this process ends: never closed once ours.
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK && --tries > 0) {
      std::this_thread::sleep_for(kRestartPause);
      continue;
    }
    close(fd);
    if (error != EWOULDBLOCK) {
      log.log("The lock file " + path + " could not be locked (" + std::strerror(error) +
              "): another Stillgate on this display would go unnoticed.");
      return Claim::unknown;
    }
    if (!restarted) return Claim::taken;
    // The screen is locked under the guard's covers and needs a lock
    // screen, whatever holds the file.
    log.log("The lock file " + path + " is still held; starting again regardless.");
    return Claim::unknown;
  }
  return Claim::ours;
}

}  // namespace sg::display_instance
