// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <system_error>

namespace sg::files {

// Symbolic links are followed everywhere below but in moveAside: settings
// kept by a dotfile manager are links into another folder, and the link
// must survive.

// Something is at the path; a dangling link counts as missing, since a
// write through it creates its target.
bool exists(const std::string& path);
// The path leads to a regular file; a FIFO, a device or a folder is none,
// and is never opened for reading.
bool isRegularFile(const std::string& path);
// The file a chain of links ends at (itself when the path is no link),
// whether that file exists or not; none for a loop or an unreadable link.
std::optional<std::string> finalTarget(const std::string& path);
// The whole file, or none when it is missing, unreadable, not a regular file
// or larger than maxSize bytes. Never waits for a writer.
std::optional<std::string> read(const std::string& path, std::size_t maxSize);
// Writes through a temporary file in the final target's folder, flushed to
// disk and renamed over the target, owner-only; links on the way are kept.
// Never replaces something that is not a regular file. Answers why the
// write failed (a full disk, say), which is no error when it succeeded.
std::error_code writeAtomically(const std::string& path, const std::string& bytes);
// Creates the folder if missing and makes it owner-only.
bool makeOwnerOnlyFolder(const std::string& path);
// Moves what is at the path, whatever kind of file it is, to a new name
// beside it, never over an existing file; a link moves itself, never what
// it leads to. Answers the new path.
std::optional<std::string> moveAside(const std::string& path, const std::string& suffix);

}  // namespace sg::files
