#include "app/settings_store.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "support/files_on_disk.h"
#include "support/test_platform.h"

namespace sg::test {
namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  TestPaths paths;
  TestLog log;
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
  EXPECT_NE(readText(store.path()).find("<?xml"), std::string::npos);
}

TEST_F(SettingsStoreTest, WriteKeyWithoutFileChangesNothing) {
  EXPECT_FALSE(store.writeKey("showMusic", true));
  EXPECT_FALSE(store.exists());
}

TEST_F(SettingsStoreTest, UnreadableFilesGiveNone) {
  const std::string nested = [] {
    std::string s = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < 5000; ++i) s += "<array>";
    return s + "</plist>";
  }();
  for (const std::string& bytes :
       {std::string("not a plist"), std::string("<?xml version=\"1.0\"?><plist><dict><key>a"),
        plist::toXml(PlistValue(PlistArray{"a"})), nested, std::string(plist::maxFileSize + 1, ' ')}) {
    writeText(store.path(), bytes);
    EXPECT_FALSE(store.load()) << bytes.substr(0, 60);
    EXPECT_FALSE(store.writeKey("showTime", true));
    EXPECT_EQ(readText(store.path()), bytes);
  }
}

TEST_F(SettingsStoreTest, SetAsideKeepsTheFileBesideIt) {
  writeText(store.path(), "garbage");
  ASSERT_TRUE(store.setAsideUnreadable());
  EXPECT_FALSE(store.exists());
  EXPECT_EQ(readText(store.path() + ".unreadable"), "garbage");
  writeText(store.path(), "more garbage");
  ASSERT_TRUE(store.setAsideUnreadable());
  EXPECT_EQ(readText(store.path() + ".unreadable"), "garbage");
  EXPECT_EQ(readText(store.path() + ".unreadable.1"), "more garbage");
  EXPECT_EQ(log.lines.size(), 2u);
}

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
  EXPECT_TRUE(s.showCapslock);
  EXPECT_FALSE(s.shortcutModifier1);
  EXPECT_EQ(s.shortcutModifier2, PlistValue(256));
  EXPECT_FALSE(s.shortcutString);
}

TEST(PropertyLists, RoundTripEveryType) {
  const PlistValue value(PlistDictionary{
      {"b", true},
      {"i", -5},
      {"big", std::int64_t{1} << 40},
      {"r", 0.25},
      {"s", "café"},
      {"d", PlistDate{123456}},
      {"data", PlistData{std::string("\0\1\2", 3)}},
      {"a", PlistArray{"x", 1, PlistDictionary{{"k", false}}}},
  });
  const auto back = plist::parse(plist::toXml(value));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, value);
}

}  // namespace
}  // namespace sg::test
