// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/resource.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/property_list.h"

namespace sg::test {

std::string readText(const std::string& path);
void writeText(const std::string& path, const std::string& text);
// The dictionary in a property-list file, or none.
std::optional<PlistDictionary> readDictionary(const std::string& path);
void writeDictionary(const std::string& path, const PlistDictionary& content);
// Permission bits of a file or folder.
unsigned modeOf(const std::string& path);
// What a link says, or none when the path is no link.
std::optional<std::string> linkText(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::string& folder);

// While it lasts, no file of this process can grow past `bytes`: a write
// beyond fails as on a full disk, the system telling "File too large".
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  void (*signal_)(int);
};

// The names that appear in a folder, by creation or by a rename into it,
// from the watch's start until names() is asked.
class FolderWatch {
 public:
  explicit FolderWatch(const std::string& folder);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;
  std::vector<std::string> names();

 private:
  int fd_;
};

}  // namespace sg::test
