#pragma once

#include <optional>
#include <string>

namespace sg::files {

bool exists(const std::string& path);
// The whole file, or none when it is missing, unreadable or larger than
// maxSize bytes.
std::optional<std::string> read(const std::string& path, std::size_t maxSize);
// Writes through a temporary file in the same folder, flushed to disk and
// renamed over the target, owner-only.
bool writeAtomically(const std::string& path, const std::string& bytes);
// Creates the folder if missing and makes it owner-only.
bool makeOwnerOnlyFolder(const std::string& path);
// Moves a file to a new name beside it, never over an existing file; answers
// the new path.
std::optional<std::string> moveAside(const std::string& path, const std::string& suffix);

}  // namespace sg::files
