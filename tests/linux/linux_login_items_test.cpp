// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/desktop/linux_login_items.h"

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/files_on_disk.h"
#include "support/test_platform.h"

namespace sg::test {
namespace {

namespace fs = std::filesystem;

using Listing = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Root passes every permission check: the test makes and reads its files
// as an ordinary user, their owner, so that modes stop it as they stop him.
class OrdinaryUser {
 public:
  OrdinaryUser() {
    // Only the file system user id changes. The effective id stays 0, which is what lets the
    // destructor switch back, and leaving 0 also drops the capabilities that override file modes.
    if (::geteuid() == 0) ::setfsuid(65534);
  }
  ~OrdinaryUser() { ::setfsuid(::geteuid()); }
};

// Runs LinuxLoginItems against a temporary home. The members are built before the constructor's
// body runs, so XDG_CONFIG_HOME is set after `items` exists but before a test calls it. PATH is
// put back at the end because a test may replace it.
class LinuxLoginItemsTest : public ::testing::Test {
 protected:
  LinuxLoginItemsTest() { ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1); }
  ~LinuxLoginItemsTest() override { ::setenv("PATH", path_.c_str(), 1); }

  // An executable file in the home's bin folder.
  std::string program(const std::string& name) {
    fs::create_directories(home + "/bin");
    std::string path = home + "/bin/" + name;
    writeText(path, "#!/bin/sh\n");
    // A file made through a stream has no execute permission, so the mode is replaced here by
    // 0700.
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }
  void entry(const std::string& name, const std::string& text) {
    fs::create_directories(folder);
    writeText(folder + "/" + name, text);
  }
  // Pairs of id and path in the order the snapshot gives them. value() throws when there is no
  // snapshot, so a test of an unreadable folder has to call snapshot() itself.
  Listing listing() const {
    Listing result;
    const auto snapshot = items.snapshot();
    for (const auto& item : snapshot.value()) result.emplace_back(item.id, item.path);
    return result;
  }

  // Declared first, so that the temporary home is made under the ordinary user's id and is also
  // removed under it, members being destroyed in reverse order.
  OrdinaryUser user;
  TestPaths paths;
  // Resolved paths are compared as text, so the home must hold no link itself, as a temporary
  // folder reached through one would.
  const std::string home = fs::canonical(paths.home());
  const std::string folder = home + "/.config/autostart";
  TestLog log;
  LinuxLoginItems items{log};

 private:
  const std::string path_ = std::getenv("PATH");
};

TEST_F(LinuxLoginItemsTest, EachEntryWrittenStartsItsProgramAndTakesAFreeName) {
  const std::string plain = program("plain");
  const std::string spaces = program("with spaces");
  const std::string quoted = program(R"(it's "quoted" $HOME `x` 100%d back\slash)");
  const std::string controls = program("tab\tand\nnewline");
  for (const auto& path : {plain, spaces, quoted, controls}) items.insert(path);

  // Names are taken in the order of insertion: the plain name first, then -1, -2 and -3. The
  // listing is sorted by name, and '-' sorts before '.', so stillgate.desktop comes last.
  const Listing expected = {{"stillgate-1.desktop", spaces},
                            {"stillgate-2.desktop", quoted},
                            {"stillgate-3.desktop", controls},
                            {"stillgate.desktop", plain}};
  EXPECT_EQ(listing(), expected);
  // Counts the folder itself, to catch a leftover file that the listing would pass over.
  EXPECT_EQ(namesIn(folder).size(), expected.size());
  // Quoted only when needed, escaped for the quotes and then for the string.
  const std::pair<std::string, std::string> lines[] = {
      {"stillgate.desktop", "\nType=Application\n"},
      {"stillgate.desktop", "\nName=Stillgate\n"},
      {"stillgate.desktop", "\nExec=" + plain + "\n"},
      {"stillgate-2.desktop",
       "\nExec=\"" + home + R"(/bin/it's \\"quoted\\" \\$HOME \\`x\\` 100%%d back\\\\slash")" + "\n"},
  };
  // A quote in the name gains a backslash for the quoting, and that backslash is doubled for the
  // string, so two stand before the quote. A single backslash becomes two and then four. A percent
  // sign is doubled because one alone starts a field code. The newlines around each expected line
  // make it match a whole line.
  for (const auto& [name, line] : lines) {
    const std::string text = readText(folder + "/" + name);
    EXPECT_TRUE(text.starts_with("[Desktop Entry]\n")) << name;
    EXPECT_NE(text.find(line), std::string::npos) << text;
  }
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(LinuxLoginItemsTest, AnEntryResolvesToTheProgramItsExecStarts) {
  const std::string tool = program("tool");
  const std::string other = program("other");
  fs::create_symlink(other, home + "/link");
  ::setenv("PATH", ("relative:/nonexistent:" + home + "/bin").c_str(), 1);
  struct Case {
    std::string name;
    std::string text;
    std::optional<std::string> path;
  };
  // The names begin with a to f so that the sorted listing has the order of this table. Arguments
  // after the program are left out of the path, a link resolves to its target, and an Exec in
  // another group or with an unclosed quote gives no path, though the entry is still listed.
  const Case cases[] = {
      {"a-through-path.desktop", "[Desktop Entry]\nExec=tool --flag %U\n", tool},
      {"b-link.desktop", "# mine\n[Desktop Entry]\nType=Application\nExec = " + home + "/link\n", other},
      {"c-not-in-path.desktop", "[Desktop Entry]\nExec=missing\n", std::nullopt},
      {"d-missing.desktop", "[Desktop Entry]\nExec=" + home + "/bin/gone\n", std::nullopt},
      {"e-other-group.desktop",
       "[Desktop Entry]\nType=Application\n[Desktop Action New]\nExec=" + tool + "\n", std::nullopt},
      {"f-open-quote.desktop", "[Desktop Entry]\nExec=\"" + tool + "\n", std::nullopt},
  };
  Listing expected;
  for (const auto& c : cases) {
    entry(c.name, c.text);
    expected.emplace_back(c.name, c.path);
  }
  // The text is a valid entry, so only the missing .desktop ending can keep this file out of the
  // listing.
  entry("notes.txt", cases[0].text);
  EXPECT_EQ(listing(), expected);
}

TEST_F(LinuxLoginItemsTest, AnEntryThatIsNoRegularFileOrCannotBeReadIsToldAndStays) {
  const std::string tool = program("tool");
  entry("locked.desktop", "[Desktop Entry]\nExec=" + tool + "\n");
  fs::permissions(folder + "/locked.desktop", fs::perms::none);
  // Opening a FIFO to read normally blocks until a writer comes, so a listing that simply opened
  // each entry would hang here. The link below checks the same through a symbolic link.
  ASSERT_EQ(::mkfifo((folder + "/fifo.desktop").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((home + "/fifo").c_str(), 0600), 0);
  fs::create_symlink(home + "/fifo", folder + "/link-to-fifo.desktop");
  fs::create_directory(folder + "/folder.desktop");

  const Listing expected = {{"fifo.desktop", std::nullopt},
                            {"folder.desktop", std::nullopt},
                            {"link-to-fifo.desktop", std::nullopt},
                            {"locked.desktop", std::nullopt}};
  EXPECT_EQ(listing(), expected);
  ASSERT_EQ(log.lines.size(), expected.size());
  // The log is expected to have one line per entry, in the listing's order, each with the entry's
  // full path.
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NE(log.lines[i].find(folder + "/" + expected[i].first), std::string::npos) << log.lines[i];
}

TEST_F(LinuxLoginItemsTest, RemovingALinkedEntryLeavesItsTarget) {
  const std::string tool = program("tool");
  const std::string target = home + "/stillgate.desktop";
  writeText(target, "[Desktop Entry]\nExec=" + tool + "\n");
  fs::create_directories(folder);
  fs::create_symlink(target, folder + "/linked.desktop");
  const auto snapshot = items.snapshot().value();
  // The id is the link's own name, while the path comes from the text read through the link.
  ASSERT_EQ(listing(), (Listing{{"linked.desktop", tool}}));
  items.remove(snapshot.front());
  EXPECT_TRUE(namesIn(folder).empty());
  EXPECT_TRUE(fs::exists(target));
}

TEST_F(LinuxLoginItemsTest, AFolderThatCannotBeWrittenOrReadIsToldInOneLine) {
  fs::create_directories(folder);
  // Without write permission the folder can still be listed, so namesIn works below while a new
  // entry cannot be made.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  items.insert(program("tool"));
  EXPECT_TRUE(namesIn(folder).empty());
  fs::permissions(folder, fs::perms::none);
  EXPECT_FALSE(items.snapshot());
  // Access is given back so that the fixture can remove the home. The checks above are EXPECTs, so
  // this line is reached even if one fails.
  fs::permissions(folder, fs::perms::owner_all);
  // One line comes from the refused insert and one from the refused snapshot.
  ASSERT_EQ(log.lines.size(), 2u);
  for (const auto& line : log.lines) EXPECT_NE(line.find(folder), std::string::npos) << line;
}

}  // namespace
}  // namespace sg::test
