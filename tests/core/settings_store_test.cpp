// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "input/password_store.h"
#include "shared/settings.h"
#include "support/files_on_disk.h"
#include "support/test_platform.h"

namespace sg::test {
namespace {

// Runs the settings store and the password store against real files in folders given by
// `TestPaths`, and checks how a loaded dictionary becomes the fields of `Settings`. The store
// tests follow one path: put something at the store's path, load or write through the store, then
// look at the bytes, links, modes and log lines left behind. A failed write leaves changes held in
// the store, so the order of calls within those tests matters. Two tables, of link layouts and of
// things that are no usable file, are shared by several tests. The last tests need no disk: they
// pass a dictionary to `Settings::load` and compare fields.
class SettingsStoreTest : public ::testing::Test {
 protected:
  TestPaths paths;
  TestLog log;
  // Built from the two members above it, so it has to stay declared after them: members are
  // initialised in order of declaration and destroyed in reverse.
  SettingsStore store{paths, log};
};

TEST_F(SettingsStoreTest, WriteKeyKeepsUnknownKeysAndIsOwnerOnly) {
  writeDictionary(store.path(), {{"userNote", "keep me"}, {"showTime", true}});
  ASSERT_TRUE(store.writeKey("showMusic", true));
  ASSERT_TRUE(store.writeKey("showTime", 3));

  const auto content = readDictionary(store.path());
  ASSERT_TRUE(content);
  EXPECT_EQ(content->at("userNote"), PlistValue("keep me"));
  EXPECT_EQ(content->at("showMusic"), PlistValue(true));
  // A new value replaces the old one whatever its type.
  EXPECT_EQ(content->at("showTime"), PlistValue(3));
  EXPECT_EQ(modeOf(store.path()), 0600u);
  // The file is written as XML text, not in the binary form.
  EXPECT_NE(readText(store.path()).find("<?xml"), std::string::npos);
}

// A single key is no whole settings file, so `writeKey` refuses to start one; creating the file is
// left to `writeWhole`.
TEST_F(SettingsStoreTest, WriteKeyWithoutFileChangesNothing) {
  EXPECT_FALSE(store.writeKey("showMusic", true));
  EXPECT_FALSE(store.exists());
}

TEST_F(SettingsStoreTest, UnreadableFilesGiveNone) {
  // 5000 arrays opened and none closed, so the text is both deeply nested and cut short.
  const std::string nested = [] {
    std::string s = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < 5000; ++i) s += "<array>";
    return s + "</plist>";
  }();
  // The third text is a valid list, but its top is an array; settings need a dictionary there. The
  // last is one byte over the size limit.
  for (const std::string& bytes :
       {std::string("not a plist"), std::string("<?xml version=\"1.0\"?><plist><dict><key>a"),
        plist::toXml(PlistValue(PlistArray{"a"})).value(), nested,
        std::string(plist::maxFileSize + 1, ' ')}) {
    writeText(store.path(), bytes);
    // The message is cut to 60 characters because the last text is larger than `maxFileSize`.
    EXPECT_FALSE(store.load()) << bytes.substr(0, 60);
    EXPECT_FALSE(store.writeKey("showTime", true));
    // A refused write must leave the bytes as they were, or there would be nothing of the user's
    // left to set aside.
    EXPECT_EQ(readText(store.path()), bytes);
  }
}

// What the store told of its writes.
struct ToldWrites : SettingsStore::Observer {
  // One reason for each run of failed writes, not one for each failed write.
  std::vector<std::string> notSaved;
  int saved = 0;
  void settingsNotSaved(const std::string& reason) override { notSaved.push_back(reason); }
  void settingsSaved() override { ++saved; }
};

// Follows one store through failure, recovery, an edit from outside and a second failure. The
// steps build on each other: the counts in `told` and `log` run on through the whole test.
TEST_F(SettingsStoreTest, ChangesThatCouldNotBeWrittenGoIntoEveryLaterWrite) {
  ToldWrites told;
  store.setObserver(&told);
  const PlistDictionary before{{"userNote", "keep me"}, {"showTime", true}};
  writeDictionary(store.path(), before);
  {
    // Within this block writes fail with "File too large"; the writes after it succeed again.
    FileSizeLimit full(0);
    EXPECT_FALSE(store.writeKey("showMusic", true));
    EXPECT_FALSE(store.writeKey("showTime", false));
    EXPECT_FALSE(store.writeKey("showMusic", false));
  }
  EXPECT_EQ(readDictionary(store.path()), before);
  // `load` lays the held changes over the file: `userNote` comes from disk, `showTime` is false in
  // place of the file's true, and `showMusic` has the later of its two values.
  EXPECT_EQ(store.load(),
            (PlistDictionary{{"userNote", "keep me"}, {"showTime", false}, {"showMusic", false}}));
  // No partly written file may stay behind in the folder after a failure.
  EXPECT_EQ(namesIn(paths.libraryFolder()), std::vector<std::string>{"properties.plist"});
  // Told once for the run of failures, with the system's reason.
  EXPECT_EQ(told.notSaved, std::vector<std::string>{"File too large"});
  EXPECT_EQ(told.saved, 0);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("could not be written: File too large."), std::string::npos) << log.lines[0];

  // This write carries three changes to disk: its own and the two held from the failed run.
  ASSERT_TRUE(store.writeKey("flat", true));
  EXPECT_EQ(
      readDictionary(store.path()),
      (PlistDictionary{{"userNote", "keep me"}, {"showTime", false}, {"showMusic", false}, {"flat", true}}));
  // Told because a run of failures ended. An ordinary success is not told, which is why the count
  // is still 1 after `dim` is written below.
  EXPECT_EQ(told.saved, 1);
  EXPECT_EQ(log.lines.size(), 2u);

  // Once written, a change is the file's: an edit made to it afterwards
  // stays.
  writeDictionary(store.path(), {{"showTime", true}});
  // Were the held changes not dropped after the write that stored them, `showTime` would turn
  // false again here and `showMusic` would come back.
  ASSERT_TRUE(store.writeKey("dim", true));
  EXPECT_EQ(readDictionary(store.path()), (PlistDictionary{{"showTime", true}, {"dim", true}}));
  EXPECT_EQ(told.saved, 1);

  // A new run of failures is told again.
  {
    FileSizeLimit full(0);
    EXPECT_FALSE(store.writeKey("dim", false));
  }
  EXPECT_EQ(told.notSaved.size(), 2u);
  EXPECT_EQ(store.load(), (PlistDictionary{{"showTime", true}, {"dim", false}}));
}

TEST_F(SettingsStoreTest, AWholeFileThatCouldNotBeWrittenIsWrittenWithTheNextChange) {
  const PlistDictionary firstRun{{"showTime", true}, {"timeoutTime", 5}};
  {
    FileSizeLimit full(0);
    // The whole dictionary is held in the store now, although no file exists.
    EXPECT_FALSE(store.writeWhole(firstRun));
  }
  EXPECT_FALSE(store.exists());
  EXPECT_EQ(store.load(), firstRun);
  // Succeeds without a file, unlike a lone `writeKey` on a fresh store, since the held dictionary
  // supplies the rest of the content.
  ASSERT_TRUE(store.writeKey("showMusic", true));
  EXPECT_EQ(readDictionary(store.path()),
            (PlistDictionary{{"showTime", true}, {"timeoutTime", 5}, {"showMusic", true}}));
  // Written, the file is read again: a file deleted now loses what follows.
  std::filesystem::remove(store.path());
  // Nothing is held any more, so this is again a single key without a file, and it is refused.
  EXPECT_FALSE(store.writeKey("flat", true));
  EXPECT_FALSE(store.exists());
}

TEST_F(SettingsStoreTest, SetAsideKeepsTheFileBesideIt) {
  writeText(store.path(), "garbage");
  ASSERT_TRUE(store.setAsideUnreadable());
  EXPECT_FALSE(store.exists());
  EXPECT_EQ(readText(store.path() + ".unreadable"), "garbage");
  writeText(store.path(), "more garbage");
  // The name `.unreadable` is taken by now, so a number is added; an earlier copy is not
  // overwritten.
  ASSERT_TRUE(store.setAsideUnreadable());
  EXPECT_EQ(readText(store.path() + ".unreadable"), "garbage");
  EXPECT_EQ(readText(store.path() + ".unreadable.1"), "more garbage");
  EXPECT_EQ(log.lines.size(), 2u);
}

// Settings kept by a dotfile manager: properties.plist is a link into a
// folder of theirs.
struct LinkedFile {
  const char* name;
  // Links made from the settings folder, the first one at properties.plist;
  // each names the next, the last one the file in <home>/dotfiles/stillgate.
  std::vector<std::string> links;
};

// The order matters: `IsUnreadableAndKeptAsideWithOneLogLine` takes the entry at index 1. The
// relative texts climb two folders, so they reach `dotfiles` only while the settings folder lies
// two levels below the home folder.
const LinkedFile kLinkedFiles[] = {
    {"absolute link", {"@/dotfiles/stillgate/properties.plist"}},
    {"relative link into another folder", {"../../dotfiles/stillgate/properties.plist"}},
    {"relative then absolute link", {"../../dotfiles/hop.plist", "@/dotfiles/stillgate/properties.plist"}},
};

// Makes the links of `linked` in `home`, answering where they lead; "@"
// stands for the home folder.
std::string makeLinks(const std::string& home, const std::string& first, const LinkedFile& linked) {
  // Only the folder is made here. The links dangle until the caller puts something at the returned
  // path.
  std::filesystem::create_directories(home + "/dotfiles/stillgate");
  std::string at = first;
  // Taken by value, because the "@" is replaced in the copy and the shared table must stay as it
  // is.
  for (std::string text : linked.links) {
    if (text.front() == '@') text.replace(0, 1, home);
    std::filesystem::create_symlink(text, at);
    // A relative link counts from the folder that holds it, not from the working directory. With
    // the third layout the first link says `../../dotfiles/hop.plist`, so the second is made at
    // that path below the settings folder, where following the first one arrives.
    at = text.front() == '/' ? text : (std::filesystem::path(at).parent_path() / text).string();
  }
  return home + "/dotfiles/stillgate/properties.plist";
}

TEST(SettingsThroughLinks, ReadAndWriteKeepTheLinksAndReplaceTheTargetInItsOwnFolder) {
  for (const auto& linked : kLinkedFiles) {
    SCOPED_TRACE(linked.name);
    TestPaths paths;
    TestLog log;
    SettingsStore store{paths, log};
    const std::string target = makeLinks(paths.home(), store.path(), linked);
    const auto before = linkText(store.path());
    writeDictionary(target, {{"userNote", "keep me"}});

    EXPECT_TRUE(store.exists());
    ASSERT_EQ(store.load(), (PlistDictionary{{"userNote", "keep me"}}));
    // Both watches start after the file is in place and before the write, so that the names they
    // report come from `writeKey` alone.
    FolderWatch besideLink(paths.libraryFolder());
    FolderWatch besideTarget(paths.home() + "/dotfiles/stillgate");
    ASSERT_TRUE(store.writeKey("showMusic", true));

    EXPECT_EQ(linkText(store.path()), before);
    EXPECT_EQ(readDictionary(target), (PlistDictionary{{"userNote", "keep me"}, {"showMusic", true}}));
    EXPECT_EQ(modeOf(target), 0600u);
    EXPECT_TRUE(besideLink.names().empty());
    const auto created = besideTarget.names();
    // Two names in this order: a temporary one that starts with `properties.plist.`, then the
    // final one. The temporary file has to lie in the target's folder, since a rename cannot cross
    // file systems.
    ASSERT_EQ(created.size(), 2u);
    // `rfind` with position 0 can match only at the start, so this is a test for a prefix.
    EXPECT_EQ(created[0].rfind("properties.plist.", 0), 0u) << created[0];
    EXPECT_EQ(created[1], "properties.plist");
    EXPECT_EQ(namesIn(paths.home() + "/dotfiles/stillgate"), std::vector<std::string>{"properties.plist"});
    EXPECT_TRUE(log.lines.empty());
  }
}

TEST(SettingsThroughLinks, DanglingLinkIsMissingAndAWriteCreatesItsTarget) {
  for (const bool folderThere : {true, false}) {
    SCOPED_TRACE(folderThere ? "target's folder there" : "target's folder missing");
    TestPaths paths;
    TestLog log;
    SettingsStore store{paths, log};
    const std::string folder = paths.home() + "/dotfiles/stillgate";
    if (folderThere) std::filesystem::create_directories(folder);
    std::filesystem::create_symlink(folder + "/properties.plist", store.path());

    // A link that leads nowhere counts as no file, although the link itself is there.
    EXPECT_FALSE(store.exists());
    EXPECT_FALSE(store.load());
    // The write makes the missing file but not a missing folder, so it succeeds exactly when the
    // folder was made above.
    EXPECT_EQ(store.writeWhole({{"showTime", true}}), folderThere);

    // Success or failure, the link must not be replaced by a regular file.
    EXPECT_EQ(linkText(store.path()), folder + "/properties.plist");
    if (folderThere) {
      EXPECT_EQ(readDictionary(folder + "/properties.plist"), (PlistDictionary{{"showTime", true}}));
      EXPECT_TRUE(log.lines.empty());
    } else {
      EXPECT_FALSE(std::filesystem::exists(folder));
      EXPECT_EQ(log.lines, std::vector<std::string>{"The settings file could not be written: No such file or "
                                                    "directory. The changes stay in effect and are written "
                                                    "with the next change."});
    }
  }
}

// What is put where properties.plist should be, and what it must still be
// once set aside.
struct Unusable {
  const char* name;
  // Returns nothing because GoogleTest's `ASSERT_` macros leave the function with a plain
  // `return`, which compiles only in a void function. Being a plain function pointer, it takes
  // only lambdas without captures.
  void (*make)(const std::string& path);
  bool (*stillThere)(const std::string& path);
  // Part of the log line expected for this kind of file.
  const char* problem;
  // Not a regular file.
  bool special;
};

// The FIFO is the strictest entry: opening one to read normally blocks until a writer comes, so a
// store that opened it before checking its type would hang the test. Its check uses
// `symlink_status`, which looks at the path itself and does not follow a link.
const Unusable kUnusable[] = {
    {"FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
     [](const std::string& path) { return std::filesystem::is_fifo(std::filesystem::symlink_status(path)); },
     "is not a regular file", true},
    {"folder",
     [](const std::string& path) {
       std::filesystem::create_directory(path);
       // The file inside lets the check tell this folder, with its content, from an empty one put
       // in its place.
       writeText(path + "/inside", "mine");
     },
     [](const std::string& path) { return readText(path + "/inside") == "mine"; }, "is not a regular file",
     true},
    {"garbage", [](const std::string& path) { writeText(path, "garbage"); },
     [](const std::string& path) { return readText(path) == "garbage"; }, "could not be read", false},
};

TEST(UnusableSettingsFile, IsUnreadableAndKeptAsideWithOneLogLine) {
  for (const bool throughLink : {false, true}) {
    for (const auto& unusable : kUnusable) {
      SCOPED_TRACE(std::string(unusable.name) + (throughLink ? " behind a link" : ""));
      TestPaths paths;
      TestLog log;
      SettingsStore store{paths, log};
      std::string at = store.path();
      if (throughLink) at = makeLinks(paths.home(), store.path(), kLinkedFiles[1]);
      // Empty when no link was made. The comparison after setting aside then also proves that the
      // kept file is not a link.
      const auto link = linkText(store.path());
      unusable.make(at);

      // Present but unreadable differs from missing: `exists` says yes while `load` gives nothing.
      EXPECT_TRUE(store.exists());
      EXPECT_FALSE(store.load());
      EXPECT_FALSE(store.writeKey("showTime", true));
      ASSERT_TRUE(store.setAsideUnreadable());

      // What lies in our folder is set aside, a link as it is; what a link
      // leads to stays where it is, untouched.
      const std::string aside = store.path() + ".unreadable";
      EXPECT_EQ(linkText(aside), link);
      EXPECT_TRUE(unusable.stillThere(throughLink ? at : aside));
      EXPECT_FALSE(store.exists());
      // One line for the whole sequence, so the failed `load` and `writeKey` before it add none of
      // their own.
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_NE(log.lines[0].find(unusable.problem), std::string::npos) << log.lines[0];
      // Only the folder is resolved. Resolving the full path would follow a kept link to its
      // target and give another name than the one logged.
      const std::string kept =
          std::filesystem::canonical(paths.libraryFolder()).string() + "/properties.plist.unreadable";
      // The space after the path makes the whole name match: a file kept as `.unreadable.1` would
      // fail here.
      EXPECT_NE(log.lines[0].find(" kept as " + kept + " "), std::string::npos) << log.lines[0];
      // A fresh file takes its place, in our folder.
      ASSERT_TRUE(store.writeWhole({{"showTime", true}}));
      EXPECT_FALSE(linkText(store.path()));
      EXPECT_EQ(readDictionary(store.path()), (PlistDictionary{{"showTime", true}}));
      // Checked again after the new file is written, as a write that still went through the old
      // link would have replaced the target.
      EXPECT_TRUE(unusable.stillThere(throughLink ? at : aside));
    }
  }
}

// Files that libplist would stop the program on, or read as other values
// than they hold: each is set aside as any unreadable file, and a password
// file of them asks for a new password.
TEST(HostileSettingsFile, IsUnreadableAndKeptAsideAsAnyOther) {
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(STILLGATE_FIXTURES) + "/hostile")) {
    if (entry.path().extension() != ".plist") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string bytes = readText(entry.path().string());
    TestPaths paths;
    TestLog log;
    SettingsStore settings{paths, log};
    writeText(settings.path(), bytes);
    EXPECT_FALSE(settings.load());
    EXPECT_FALSE(settings.writeKey("showTime", true));
    ASSERT_TRUE(settings.setAsideUnreadable());
    EXPECT_EQ(readText(settings.path() + ".unreadable"), bytes);

    PasswordStore passwords{paths, log};
    writeText(passwords.path(), bytes);
    EXPECT_FALSE(passwords.load());
    // The password store sets the unreadable file aside within `save`; the settings store needs
    // the separate call to `setAsideUnreadable` above.
    ASSERT_TRUE(passwords.save({"k"}));
    EXPECT_EQ(readText(passwords.path() + ".unreadable"), bytes);
    // Both stores share one log, so this pins the number of lines and their order as well as their
    // text.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "The settings file could not be read; it was kept as " +
                                 std::filesystem::canonical(settings.path() + ".unreadable").string() +
                                 " and the first-run settings are used.",
                             "The unlock sequence file could not be read; a new password is needed."}));
  }
}

// What the program itself would store and could not read again: nothing
// is written, and the log says why.
TEST(UnwritableText, IsNeverWritten) {
  TestPaths paths;
  TestLog log;
  SettingsStore settings{paths, log};
  writeDictionary(settings.path(), {{"showTime", true}});
  const std::string before = readText(settings.path());
  // The control character U+0001 is not allowed in XML 1.0. The next call fails on its key
  // instead: a lone byte E9 at the end is not valid UTF-8.
  EXPECT_FALSE(settings.writeKey("lockImageURL", "/home/me/\x01.png"));
  EXPECT_FALSE(settings.writeWhole({{"caf\xe9", true}}));
  EXPECT_EQ(readText(settings.path()), before);
  // Two equal lines, one for each refused call; the parentheses pick the constructor that takes a
  // count and a value.
  EXPECT_EQ(log.lines, std::vector<std::string>(
                           2, "A setting holds text that a settings file cannot hold; it is not stored."));
  // Nor does it stay to fail the next change.
  EXPECT_TRUE(settings.writeKey("showTime", false));
  EXPECT_EQ(readDictionary(settings.path()), (PlistDictionary{{"showTime", false}}));

  PasswordStore passwords{paths, log};
  EXPECT_FALSE(passwords.save({"a", "\x1b"}));
  EXPECT_FALSE(passwords.exists());
}

TEST(UnusableSettingsFile, WhatIsNoRegularFileIsNeverWrittenOver) {
  for (const auto& unusable : kUnusable) {
    // The garbage entry is a regular file, so the rule tested here does not cover it.
    if (!unusable.special) continue;
    SCOPED_TRACE(unusable.name);
    TestPaths paths;
    TestLog log;
    SettingsStore store{paths, log};
    unusable.make(store.path());
    EXPECT_FALSE(store.writeWhole({{"showTime", true}}));
    EXPECT_TRUE(unusable.stillThere(store.path()));
  }
}

TEST(PasswordFile, FollowsLinksAndNeverOpensWhatIsNoRegularFile) {
  for (const bool throughLink : {false, true}) {
    for (const auto& unusable : kUnusable) {
      SCOPED_TRACE(std::string(unusable.name) + (throughLink ? " behind a link" : ""));
      TestPaths paths;
      TestLog log;
      PasswordStore store{paths, log};
      std::string at = store.path();
      if (throughLink) {
        std::filesystem::create_directories(paths.home() + "/dotfiles");
        at = paths.home() + "/dotfiles/settings.plist";
        // The link is made first and leads nowhere until `make` puts the object at its end.
        std::filesystem::create_symlink(at, store.path());
      }
      unusable.make(at);
      EXPECT_FALSE(store.load());
      // Here `load` itself logs the problem, before anything is set aside.
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_NE(log.lines[0].find(unusable.problem), std::string::npos) << log.lines[0];
      ASSERT_TRUE(store.save({"k"}));
      // Only what lies in our folder is set aside: a link, not its target.
      EXPECT_TRUE(unusable.stillThere(throughLink ? at : store.path() + ".unreadable"));
      // For a link the kept entry must hold the same link text; without one it must be no link at
      // all.
      EXPECT_EQ(linkText(store.path() + ".unreadable"), throughLink ? std::optional(at) : std::nullopt);
      EXPECT_FALSE(linkText(store.path()));
      EXPECT_EQ(store.load(), std::vector<std::string>{"k"});
    }
  }

  // From here on the file behind the link is a good one, so the link is followed for reading and
  // for writing and stays in place.
  TestPaths paths;
  TestLog log;
  PasswordStore store{paths, log};
  std::filesystem::create_directories(paths.home() + "/dotfiles");
  std::filesystem::create_symlink("../../dotfiles/settings.plist", store.path());
  // A password file has an array of strings at its top, where a settings file has a dictionary.
  writeText(paths.home() + "/dotfiles/settings.plist",
            plist::toXml(PlistValue(PlistArray{"o", "k"})).value());
  EXPECT_EQ(store.load(), (std::vector<std::string>{"o", "k"}));
  ASSERT_TRUE(store.save({"n", "é"}));
  EXPECT_EQ(linkText(store.path()), "../../dotfiles/settings.plist");
  EXPECT_EQ(store.load(), (std::vector<std::string>{"n", "é"}));
  EXPECT_EQ(modeOf(paths.home() + "/dotfiles/settings.plist"), 0600u);
  EXPECT_TRUE(log.lines.empty());
}

// Values of another type are converted where they can be: 1 and "YES" read as true, "0" as false,
// "5" as 5, and 1.9 loses its fraction and reads as 1.
TEST(SettingsMirrors, AbsentAndMistypedValuesConvert) {
  Settings s;
  s.load({{"showMusic", 1},
          {"showTime", "YES"},
          {"showBattery", "0"},
          {"timeoutTime", "5"},
          {"lockBrightness", 0.5},
          {"textColor", 1.9},
          {"startAnimation", -5},
          {"showCapslock", false},
          {"shortcutModifier2", 256},
          {"shortcutString", 7}});
  EXPECT_TRUE(s.showMusic);
  EXPECT_TRUE(s.showTime);
  EXPECT_FALSE(s.showBattery);
  EXPECT_FLOAT_EQ(s.timeoutTime, 5);
  // Only the key spelled with one final "s" counts.
  EXPECT_FLOAT_EQ(s.lockBrightness, 0);
  EXPECT_EQ(s.textColor, 1);
  EXPECT_EQ(s.startAnimation, -5);
  // Still true although the dictionary says false: `load` does not take this key.
  EXPECT_TRUE(s.showCapslock);
  EXPECT_FALSE(s.shortcutModifier1);
  // The modifiers keep the stored value as it is, with its type, and are empty when the key is
  // absent.
  EXPECT_EQ(s.shortcutModifier2, PlistValue(256));
  // The number 7 is not turned into text; a value that is no string leaves this one empty.
  EXPECT_FALSE(s.shortcutString);
}

TEST(SettingsMirrors, ATimeoutThatCannotBeReadOrIsOutOfRangeReadsAsTheDefault) {
  struct Case {
    const char* name;
    // Without a value the key is left out of the dictionary altogether.
    std::optional<PlistValue> stored;
    float minutes;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // A fraction is dropped, so 2.5 gives 2, yet 0.5 gives 1 and not 0, while a stored 0 stays 0.
  // The upper bound lies between 2147483647, which is accepted, and 2^31, which falls back to 5.
  for (const Case& c : {
           Case{"7", 7, 7},
           Case{"0", 0, 0},
           Case{"string 7", "7", 7},
           Case{"2.5", 2.5, 2},
           Case{"0.5", 0.5, 1},
           Case{"true", true, 1},
           Case{"the most", 2147483647, 2147483647.0f},
           Case{"absent", std::nullopt, 5},
           Case{"NaN", nan, 5},
           Case{"infinity", inf, 5},
           Case{"-1", -1, 5},
           Case{"2^63-1", std::numeric_limits<std::int64_t>::max(), 5},
           Case{"2^31", std::int64_t{1} << 31, 5},
           Case{"2^32", std::int64_t{1} << 32, 5},
           Case{"a word", "soon", 5},
           Case{"a date", PlistDate{5}, 5},
       }) {
    PlistDictionary file{{"timeout", true}};
    if (c.stored) file["timeoutTime"] = *c.stored;
    Settings s;
    s.load(file);
    // Exact comparison works because both sides are floats holding whole numbers; even 2147483647
    // is rounded to the same float on both sides.
    EXPECT_EQ(s.timeoutTime, c.minutes) << c.name;
  }
}

TEST(SettingsMirrors, NumbersBeyondTheirMirrorReadAsAbsent) {
  Settings s;
  // 2^32 | 5 would become 5 if it were simply cut to 32 bits, and the largest 64-bit value would
  // become -1. Expecting 0 for both proves that the range is checked before converting.
  s.load({{"lockBrightnes", std::numeric_limits<double>::quiet_NaN()},
          {"wiggleStrength", std::int64_t{1} << 32 | 5},
          {"startAnimation", std::numeric_limits<std::int64_t>::max()},
          {"shortcutKey", -(std::int64_t{1} << 40)},
          {"closeAnimation", 1e300}});
  EXPECT_EQ(s.lockBrightness, 0);
  EXPECT_EQ(s.wiggleStrength, 0);
  EXPECT_EQ(s.startAnimation, 0);
  EXPECT_EQ(s.shortcutKey, 0);
  EXPECT_EQ(s.closeAnimation, 0);
  // 1e300 is an ordinary finite double but far beyond the range of a float, so a check for NaN and
  // infinity alone would not catch it.
  s.load({{"lockBrightnes", 1e300}});
  EXPECT_EQ(s.lockBrightness, 0);
}

TEST(SettingsMirrors, EachKeyIsReadIntoItsOwnMirror) {
  // Pairs each key with a pointer to its field, so that the loop below can reach the field through
  // `s.*mirror`. The names need not agree: `lockOnWake` is stored in `lockOnWakeVariable`.
  const std::pair<std::string_view, bool Settings::*> switches[] = {
      {"dim", &Settings::dim},
      {"showMusic", &Settings::showMusic},
      {"showTime", &Settings::showTime},
      {"showBattery", &Settings::showBattery},
      {"timeout", &Settings::timeout},
      {"lockOnWake", &Settings::lockOnWakeVariable},
      {"showDoNotDisturb", &Settings::showDoNotDisturb},
      {"showShutDown", &Settings::showShutDown},
      {"openAtLogin", &Settings::openAtLogin},
      {"useShortcut", &Settings::useShortcut},
      {"useTimer", &Settings::useTimer},
      {"orderMatters", &Settings::orderMatters},
      {"useAccountPassword", &Settings::useAccountPassword},
      {"wiggleLock", &Settings::wiggleLock},
      {"flat", &Settings::flat},
  };
  for (const auto& [key, stored] : switches) {
    // A fresh object for each key, with that key alone set: 15 keys against 15 fields. A key read
    // into the wrong field, or into two, shows up as a true where false is due.
    Settings s;
    s.load({{std::string(key), true}});
    for (const auto& [other, mirror] : switches) EXPECT_EQ(s.*mirror, other == key) << key << " in " << other;
  }

  Settings s;
  // Each key has a different value, so two fields swapped by mistake cannot both pass.
  s.load({{"lockBrightnes", 0.25},
          {"textColor", 2},
          {"lockImageType", 3},
          {"shortcutKey", 4},
          {"startAnimation", 5},
          {"closeAnimation", 6},
          {"wiggleStrength", 7},
          {"shortcutModifier1", 8},
          {"shortcutModifier2", 9},
          {"shortcutModifier3", 10},
          {"shortcutString", "l"}});
  EXPECT_FLOAT_EQ(s.lockBrightness, 0.25f);
  EXPECT_EQ(s.textColor, 2);
  EXPECT_EQ(s.lockImageType, 3);
  EXPECT_EQ(s.shortcutKey, 4);
  EXPECT_EQ(s.startAnimation, 5);
  EXPECT_EQ(s.closeAnimation, 6);
  EXPECT_EQ(s.wiggleStrength, 7);
  EXPECT_EQ(s.shortcutModifier1, PlistValue(8));
  EXPECT_EQ(s.shortcutModifier2, PlistValue(9));
  EXPECT_EQ(s.shortcutModifier3, PlistValue(10));
  EXPECT_EQ(s.shortcutString, "l");
}

}  // namespace
}  // namespace sg::test
