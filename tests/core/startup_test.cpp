// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "support/delegate_fixture.h"

namespace sg::test {
namespace {

// Checks what the program loads, saves and shows when it starts, on the test platform that
// DelegateTest supplies. A test first prepares the disk and the platform, with storeSequence,
// makeSystemFile or a written options file, then calls start or startWith, and reads the outcome
// from the saved properties, the delegate's settings and views, and the log. The preparation has
// to come first, because the options are read during the start. Tests that loop over cases reuse
// one platform, so a case's files and log lines stay for the next one unless the loop removes
// them.
std::set<std::string> keysOf(const PlistDictionary& d) {
  std::set<std::string> keys;
  for (const auto& [k, v] : d) keys.insert(k);
  return keys;
}

// Every file the program starts afresh holds the shortcut too.
const std::set<std::string> kFirstRunKeys{
    "showMusic",         "showTime",    "showBattery",   "showDoNotDisturb",  "useShortcut",
    "showShutDown",      "timeout",     "timeoutTime",   "shortcutModifier1", "shortcutModifier2",
    "shortcutModifier3", "shortcutKey", "shortcutString"};

using StartupTest = DelegateTest;

// No sequence is stored beforehand, so the window for setting a password is expected to be key and
// the sequence empty. The next test stores one first and expects that window to stay hidden.
TEST_F(StartupTest, FirstRunWritesTheFirstRunKeysAndTheShortcut) {
  start();
  const auto file = properties();
  // The whole set is compared, so an extra key fails the test just as a missing one does.
  EXPECT_EQ(keysOf(file), kFirstRunKeys);
  EXPECT_EQ(file.at("timeoutTime"), PlistValue(5));
  EXPECT_EQ(file.at("showBattery"), PlistValue(true));
  // The file keeps the modifiers in separate keys, while the hot key is registered with one
  // number: 0 + 256 + 2048 gives the 2304 expected in the tests below.
  EXPECT_EQ(file.at("shortcutModifier2"), PlistValue(256));
  EXPECT_EQ(file.at("shortcutModifier3"), PlistValue(2048));
  EXPECT_EQ(file.at("shortcutKey"), PlistValue(37));
  EXPECT_EQ(file.at("shortcutString"), PlistValue("L"));
  // 0600 lets the owner read and write the file and gives group and others no access.
  EXPECT_EQ(modeOf(propertiesPath()), 0600u);
  EXPECT_TRUE(delegate->outlets().setPassword->isKeyWindow());
  EXPECT_EQ(delegate->sequence().size(), 0u);
  // Absent keys: fade in, no unlock transition.
  EXPECT_EQ(delegate->settings().startAnimation, 0);
  EXPECT_EQ(delegate->settings().closeAnimation, 0);
  EXPECT_FALSE(delegate->isLockActive());
}

// A stored sequence does not make up for a missing options file: the first-run keys are still
// written, and the shortcut is already registered when the start is over.
TEST_F(StartupTest, MissingOptionsWithAStoredSequenceGetTheFirstRunKeysAndShortcut) {
  storeSequence();
  start();
  EXPECT_EQ(keysOf(properties()), kFirstRunKeys);
  EXPECT_TRUE(delegate->settings().useShortcut);
  EXPECT_EQ(properties().at("shortcutModifier2"), PlistValue(256));
  EXPECT_EQ(*platform.hotKeysService.current, (TestHotKeys::Registration{37, "L", 2304}));
  EXPECT_EQ(delegate->sequence().passwordKeys(), (std::vector<std::string>{"a", "b", "c"}));
  // There is one match entry for each stored key, and all of them are zero before anything is
  // typed.
  EXPECT_EQ(delegate->sequence().passwordMatches(), (std::vector<int>{0, 0, 0}));
  EXPECT_FALSE(delegate->outlets().setPassword->isVisible());
}

TEST_F(StartupTest, AFirstRunOnAFullDiskHasTheFirstRunOptionsAndWritesThemWithTheNextChange) {
  storeSequence();
  {
    // The limit of zero bytes makes the write during the start fail. It lasts only to the end of
    // this block, so the change made further down can be saved again.
    FileSizeLimit full(0);
    start();
  }
  EXPECT_FALSE(std::filesystem::exists(propertiesPath()));
  // With no file on disk, these values can only come from memory: the options must apply even
  // though saving them failed.
  EXPECT_TRUE(delegate->settings().showTime);
  EXPECT_TRUE(delegate->settings().timeout);
  EXPECT_EQ(delegate->settings().timeoutTime, 5.0f);
  EXPECT_EQ(*platform.hotKeysService.current, (TestHotKeys::Registration{37, "L", 2304}));
  delegate->outlets().preferencesItem->perform();
  EXPECT_EQ(platform.dialogsService.sheets.size(), 1u);
  // One click changes only the flat option, but the save it causes must write the complete
  // first-run set as well, or the options that failed to reach the disk would be lost at the next
  // start.
  delegate->outlets().preferences.flatCheck->performClick();
  std::set<std::string> keys = kFirstRunKeys;
  keys.insert("flat");
  EXPECT_EQ(keysOf(properties()), keys);
  EXPECT_EQ(properties().at("showBattery"), PlistValue(true));
}

// What an administrator may have put in a system folder.
enum class SystemFile { missing, options, garbage, array, huge, fifo, folder };

// Puts one kind of file, or none, at properties.plist in the given folder. The options are used
// only for SystemFile::options. A missing file returns before the folder is created, so the folder
// itself is absent too, and the same case in the switch is there only to name every enumerator.
void makeSystemFile(const std::string& folder, SystemFile kind, const PlistDictionary& options) {
  if (kind == SystemFile::missing) return;
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/properties.plist";
  switch (kind) {
    case SystemFile::options:
      return writeDictionary(path, options);
    case SystemFile::garbage:
      return writeText(path, "<?xml version=\"1.0\"?><plist><dict><key>showTime</key>");
    case SystemFile::array:
      // This is a well-formed property list, but its root is an array, so parsing succeeds and the
      // check for a dictionary has to turn it down.
      return writeText(path, plist::toXml(PlistValue(PlistArray{"showTime"})).value());
    case SystemFile::huge:
      // One byte over the limit is the smallest size that must be refused.
      return writeText(path, std::string(plist::maxFileSize + 1, ' '));
    case SystemFile::fifo:
      // Opening a FIFO for reading normally blocks until a writer appears, so a loader that simply
      // opened the path would hang here. ASSERT_EQ leaves only this helper on failure, not the
      // test that called it.
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      return;
    case SystemFile::folder:
      std::filesystem::create_directory(path);
      return;
    case SystemFile::missing:
      return;
  }
}

// The values that belong to kFirstRunKeys, for tests that compare the whole file. A key added to
// one has to be added to the other.
const PlistDictionary kBuiltInFirstRun{
    {"showMusic", true},        {"showTime", true},          {"showBattery", true},
    {"showDoNotDisturb", true}, {"showShutDown", true},      {"timeout", true},
    {"timeoutTime", 5},         {"useShortcut", true},       {"shortcutModifier1", 0},
    {"shortcutModifier2", 256}, {"shortcutModifier3", 2048}, {"shortcutKey", 37},
    {"shortcutString", "L"}};

// Each case fills the two system folders, starts without a user's file and compares the file that
// was written. The first folder wins if its file loads, and the two are never merged: in "first of
// two", showMusic stays true although the second file turns it off. A file that cannot be loaded
// costs one log line and passes the turn to the next folder.
TEST_F(StartupTest, TheFirstLoadableSystemFileGoesOverTheBuiltInFirstRunOptions) {
  // The program has no option called adminNote; it shows that unknown keys are carried into the
  // user's file as well.
  const PlistDictionary first{{"showTime", false}, {"timeoutTime", 10}, {"adminNote", "from /etc"}};
  const PlistDictionary second{{"showMusic", false}};
  struct Case {
    const char* name;
    SystemFile first, second;
    // The keys that differ from the built-in options; an empty dictionary means that the built-in
    // ones stand unchanged.
    PlistDictionary expectedOverBuiltIn;
    int ignored;  // system files logged and passed over
  };
  const Case cases[] = {
      {"none", SystemFile::missing, SystemFile::missing, {}, 0},
      {"first", SystemFile::options, SystemFile::missing, first, 0},
      {"first of two", SystemFile::options, SystemFile::options, first, 0},
      {"second", SystemFile::missing, SystemFile::options, second, 0},
      {"garbage", SystemFile::garbage, SystemFile::missing, {}, 1},
      {"no dictionary", SystemFile::array, SystemFile::missing, {}, 1},
      {"too large", SystemFile::huge, SystemFile::missing, {}, 1},
      {"FIFO", SystemFile::fifo, SystemFile::missing, {}, 1},
      {"folder", SystemFile::folder, SystemFile::missing, {}, 1},
      {"garbage, then a good one", SystemFile::garbage, SystemFile::options, second, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& folders = platform.pathsService.systemFolders;
    // Both folders are emptied because the previous case may have left a file, a FIFO or a folder
    // at the same path.
    for (const auto& folder : folders) std::filesystem::remove_all(folder);
    makeSystemFile(folders[0], c.first, first);
    makeSystemFile(folders[1], c.second, second);
    // The previous start wrote this file, and with it in place the next start would no longer be a
    // first run.
    std::filesystem::remove(propertiesPath());
    storeSequence();
    start();

    // For the case "first" this gives showTime false, timeoutTime 10 and the added adminNote, with
    // the other eleven built-in values as they were.
    PlistDictionary expected = kBuiltInFirstRun;
    for (const auto& [key, value] : c.expectedOverBuiltIn) expected[key] = value;
    EXPECT_EQ(properties(), expected);
    EXPECT_EQ(delegate->settings().showTime, expected.at("showTime").boolValue());
    const std::string line =
        "The system's settings file " + folders[0] + "/properties.plist could not be read; it is ignored.";
    // The line names the first folder because the cases put unloadable files only there. The total
    // below has to match as well, so nothing else may be logged.
    EXPECT_EQ(platform.logService.count(line), c.ignored);
    EXPECT_EQ(int(platform.logService.lines.size()), c.ignored);
    platform.logService.lines.clear();
  }
}

TEST_F(StartupTest, TheUsersFileWinsOverTheSystemFile) {
  const auto& folders = platform.pathsService.systemFolders;
  makeSystemFile(folders[0], SystemFile::options, {{"showTime", false}});
  // Trying to load this file would leave a log line, so the empty log at the end shows that the
  // system files are not read when the user has a file.
  makeSystemFile(folders[1], SystemFile::garbage, {});
  startWith({{"showTime", true}, {"userNote", "mine"}});
  EXPECT_TRUE(delegate->settings().showTime);
  EXPECT_EQ(properties().at("showTime"), PlistValue(true));
  EXPECT_EQ(properties().at("userNote"), PlistValue("mine"));
  EXPECT_FALSE(properties().count("adminNote"));
  EXPECT_TRUE(platform.logService.lines.empty());
}

// No sequence is stored, unlike in the test of the system files above. In that state the built-in
// shortcut replaces the one from the system file, while showTime, which has nothing to do with the
// shortcut, keeps the system's value.
TEST_F(StartupTest, AFirstRunStillWritesItsOwnShortcutOverTheSystemFile) {
  makeSystemFile(platform.pathsService.systemFolders[0], SystemFile::options,
                 {{"useShortcut", false}, {"shortcutKey", 0}, {"shortcutString", "A"}, {"showTime", false}});
  start();
  PlistDictionary expected = kBuiltInFirstRun;
  expected["showTime"] = false;
  EXPECT_EQ(properties(), expected);
  EXPECT_TRUE(delegate->outlets().setPassword->isKeyWindow());
}

TEST_F(StartupTest, NoBatteryForcesTheBatteryItemOffEveryStart) {
  // Having no battery can look two ways: no power source at all, or a source that has no
  // description. Both must count as none.
  for (const auto& list : {std::vector<std::optional<PowerSourceDescription>>{},
                           std::vector<std::optional<PowerSourceDescription>>{std::nullopt}}) {
    platform.power.list = list;
    startWith({{"showBattery", true}, {"userNote", "keep me"}});
    EXPECT_FALSE(delegate->settings().showBattery);
    // The stored true is replaced in the file too, not just in the running settings, and the
    // user's other keys survive that write.
    EXPECT_EQ(properties().at("showBattery"), PlistValue(false));
    EXPECT_EQ(properties().at("userNote"), PlistValue("keep me"));
  }
}

// Whatever the damage, the file is moved aside byte for byte, a fresh one with the first-run keys
// takes its place, and exactly one line is logged.
TEST_F(StartupTest, UnreadableOptionsAreKeptAsideAndStartAfresh) {
  const std::string hostile = std::string(STILLGATE_FIXTURES) + "/hostile/";
  // Cut short, and with a NUL in a string or a key, which libplist asserts against.
  for (const std::string& bytes :
       {std::string("<?xml version=\"1.0\"?><plist><dict><key>showTime</key>"),
        readText(hostile + "nul-in-string.xml.plist"), readText(hostile + "nul-in-key.xml.plist"),
        readText(hostile + "nul-in-string.binary.plist"), readText(hostile + "nul-in-key.binary.plist")}) {
    // The inputs hold NULs and binary data, which PrintToString escapes so that the trace stays
    // readable.
    SCOPED_TRACE(testing::PrintToString(bytes));
    // A copy left by the previous case could hide that this start kept none.
    std::filesystem::remove(propertiesPath() + ".unreadable");
    storeSequence();
    writeText(propertiesPath(), bytes);
    platform.logService.lines.clear();
    start();
    EXPECT_EQ(readText(propertiesPath() + ".unreadable"), bytes);
    EXPECT_EQ(keysOf(properties()), kFirstRunKeys);
    EXPECT_TRUE(delegate->settings().showTime);
    EXPECT_EQ(platform.logService.lines.size(), 1u);
  }
}

TEST_F(StartupTest, CapsLockNoticeIsOnWhateverWasStored) {
  startWith({{"showCapslock", false}});
  EXPECT_TRUE(delegate->settings().showCapslock);
}

// A time still to come today fires today, and one that has passed or is just now waits for
// tomorrow. At 12:00, 11:59 is a minute gone, so 86400 - 60 = 86340 seconds remain; 12:00 itself
// waits the full 86400, and 12:30 only 1800.
TEST_F(StartupTest, ScheduledLockFiresAtTheStoredTimeOfDay) {
  struct Case {
    int hour, minute;
    double delay;
  };
  // The clock stands at 12:00.
  for (const Case c : {Case{11, 59, 86340}, Case{12, 0, 86400}, Case{12, 30, 1800}, Case{0, 0, 43200}}) {
    startWith({{"useTimer", true}, {"hour", c.hour}, {"minute", c.minute}});
    const auto timer = delegate->scheduledLock().onTimeLockout();
    ASSERT_TRUE(timer);
    EXPECT_DOUBLE_EQ(timer->interval(), c.delay) << c.hour << ":" << c.minute;
    // Stopping one second short and then taking the last second shows that the lock comes neither
    // early nor late.
    platform.loop.advance(c.delay - 1);
    EXPECT_FALSE(delegate->isLockActive());
    platform.loop.advance(1);
    EXPECT_TRUE(delegate->isLockActive());
  }
}

// Types 0 to 4 pick a built-in image and type 5 loads the user's picture, which has no name and
// keeps its own size of 40 by 60. A picture that is broken or missing, or an unknown type such as
// 7, falls back to LOCK-2.
TEST_F(StartupTest, LockImageByType) {
  platform.workspaceService.files["file:///pictures/lock.png"] = "40x60";
  platform.workspaceService.files["file:///pictures/broken.png"] = "not a picture";
  struct Case {
    int type;
    const char* url;
    std::string name;
    Size size;
  };
  for (const Case& c :
       {Case{0, "", "LOCK-2", {25, 25}}, Case{1, "", "LOCK-BLUE", {25, 25}},
        Case{2, "", "LOCK-BLACK", {25, 25}}, Case{3, "", "lockminimalwhite", {25, 25}},
        Case{4, "", "lockminimal", {25, 25}}, Case{5, "file:///pictures/lock.png", "", {40, 60}},
        Case{5, "file:///pictures/broken.png", "LOCK-2", {25, 25}},
        Case{5, "file:///pictures/missing.png", "LOCK-2", {25, 25}}, Case{7, "", "LOCK-2", {25, 25}}}) {
    startWith({{"lockImageType", c.type}, {"lockImageURL", c.url}});
    const auto& image = delegate->elements().lockImage->image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->name(), c.name) << c.type << " " << c.url;
    EXPECT_EQ(image->size(), c.size);
  }
}

TEST_F(StartupTest, ElementsStartStyled) {
  // Black items on a light picture, where they read.
  platform.workspaceService.files["file:///pictures/light.png"] = "1440x900 0.9 0.9 0.9";
  startWith({{"textColor", 1}, {"desktopImageType", 2}, {"desktopImageURL", "file:///pictures/light.png"}});
  const auto& e = delegate->elements();
  const auto& content = lockWindow().contentView()->subviews();
  // The base of the lock window, with the lock image above it.
  std::vector<View*> order;
  order.reserve(content.size());
  for (const auto& v : content) order.push_back(v.get());
  const auto pos = [&](const ViewPtr& v) {
    // An index in the order of the subviews, where a later one lies above an earlier one. A view
    // that is not among them gets the size of the list.
    return std::find(order.begin(), order.end(), v.get()) - order.begin();
  };
  EXPECT_LT(pos(e.background), pos(e.time));
  EXPECT_LT(pos(e.time), pos(e.enterPassword));
  // Being last means that nothing covers the lock image.
  EXPECT_EQ(pos(e.lockImage), long(order.size()) - 1);

  EXPECT_EQ(e.capslockText->stringValue(), "Caps Lock Is On.");
  EXPECT_EQ(e.capslockText->frame(), Rect{});
  EXPECT_EQ(e.musicText->font(), (Font{"Lucida Grande", 15}));
  EXPECT_EQ(e.realPercentText->font(), (Font{"Lucida Grande", 8}));
  EXPECT_EQ(e.playPauseImage->frame(), makeRect(0, 0, 25, 25));
  EXPECT_EQ(e.albumCover->frame().size, (Size{50, 50}));
  EXPECT_EQ(e.lockImage->imageScaling(), ImageScaling::axesIndependently);
  EXPECT_EQ(e.batteryIndicator->imageScaling(), ImageScaling::proportionallyUpOrDown);
  EXPECT_EQ(e.lockImage->shadow(), (Shadow{Color::black(0.6), 20, {0, -10}}));
  EXPECT_EQ(e.background->shadow(), (Shadow{Color::black(0.8), 4, {0, -2}}));
  // Black items on a light background, and their shadows.
  EXPECT_EQ(e.time->textColor(), Color::black());
  // The password field does not follow the chosen text colour: it stays white on black while the
  // other items are black.
  EXPECT_EQ(e.enterPassword->textColor(), Color::white());
  EXPECT_EQ(e.enterPassword->backgroundColor(), Color::black());
  // Texts and images get the same shadow with opposite vertical offsets, 1 here and -1 for the
  // mail image below.
  EXPECT_EQ(e.time->shadow(), (Shadow{Color::white(0.4), 0, {0, 1}}));
  EXPECT_EQ(e.mailImage->shadow(), (Shadow{Color::white(0.4), 0, {0, -1}}));
  EXPECT_EQ(e.doNotDisturb->image()->name(), "donotdisturbblack");
}

// The option removes the shadow from each item listed, but not from the background. No text colour
// is stored, so the white image is expected as well.
TEST_F(StartupTest, FlatLookHasNoShadowsButTheBackgroundKeepsItsOwn) {
  startWith({{"flat", true}});
  const auto& e = delegate->elements();
  for (const ViewPtr& v :
       std::vector<ViewPtr>{e.time, e.doNotDisturb, e.capslockText, e.musicText, e.realPercentText,
                            e.albumCover, e.batteryIndicator, e.playPauseImage, e.mailImage})
    EXPECT_FALSE(v->shadow());
  EXPECT_TRUE(e.background->shadow());
  EXPECT_EQ(e.doNotDisturb->image()->name(), "donotdisturbwhite");
}

}  // namespace
}  // namespace sg::test
