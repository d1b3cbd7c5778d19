// SPDX-License-Identifier: GPL-3.0-or-later
// Open at login's desktop entries: any text as an entry of the autostart
// folder, whose Exec is unescaped and unquoted, with its field codes, into
// the program it starts; and any file name of a program, written as an
// entry by insert and read back. An entry read must name a program by its
// absolute path or not at all, and one that we wrote must name the program
// it was written for.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_check.h"
#include "platform/linux/desktop/linux_login_items.h"
#include "support/files_on_disk.h"
#include "support/test_platform.h"

namespace {

using namespace sg;
namespace fs = std::filesystem;

using fuzz::fail;

void makeProgram(const std::string& path) {
  test::writeText(path, "#!/bin/sh\n");
  fs::permissions(path, fs::perms::owner_all);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::homesInMemory();
  const bool written = data[0] % 2;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  test::TestPaths paths;
  const std::string home = fs::canonical(paths.home());
  ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  // Bare names are looked up here; one program of a plain name is there.
  fs::create_directories(home + "/bin");
  makeProgram(home + "/bin/stillgate");
  ::setenv("PATH", (home + "/bin").c_str(), 1);
  test::TestLog log;
  LinuxLoginItems items(log);

  std::string program;
  if (written) {
    // Any name a file can have.
    std::string name = text.substr(0, 200);
    std::erase(name, '/');
    std::erase(name, '\0');
    if (name.empty() || name == "." || name == "..") return 0;
    program = home + "/bin/" + name;
    makeProgram(program);
    items.insert(program);
  } else {
    fs::create_directories(home + "/.config/autostart");
    test::writeText(home + "/.config/autostart/entry.desktop", text);
  }
  const auto snapshot = items.snapshot();
  if (!snapshot || snapshot->size() != 1) fail("the entry was not listed");
  const auto& found = snapshot->front().path;
  if (found && !found->starts_with('/')) fail("an entry names a program by a relative path");
  if (written && found != program) fail("an entry we wrote does not name its program");
  return 0;
}
