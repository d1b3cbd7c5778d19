// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/desktop/linux_login_items.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string_view>

namespace sg {

namespace {

// Far beyond any desktop entry, translations and all.
constexpr std::size_t kMaxEntrySize = std::size_t{1} << 20;
// Names tried, from stillgate.desktop on, before giving up.
constexpr int kMaxNames = 1000;
// The escapes of a string value: the letter after the backslash, and the
// character it stands for.
constexpr std::string_view kEscapeLetters = "sntr\\";
constexpr std::string_view kEscapedChars = " \n\t\r\\";
// What a backslash escapes within a quoted argument.
constexpr std::string_view kQuotedEscapes = "\"`$\\";

std::string reason() { return std::strerror(errno); }

std::string autostartFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative value is invalid and would follow the working folder.
  if (config && config[0] == '/') return std::string(config) + "/autostart";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/autostart";
  const passwd* entry = ::getpwuid(::getuid());
  return std::string(entry && entry->pw_dir ? entry->pw_dir : "") + "/.config/autostart";
}

std::optional<std::string> canonical(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return std::nullopt;
  std::string result = resolved;
  std::free(resolved);
  return result;
}

// The text of an entry; none, and told, when it cannot be read. Only a
// regular file is opened: a FIFO would wait for a writer, a device may act.
std::optional<std::string> readEntry(const std::string& path, Log& log) {
  const auto unreadable = [&](const std::string& why) {
    log.log("The login item " + path + " could not be read: " + why + ".");
    return std::nullopt;
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return unreadable(reason());
  if (!S_ISREG(st.st_mode)) return unreadable("not a regular file");
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return unreadable(reason());
  std::string why;
  // It may have been swapped for something else since the stat.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) why = "not a regular file";
  std::string text;
  std::array<char, 4096> buffer{};
  while (why.empty()) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n == 0) break;
    if (n < 0 && errno != EINTR) why = reason();
    if (n > 0) text.append(buffer.data(), static_cast<std::size_t>(n));
    if (text.size() > kMaxEntrySize) why = "too large for a desktop entry";
  }
  ::close(fd);
  if (!why.empty()) return unreadable(why);
  return text;
}

// The raw value of Exec in the [Desktop Entry] group.
std::optional<std::string> execValue(const std::string& text) {
  std::istringstream lines(text);
  bool inEntry = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with('[')) {
      inEntry = line == "[Desktop Entry]";
      continue;
    }
    const auto equals = line.find('=');
    if (!inEntry || equals == std::string::npos) continue;
    // Blanks around the equals sign do not count.
    const auto keyEnd = line.find_last_not_of(" \t", equals == 0 ? 0 : equals - 1);
    if (line.compare(0, keyEnd + 1, "Exec") != 0) continue;
    const auto valueStart = line.find_first_not_of(" \t", equals + 1);
    return valueStart == std::string::npos ? "" : line.substr(valueStart);
  }
  return std::nullopt;
}

// The escapes of a string value; an unknown one is left as it is, which is
// how "\$" in a quoted argument reaches the quoting rules.
std::string unescaped(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const auto at = kEscapeLetters.find(value[++i]);
    if (at == std::string_view::npos) {
      out.append({'\\', value[i]});
    } else {
      out += kEscapedChars[at];
    }
  }
  return out;
}

// The first word of an Exec value, unquoted, with "%%" as "%"; none for an
// unclosed quote or a field code, which cannot name a program.
std::optional<std::string> programOf(std::string_view exec) {
  std::string word;
  bool quoted = false;
  for (std::size_t i = exec.find_first_not_of(" \t\n"); i < exec.size(); ++i) {
    const char c = exec[i];
    if (!quoted && (c == ' ' || c == '\t' || c == '\n')) break;
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted && c == '\\' && i + 1 < exec.size() &&
               kQuotedEscapes.find(exec[i + 1]) != std::string_view::npos) {
      word += exec[++i];
    } else if (c == '%') {
      if (i + 1 == exec.size() || exec[i + 1] != '%') return std::nullopt;
      word += exec[++i];
    } else {
      word += c;
    }
  }
  if (quoted) return std::nullopt;
  return word;
}

// A bare name is looked up in PATH as the session would run it; a relative
// path would depend on a working folder nobody knows.
std::optional<std::string> resolved(const std::string& program) {
  if (program.starts_with('/')) return canonical(program);
  if (program.empty() || program.find('/') != std::string::npos) return std::nullopt;
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string candidate; std::getline(folders, candidate, ':');) {
    if (!candidate.starts_with('/')) continue;
    candidate.append("/").append(program);
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return canonical(candidate);
  }
  return std::nullopt;
}

// Quoted only where a reserved character asks for it, so that simple
// launchers read the usual path too.
std::string execFor(const std::string& path) {
  constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  const bool quote = path.find_first_of(kReserved) != std::string::npos;
  std::string exec = quote ? "\"" : "";
  for (const char c : path) {
    if (quote && kQuotedEscapes.find(c) != std::string_view::npos) exec += '\\';
    exec += c;
    if (c == '%') exec += '%';
  }
  if (quote) exec += '"';
  // The string escapes come on top of the quoting; a space needs none
  // past the value's start, which is a quote or a slash.
  std::string value;
  for (const char c : exec) {
    const auto at = kEscapedChars.find(c, 1);
    if (at == std::string_view::npos) {
      value += c;
    } else {
      value.append({'\\', kEscapeLetters[at]});
    }
  }
  return value;
}

// Writes the text to a new file made from the template, hidden so that no
// listing takes it for an entry; 0 or the error that stopped it.
int writeTemporary(std::string& temp, const std::string& text) {
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int error = ::fchmod(fd, 0644) == 0 ? 0 : errno;
  for (std::size_t written = 0; error == 0 && written < text.size();) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) error = n < 0 ? errno : EIO;
    if (n > 0) written += static_cast<std::size_t>(n);
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ::unlink(temp.c_str());
  return error;
}

// Moves the file to the first free name of ours, never over an entry
// someone else made; 0 or the error that stopped it.
int placeEntry(const std::string& folder, const std::string& temp) {
  for (int n = 0; n < kMaxNames; ++n) {
    const std::string name = folder + "/stillgate" + (n == 0 ? "" : "-" + std::to_string(n)) + ".desktop";
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a hard link never replaces either.
    if (::link(temp.c_str(), name.c_str()) == 0) {
      ::unlink(temp.c_str());
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

}  // namespace

std::string LinuxLoginItems::applicationPath() const { return canonical("/proc/self/exe").value_or(""); }

void LinuxLoginItems::insert(const std::string& path) {
  const std::string folder = autostartFolder();
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made) {
    log_.log("The login items folder " + folder + " could not be made: " + made.message() + ".");
    return;
  }
  std::string text =
      "[Desktop Entry]\nType=Application\nName=Stillgate\nComment=Lock the screen from the tray\n";
  text += "Exec=" + execFor(path) + "\n";
  std::string temp = folder + "/.stillgate.desktop.XXXXXX";
  int error = writeTemporary(temp, text);
  if (error == 0) {
    error = placeEntry(folder, temp);
    if (error != 0) ::unlink(temp.c_str());
  }
  if (error != 0)
    log_.log("The login item could not be written in " + folder + ": " + std::strerror(error) + ".");
}

std::optional<std::vector<LoginItems::Item>> LinuxLoginItems::snapshot() const {
  const std::string folder = autostartFolder();
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename();
    if (!name.starts_with('.') && name.ends_with(".desktop")) files.push_back(it->path());
  }
  // No folder is an empty list: the desktop makes it with the first entry.
  if (error == std::errc::no_such_file_or_directory) return std::vector<Item>{};
  if (error) {
    log_.log("The login items folder " + folder + " could not be read: " + error.message() + ".");
    return std::nullopt;
  }
  std::sort(files.begin(), files.end());
  std::vector<Item> items;
  for (const auto& file : files) {
    const auto text = readEntry(file, log_);
    const auto exec = text ? execValue(*text) : std::nullopt;
    const auto program = exec ? programOf(unescaped(*exec)) : std::nullopt;
    items.push_back({file.filename(), program ? resolved(*program) : std::nullopt});
  }
  return items;
}

void LinuxLoginItems::remove(const Item& item) {
  // A link goes itself: its target may be someone else's file.
  const std::string file = autostartFolder() + "/" + item.id;
  if (::unlink(file.c_str()) != 0 && errno != ENOENT)
    log_.log("The login item " + file + " could not be removed: " + reason() + ".");
}

}  // namespace sg
