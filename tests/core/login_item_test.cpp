// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/login_item.h"

#include <gtest/gtest.h>

#include "shared/settings_keys.h"
#include "support/files_on_disk.h"
#include "support/test_platform.h"

namespace sg::test {
namespace {

using Paths = std::vector<std::optional<std::string>>;

const std::string kOurs = TestLoginItems().path;
const std::string kOther = "/usr/bin/editor";
const std::string kOldPlace = "/opt/stillgate/stillgate";
const std::string kOtherCase = "/usr/bin/Stillgate";

class LoginItemTest : public ::testing::Test {
 protected:
  // stored() uses the file it reads without asking whether it exists, so an empty dictionary has
  // to be there first.
  void SetUp() override { writeDictionary(store.path(), {}); }

  void startWith(const Paths& paths) {
    // Entries are named user0, user1 and so on, so an entry of this program can be known by its
    // path but not by its name.
    for (const auto& path : paths) list.items.push_back({"user" + std::to_string(list.items.size()), path});
  }
  Paths paths() const {
    Paths result;
    for (const auto& item : list.items) result.push_back(item.path);
    return result;
  }
  // Empty when the key is absent, which tells an option not yet written from one stored as false.
  std::optional<PlistValue> stored() const {
    const auto file = readDictionary(store.path());
    const auto it = file->find(keys::openAtLogin);
    return it == file->end() ? std::nullopt : std::optional(it->second);
  }

  // The order matters: store is built from folders and log, and loginItem from list, settings and
  // store.
  TestPaths folders;
  TestLog log;
  TestLoginItems list;
  Settings settings;
  SettingsStore store{folders, log};
  LoginItem loginItem{list, settings, store};
};

TEST_F(LoginItemTest, EachToggleAddsOneEntryOrTakesEveryEntryOfThisProgram) {
  struct Case {
    const char* name;
    Paths before;
    // The list after each toggle, the first one turning the option on.
    std::vector<Paths> after;
  };
  const Case cases[] = {
      {"on, off, on leaves one entry, at the end", {kOther}, {{kOther, kOurs}, {kOther}, {kOther, kOurs}}},
      {"an entry the user made gives two, and both go", {kOurs}, {{kOurs, kOurs}, {}}},
      {"entries of other programs, of an old place and unresolved ones stay",
       {kOther, kOurs, kOldPlace, std::nullopt, kOtherCase},
       {{kOther, kOurs, kOldPlace, std::nullopt, kOtherCase, kOurs},
        {kOther, kOldPlace, std::nullopt, kOtherCase}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the list and the setting go back to the off state by hand.
    list.items.clear();
    settings.openAtLogin = false;
    startWith(c.before);
    bool on = false;
    for (const auto& after : c.after) {
      loginItem.toggleOpenOnLogin();
      on = !on;
      EXPECT_EQ(paths(), after);
      EXPECT_EQ(settings.openAtLogin, on);
      EXPECT_EQ(stored(), PlistValue(on));
    }
  }
}

TEST_F(LoginItemTest, TheChoiceIsStoredWhenTheListCannotBeRead) {
  list.readable = false;
  startWith({kOurs});
  for (const bool on : {true, false}) {
    loginItem.toggleOpenOnLogin();
    EXPECT_EQ(settings.openAtLogin, on);
    EXPECT_EQ(stored(), PlistValue(on));
    // Neither adding nor removing touches a list that cannot be read.
    EXPECT_EQ(paths(), Paths{kOurs});
  }
}

}  // namespace
}  // namespace sg::test
