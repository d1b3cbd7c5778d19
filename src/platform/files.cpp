// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace sg::files {

namespace {

// As the kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// Flushes the rename itself; a file system that cannot sync a folder still
// has the file, so a failure here is not the write's.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The path told to the user, without the ".." a relative link brings.
std::string tidied(const std::string& path) {
  char* folder = ::realpath(folderOf(path).c_str(), nullptr);
  if (!folder) return path;
  std::string tidy = folder;
  std::free(folder);
  const auto slash = path.find_last_of('/');
  return (tidy == "/" ? "" : tidy) + "/" + (slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace

bool exists(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (!S_ISLNK(st.st_mode)) return true;
  // A loop or a link we may not follow is there, only unreadable.
  return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> finalTarget(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0) {
      if (errno == ENOENT) return current;
      return std::nullopt;
    }
    if (!S_ISLNK(st.st_mode)) return current;
    std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
    // A link that grew since lstat is read again on the next hop.
    if (n <= 0) return std::nullopt;
    if (static_cast<std::size_t>(n) == buffer.size()) continue;
    const std::string link(buffer.data(), static_cast<std::size_t>(n));
    // A relative link names a file beside the link, not beside us; joined
    // without tidying, so that ".." after a linked folder means what the
    // kernel makes of it.
    if (link.front() == '/') {
      current = link;
    } else {
      const auto slash = current.find_last_of('/');
      current = slash == std::string::npos ? link : current.substr(0, slash + 1).append(link);
    }
  }
  return std::nullopt;
}

std::optional<std::string> read(const std::string& path, std::size_t maxSize) {
  // Opening a FIFO waits for a writer and opening a device may do
  // something, so only a regular file is opened at all.
  if (!isRegularFile(path)) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  // It may have been swapped for something else since.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > maxSize) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  std::vector<char> buffer(std::size_t{64} * 1024);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer.data(), static_cast<std::size_t>(n));
    if (bytes.size() > maxSize) {
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return bytes;
}

std::error_code writeAtomically(const std::string& path, const std::string& bytes) {
  const auto failed = [](int error) { return std::error_code(error, std::generic_category()); };
  // Renaming over the link itself would turn it into a plain file.
  const auto target = finalTarget(path);
  if (!target) return failed(ELOOP);
  struct stat st {};
  if (::lstat(target->c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return failed(S_ISDIR(st.st_mode) ? EISDIR : EEXIST);
  // In the target's own folder, as a rename cannot cross file systems.
  std::string temp = *target + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return failed(errno);
  int error = ::fchmod(fd, 0600) == 0 ? 0 : errno;
  std::size_t written = 0;
  while (error == 0 && written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing is a full disk that did not say so.
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  // A file system may tell of a full disk only as the file is closed.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), target->c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return failed(error);
  }
  syncFolder(folderOf(*target));
  return {};
}

namespace {
// Missing parents get the usual mode; only the last folder is ours to lock.
bool makeFolder(const std::string& path, mode_t mode) {
  if (::mkdir(path.c_str(), mode) == 0 || errno == EEXIST) return true;
  if (errno != ENOENT) return false;
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return false;
  if (!makeFolder(path.substr(0, slash), 0755)) return false;
  return ::mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}
}  // namespace

bool makeOwnerOnlyFolder(const std::string& path) {
  if (!makeFolder(path, 0700)) return false;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return (st.st_mode & 0777) == 0700 || ::chmod(path.c_str(), 0700) == 0;
}

std::optional<std::string> moveAside(const std::string& path, const std::string& suffix) {
  // The path itself, a link as it is: what a link leads to may lie in a
  // folder that is not ours, or be a device.
  for (int n = 0; n < 1000; ++n) {
    const std::string target = path + suffix + (n == 0 ? "" : "." + std::to_string(n));
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) continue;
    // Never replaces what appeared in between, and moves a folder too.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
      return tidied(target);
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return std::nullopt;
    // A file system without the flag: link then unlink never replaces
    // either, and links a link itself, but cannot move a folder.
    if (::link(path.c_str(), target.c_str()) == 0) {
      ::unlink(path.c_str());
      return tidied(target);
    }
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace sg::files
