// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/files_on_disk.h"

#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sg::test {

// Gives tests direct access to real files and two guards over system state. The property-list
// helpers go through the text helpers, so a dictionary is converted in memory and read or written
// as a whole. FolderWatch collects names from an inotify queue, and FileSizeLimit changes the
// limit and the signal handling of the whole process until it is destroyed.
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
  // The XML is built before the file is opened, so content that has no XML form throws and leaves
  // an existing file as it was.
  writeText(path, plist::toXml(PlistValue(content)).value());
}

unsigned modeOf(const std::string& path) {
  struct stat st {};
  // A failed stat gives 0, the same as a file with no permission bits. Links are followed.
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

std::optional<std::string> linkText(const std::string& path) {
  std::error_code error;
  const auto text = std::filesystem::read_symlink(path, error);
  if (error) return std::nullopt;
  return text.string();
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // A directory is read in no particular order, so sorting is what makes the result comparable.
  std::sort(names.begin(), names.end());
  return names;
}

FolderWatch::FolderWatch(const std::string& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ < 0 || ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0)
    throw std::runtime_error("cannot watch " + folder);
}

FolderWatch::~FolderWatch() { ::close(fd_); }

// Events are queued by the kernel as they happen, so what is there when
// asked is everything so far; nothing is waited for.
std::vector<std::string> FolderWatch::names() {
  std::vector<std::string> names;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // The descriptor does not block, so an empty queue ends the loop through a failed read with
    // EAGAIN.
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0) names.emplace_back(event->name);
      // Records vary in length, and `len` includes the padding after the name: with a 16-byte
      // header and a `len` of 16, the next record starts 32 bytes on.
      at += ssize_t(sizeof(inotify_event) + event->len);
    }
  }
  return names;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  // The write is to fail and say so, not to end the process.
  signal_ = std::signal(SIGXFSZ, SIG_IGN);
  if (::getrlimit(RLIMIT_FSIZE, &before_) != 0) throw std::runtime_error("getrlimit");
  rlimit limit = before_;
  // Only the soft limit is lowered. With the hard limit untouched, an unprivileged process can
  // raise it again afterwards.
  limit.rlim_cur = bytes;
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit");
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &before_);
  // Comes after the limit is restored, so that no write can meet the limit while the signal's
  // default action would end the process.
  std::signal(SIGXFSZ, signal_);
}

}  // namespace sg::test
