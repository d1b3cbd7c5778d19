// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "preferences/hot_key.h"
#include "support/delegate_fixture.h"

namespace sg::test {
namespace {

// Drives the tray icon, its menu, the delayed lock and the global shortcut through the delegate,
// and reads the results off the platform's test services. A test brings up a delegate with
// startWith() or start(), acts on a handler or menu item as the desktop would, and then looks at
// the icon, the log, the stored properties or the lock state. Time stands still until a test
// advances platform.loop, so delays and transitions are stepped through exactly. Settings and
// sequences that are stored take effect at the next start, which is why some tests store and then
// start again.
class TrayIconTest : public DelegateTest {
 protected:
  TestStatusBar& bar() { return platform.statusBarService; }
  // The null check lets a test that finds no image fail on its comparison instead of dereferencing
  // a null pointer.
  std::string shownImage() { return bar().image ? bar().image->name() : ""; }
  // Entries lie five minutes apart, so index i stands for 5 * (i + 1) minutes: 2 is fifteen and 5
  // is thirty. The item is looked up through the delegate at each call, and at() throws when the
  // index is past the end.
  MenuItemPtr submenuItem(std::size_t i) { return delegate->outlets().lockoutItem->submenu()->items().at(i); }
};

TEST_F(TrayIconTest, IconAndToolTip) {
  startWith({});
  EXPECT_EQ(shownImage(), "lockmenubar");
  EXPECT_EQ(bar().toolTip, "Right click to open the menu.");
}

// The press alone changes nothing but the image. The argument of mouseUp() tells whether the
// pointer was still inside the icon, and a release outside takes the press back.
TEST_F(TrayIconTest, ClickLocksOnReleaseInsideOnly) {
  startWith({});
  bar().handler->mouseDown(0);
  EXPECT_EQ(shownImage(), "lockmenubarwhite");
  EXPECT_FALSE(delegate->isLockActive());
  bar().handler->mouseUp(false);
  EXPECT_EQ(shownImage(), "lockmenubar");
  EXPECT_FALSE(delegate->isLockActive());

  // A second press after the abandoned one shows that the first left nothing behind that would
  // stop a lock.
  bar().handler->mouseDown(0);
  bar().handler->mouseUp(true);
  EXPECT_TRUE(delegate->isLockActive());
  EXPECT_EQ(shownImage(), "lockmenubar");
}

TEST_F(TrayIconTest, MenuInsteadOfLock) {
  // Zero stands for the right click. It is spelled as std::uint64_t because a braced list in a
  // range-for needs one element type.
  for (const std::uint64_t flags : {modifier::control, modifier::command, std::uint64_t{0}}) {
    startWith({});
    if (flags)
      bar().handler->mouseDown(flags);
    else
      bar().handler->rightMouseDown();
    ASSERT_TRUE(bar().openMenu) << flags;
    EXPECT_EQ(shownImage(), "lockmenubarwhite");
    // Choosing null closes the menu with no entry picked; the icon must go back to normal on this
    // path too.
    bar().choose(nullptr);
    EXPECT_EQ(shownImage(), "lockmenubar");
    EXPECT_FALSE(delegate->isLockActive());
  }
  // Not while locked: asked for over the tray's bus, it would take the keys.
  delegate->lock();
  // Clears whatever the loop left, so that a menu found below could only come from this click.
  bar().openMenu.reset();
  bar().handler->rightMouseDown();
  EXPECT_FALSE(bar().openMenu);
}

TEST_F(TrayIconTest, MenuItems) {
  startWith({});
  const auto& items = delegate->outlets().statusMenu->items();
  // Gives null for an unknown title, which choose() takes as no choice, so a changed title shows
  // up as a failed expectation.
  const auto find = [&](const std::string& title) {
    for (const auto& item : items)
      if (item->title() == title) return item.get();
    // The cast gives both returns the type MenuItem*, which the deduced return type of the lambda
    // requires.
    return static_cast<MenuItem*>(nullptr);
  };
  bar().handler->rightMouseDown();
  bar().choose(find("Stillgate Users' Page"));
  EXPECT_EQ(platform.workspaceService.opened, std::vector<std::string>{"http://stillgate.org/Users"});
  bar().handler->rightMouseDown();
  bar().choose(find("Help"));
  EXPECT_TRUE(delegate->outlets().help->isVisible());
  delegate->outlets().help->performClose();
  EXPECT_FALSE(delegate->outlets().help->isVisible());
  bar().handler->rightMouseDown();
  bar().choose(find("About Stillgate"));
  EXPECT_TRUE(delegate->outlets().about->isVisible());
  bar().handler->rightMouseDown();
  bar().choose(find("Lock Screen"));
  EXPECT_TRUE(delegate->isLockActive());
  // While locked, quitting would open the desktop.
  bar().handler->rightMouseDown();
  bar().choose(find("Quit Stillgate"));
  EXPECT_FALSE(platform.terminated);
  EXPECT_TRUE(delegate->isLockActive());
  // No loop time passes before the next choice: with these settings quitting works again as soon
  // as unlock() returns.
  delegate->lockController().unlock();
  bar().handler->rightMouseDown();
  bar().choose(find("Quit Stillgate"));
  EXPECT_TRUE(platform.terminated);
}

// Where no tray shows the menu, the command line opens the preferences
// over the bus, through the menu item's own operation; neither way opens
// them while anything of the lock is up, for nothing of ours may show over
// the lock screen.
TEST_F(TrayIconTest, PreferencesOpenFromTheMenuOrTheBusButNeverWhileLocked) {
  const std::string refusedLine = "The preferences do not open while the screen is locked.";
  const std::string refusedText = "the screen is locked; nothing opens over the lock screen";
  // The 0.4 seconds carry the lock past its coming in, which is a state of its own in the table
  // below.
  const auto lockFully = [this] {
    delegate->lock();
    platform.loop.advance(0.4);
  };
  // One moment in the life of the lock: reach() brings the program there, and opens tells whether
  // the preferences may show.
  struct State {
    const char* name;
    std::function<void()> reach;
    bool opens;
  };
  // Each reach() begins with startWith(), so no state depends on the one before it and the whole
  // table can run twice.
  const State states[] = {
      {"unlocked", [this] { startWith({}); }, true},
      {"the lock coming in",
       [this] {
         startWith({});
         delegate->lock();
       },
       false},
      {"locked",
       [&] {
         startWith({});
         lockFully();
       },
       false},
      {"the unlock sliding away",
       [&] {
         // With this closing animation the unlock takes time. Right after unlock() the window is
         // still on its way out; 0.4 seconds later, as in the next state, it is gone.
         startWith({{"closeAnimation", 3}});
         lockFully();
         delegate->lockController().unlock();
       },
       false},
      {"unlocked again",
       [&] {
         startWith({{"closeAnimation", 3}});
         lockFully();
         delegate->lockController().unlock();
         platform.loop.advance(0.4);
       },
       true},
      {"under the guard's covers after a restart, with no password to be had",
       [this] {
         startWith({});
         // Written after startWith() and before the second start(), so that it is this start that
         // meets the unreadable settings.
         writeText(settingsPath(), "garbage");
         start();
         delegate->outlets().setPassword->close();
         delegate->resumeLock();
       },
       false},
  };
  for (const bool overTheBus : {false, true}) {
    for (const State& state : states) {
      SCOPED_TRACE(std::string(state.name) + (overTheBus ? ", over the bus" : ", from the menu"));
      state.reach();
      // Fetched after reach(), which has started the delegate anew; a reference taken earlier
      // could belong to the previous one.
      Window& window = delegate->preferencesWindow().window();
      ASSERT_FALSE(window.isVisible());
      // Drops the lines logged on the way to the state, so that the count below covers this one
      // attempt.
      platform.logService.lines.clear();
      if (overTheBus) {
        EXPECT_EQ(platform.scriptingService.handler->showPreferences(), state.opens ? "" : refusedText);
      } else {
        delegate->outlets().preferencesItem->perform();
      }
      EXPECT_EQ(window.isVisible(), state.opens);
      EXPECT_EQ(window.isKeyWindow(), state.opens);
      // Both ways log a refusal exactly once. The caller on the bus is also told the reason in the
      // reply.
      EXPECT_EQ(platform.logService.count(refusedLine), state.opens ? 0 : 1);
    }
  }
}

TEST_F(TrayIconTest, DelayedLockSubmenu) {
  startWith({});
  const auto& items = delegate->outlets().lockoutItem->submenu()->items();
  // Stops the test here on a shorter menu, since index 11 is read below without a bounds check.
  ASSERT_EQ(items.size(), 12u);
  EXPECT_EQ(items[0]->title(), "5 minutes");
  EXPECT_EQ(items[3]->title(), "20 minutes");
  EXPECT_EQ(items[11]->title(), "60 minutes");

  // Fifteen minutes, then cancelled before it fires.
  submenuItem(2)->perform();
  EXPECT_TRUE(submenuItem(2)->state());
  platform.loop.advance(600);
  // Performing the marked entry cancels it, with 300 of its 900 seconds left; the hour that
  // follows runs well past the moment it was due.
  submenuItem(2)->perform();
  EXPECT_FALSE(submenuItem(2)->state());
  platform.loop.advance(3600);
  EXPECT_FALSE(delegate->isLockActive());

  // Fifteen, then thirty instead: the mark moves and the delay starts anew.
  submenuItem(2)->perform();
  platform.loop.advance(100);
  submenuItem(5)->perform();
  EXPECT_FALSE(submenuItem(2)->state());
  EXPECT_TRUE(submenuItem(5)->state());
  // The thirty minutes count from the second choice: 1799 + 1 = 1800 seconds, without the 100
  // spent before. The replaced delay would have fired 800 seconds into this step, so it must be
  // gone as well.
  platform.loop.advance(1799);
  EXPECT_FALSE(delegate->isLockActive());
  platform.loop.advance(1);
  EXPECT_TRUE(delegate->isLockActive());
  // The mark stays after the lock; choosing the entry again only clears it.
  EXPECT_TRUE(submenuItem(5)->state());
  submenuItem(5)->perform();
  EXPECT_FALSE(submenuItem(5)->state());
  EXPECT_TRUE(platform.loop.validTimers().size() < 10);
}

TEST(HotKeyCodes, LettersAndDigits) {
  const std::string characters = "abcdefghijklmnopqrstuvwxyz0123456789";
  // Runs parallel to the characters above: l is at index 11 and has code 37, the number the
  // shortcut tests expect. The codes follow no alphabetical order, so an entry moved in one list
  // must move in the other.
  const int codes[] = {0, 11, 8,  2, 14, 3, 5,  4, 34, 38, 40, 37, 46, 45, 31, 35, 12, 15,
                       1, 17, 32, 9, 13, 7, 16, 6, 29, 18, 19, 20, 21, 23, 22, 26, 28, 25};
  for (std::size_t i = 0; i < characters.size(); ++i) {
    EXPECT_EQ(HotKey::keyCodeFor(characters[i]), codes[i]) << characters[i];
    EXPECT_EQ(HotKey::keyCodeFor(char(std::toupper(characters[i]))), codes[i]);
  }
  // For such a character the stored key falls back to 0, as ChangingTheCharacter shows, and 0 is
  // also the code of a.
  EXPECT_FALSE(HotKey::keyCodeFor('-'));
}

class HotKeyTest : public DelegateTest {
 protected:
  TestHotKeys& keys() { return platform.hotKeysService; }
};

TEST_F(HotKeyTest, FirstRunRegistersCommandOptionLWhichLocksOnceAPasswordIsChosen) {
  start();
  ASSERT_TRUE(keys().current);
  // 37 is the code of l, and 2304 is 256 + 2048, Command and Option together.
  EXPECT_EQ(*keys().current, (TestHotKeys::Registration{37, "L", 2304}));
  keys().press();
  // The shortcut is registered already, but without a password the press must not lock.
  EXPECT_FALSE(delegate->isLockActive());
  delegate->outlets().firstPassword->setStringValue("pw");
  delegate->outlets().firstPasswordConfirm->setStringValue("pw");
  delegate->saveNewPassword();
  keys().press();
  EXPECT_TRUE(delegate->isLockActive());
  // Again while locked: ignored.
  keys().press();
  EXPECT_TRUE(delegate->isLockActive());
}

// Covers modifiers left out, modifiers set to zero, and Shift alone, which is not enough either.
// Such a shortcut would take a plain key away from everything else.
TEST_F(HotKeyTest, WithoutSuperAltOrControlNothingIsRegistered) {
  const char* const line = "The keyboard shortcut has no Super, Alt or Control key; it is not registered.";
  struct Case {
    PlistDictionary modifiers;
    std::uint64_t held;
    std::u16string typed;
  };
  for (const Case& c :
       {Case{{}, 0, u"l"},
        Case{{{"shortcutModifier1", 0}, {"shortcutModifier2", 0}, {"shortcutModifier3", 0}}, 0, u"l"},
        Case{{{"shortcutModifier1", 512}}, modifier::shift, u"L"}}) {
    PlistDictionary options = c.modifiers;
    options["useShortcut"] = true;
    startWith(options);
    // The shortcut's own character becomes the sequence, so that the key typed on the lock screen
    // below can prove it was not swallowed.
    storeSequence({toUtf8(c.typed)});
    platform.logService.lines.clear();
    start();
    EXPECT_FALSE(keys().current);
    EXPECT_EQ(platform.logService.count(line), 1);
    // The setting stays on although nothing is registered.
    EXPECT_EQ(properties().at("useShortcut"), PlistValue(true));
    // On the lock screen the bare key is a key of the sequence.
    delegate->lock();
    platform.loop.advance(0.4);
    platform.press(37, c.typed, c.held);
    EXPECT_TRUE(delegate->getUnlocking()) << c.held;
  }
  // The counterpart: a single Control, 4096, is enough to register.
  startWith({{"useShortcut", true}, {"shortcutModifier1", 4096}});
  EXPECT_EQ(*keys().current, (TestHotKeys::Registration{37, "L", 4096}));
}

TEST_F(HotKeyTest, HelpTellsTheShortcutInForce) {
  const auto help = [this] {
    delegate->openHelp();
    return delegate->outlets().helpShortcut->stringValue();
  };
  start();
  EXPECT_EQ(help(), "Super+Alt+L locks the screen from anywhere.");
  // The first argument is the slot, the second the tag chosen in its pop-up. Tag 3 gives Ctrl, 0
  // clears the slot and 4 gives Shift, hence the new text.
  delegate->hotKey().shortcutModifier(1, 3);
  delegate->hotKey().shortcutModifier(2, 0);
  delegate->hotKey().shortcutModifier(3, 4);
  delegate->hotKey().shortcutText("k");
  EXPECT_EQ(help(), "Ctrl+Shift+K locks the screen from anywhere.");
  delegate->hotKey().toggleKeyboardShortcut();
  EXPECT_EQ(help(), "No keyboard shortcut locks the screen.");
}

TEST_F(HotKeyTest, ShortcutOffRegistersNothing) {
  startWith({{"useShortcut", false}});
  EXPECT_FALSE(keys().current);
  delegate->hotKey().reinstallHotKey();
  EXPECT_FALSE(keys().current);
}

TEST_F(HotKeyTest, ChangingTheCharacter) {
  // The modifier is needed: without one nothing would be registered, and keys().current could not
  // be read below.
  startWith({{"useShortcut", true}, {"shortcutModifier1", 256}});
  struct Case {
    std::string typed;
    std::string stored;
    int code;
  };
  // The order matters, for the last case types nothing and keeps the character of the case before
  // it. Of two characters the first is kept.
  for (const Case& c : {Case{"K", "K", 40}, Case{"ab", "a", 0}, Case{"-", "-", 0}, Case{"", "-", 0}}) {
    delegate->hotKey().shortcutText(c.typed);
    EXPECT_EQ(delegate->settings().shortcutString, c.stored) << c.typed;
    EXPECT_EQ(delegate->settings().shortcutKey, c.code) << c.typed;
    EXPECT_EQ(keys().current->keyCode, c.code);
    EXPECT_EQ(properties().at("shortcutString"), PlistValue(c.stored));
    EXPECT_EQ(properties().at("shortcutKey"), PlistValue(c.code));
  }
}

TEST_F(HotKeyTest, ModifierPopUps) {
  startWith({{"useShortcut", true}});
  delegate->hotKey().shortcutModifier(1, 0);
  delegate->hotKey().shortcutModifier(2, 1);
  delegate->hotKey().shortcutModifier(3, 4);
  // Slot 1 is empty, tag 1 in slot 2 gives 256 and tag 4 in slot 3 gives 512: 768 together.
  EXPECT_EQ(keys().current->modifiers, 768u);
  EXPECT_EQ(properties().at("shortcutModifier1"), PlistValue(0));
  // Unmapped tags leave the modifier as it was, but register and write again.
  const auto writes = keys().history.size();
  delegate->hotKey().shortcutModifier(3, 0);
  delegate->hotKey().shortcutModifier(2, 9);
  EXPECT_EQ(keys().current->modifiers, 768u);
  EXPECT_EQ(keys().history.size(), writes + 2);
  EXPECT_EQ(properties().at("shortcutModifier3"), PlistValue(512));
  delegate->hotKey().shortcutModifier(1, 3);
  delegate->hotKey().shortcutModifier(2, 2);
  EXPECT_EQ(keys().current->modifiers, 4096u + 2048u + 512u);
}

TEST_F(HotKeyTest, TurningOffAndOnRegistersTheNewCharacter) {
  startWith({{"useShortcut", true}, {"shortcutModifier1", 256}});
  delegate->hotKey().toggleKeyboardShortcut();
  EXPECT_FALSE(keys().current);
  EXPECT_EQ(properties().at("useShortcut"), PlistValue(false));
  // While the shortcut is off the new character is stored but not registered; the next toggle
  // picks it up as code 12.
  delegate->hotKey().shortcutText("q");
  EXPECT_FALSE(keys().current);
  delegate->hotKey().toggleKeyboardShortcut();
  EXPECT_EQ(keys().current->keyCode, 12);
  EXPECT_EQ(properties().at("useShortcut"), PlistValue(true));
}

TEST_F(HotKeyTest, RefusedCombinationKeepsTheSetting) {
  // Set before the start, because starting already tries to register.
  keys().refuse = true;
  startWith({{"useShortcut", true}});
  EXPECT_FALSE(keys().current);
  delegate->hotKey().shortcutText("m");
  EXPECT_EQ(properties().at("shortcutString"), PlistValue("m"));
  EXPECT_TRUE(delegate->settings().useShortcut);
}

}  // namespace
}  // namespace sg::test

namespace sg::test {
namespace {

TEST_F(HotKeyTest, ShortcutWhileLockedIsNoKeyOfTheSequence) {
  storeSequence({"l"});
  startWith({{"useShortcut", true}, {"shortcutModifier1", 256}, {"shortcutModifier2", 2048}});
  storeSequence({"l"});
  start();
  keys().press();
  platform.loop.advance(0.4);
  // The shortcut's own key arrives at the lock screen with its modifiers held. It must not match,
  // although its character is the whole sequence; the bare key below does.
  platform.press(37, u"l", modifier::command | modifier::option);
  EXPECT_TRUE(delegate->isLockActive());
  EXPECT_EQ(delegate->sequence().passwordMatches(), std::vector<int>{0});
  platform.press(37, u"l");
  EXPECT_TRUE(delegate->getUnlocking());
}

}  // namespace
}  // namespace sg::test
