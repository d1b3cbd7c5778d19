// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "support/delegate_fixture.h"

namespace sg::test {
namespace {

// The tests type into windows as a keyboard would and then compare three things: the dialogs that
// came up, the sequence file on disk and the state the delegate holds. Keys go through the
// window's keyDown, so they land in whichever field has the focus. After a start the file under
// settingsPath() decides whether the setup window asks for a password, and saving through the
// delegate changes the file and the sequence in memory together. Loops that start more than once
// share one platform, so what it recorded in an earlier pass has to be cleared or counted in.
class PasswordTest : public DelegateTest {
 protected:
  Outlets& o() { return delegate->outlets(); }
  // Reads the disk each time, not the delegate's memory. The parse result is dereferenced
  // unchecked, so the file must exist and be a readable property list.
  PlistValue storedSequence() { return *plist::parse(readText(settingsPath())); }
  // One key press per byte, every one with key code 1, so only the characters tell the keys apart.
  // Text has to be ASCII: a character of two UTF-8 bytes would arrive as two keys.
  void typeInto(Window& window, const std::string& text) {
    for (const char c : text) {
      Event e;
      e.keyCode = 1;
      e.characters = std::u16string(1, char16_t(c));
      window.keyDown(e);
    }
  }
  void pressReturn(Window& window) {
    Event e;
    e.keyCode = keycode::returnKey;
    e.characters = u"\r";
    window.keyDown(e);
  }
};

TEST_F(PasswordTest, FirstRunSetupStoresTheSequenceOwnerOnly) {
  start();
  Window& setup = *o().setPassword;
  ASSERT_TRUE(setup.isKeyWindow());
  // Setup needs a titled window because the user types into it before there is any lock.
  EXPECT_EQ(setup.style(), WindowStyle::titled);
  // The window manager's close request leaves it up: closed, it would
  // leave no password and no way to set one.
  setup.performClose();
  EXPECT_TRUE(setup.isKeyWindow());
  typeInto(setup, "abc");
  // Tab moves the focus to the confirmation, so "abc" and "abd" end up in different fields and the
  // mismatch is real.
  setup.keyDown(Event{Event::keyDown, 0, 0, keycode::tab, u"\t", 0});
  typeInto(setup, "abd");
  pressReturn(setup);
  EXPECT_EQ(platform.dialogsService.alerts, std::vector<std::string>{"Passwords do not match."});
  EXPECT_TRUE(setup.isVisible());

  // The refused save left "abc" in the first field, so mending the confirmation alone is enough.
  // Return is given to the field itself this time and saves just as it does through the window.
  o().firstPasswordConfirm->setStringValue("abc");
  o().firstPasswordConfirm->keyDown(Event{Event::keyDown, 0, 0, keycode::returnKey, u"\r", 0});
  EXPECT_EQ(platform.dialogsService.alerts.back(), "Password saved successfully!");
  EXPECT_FALSE(setup.isVisible());
  // Neither field may keep the password once it is stored.
  EXPECT_EQ(o().firstPassword->stringValue(), "");
  EXPECT_EQ(o().firstPasswordConfirm->stringValue(), "");
  EXPECT_EQ(storedSequence(), PlistValue(PlistArray{"a", "b", "c"}));
  // 0600 lets the owner read and write and gives nobody else access.
  EXPECT_EQ(modeOf(settingsPath()), 0600u);
  // Memory has the new keys without another start.
  EXPECT_EQ(delegate->sequence().passwordKeys(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(PasswordTest, SetupFieldsTakeTheDesktopsEditingKeys) {
  start();
  Window& setup = *o().setPassword;
  typeInto(setup, "slip");
  // Control+A selects the whole field, so "abc" replaces "slip". Without it the field would hold
  // "slipabc" and the two entries would differ.
  setup.keyDown(Event{Event::keyDown, 0, 0, keycode::a, u"\x01", modifier::control});
  typeInto(setup, "abc");
  setup.keyDown(Event{Event::keyDown, 0, 0, keycode::tab, u"\t", 0});
  typeInto(setup, "oops");
  // Control with the delete key takes all of "oops" at once. Removing a single character would
  // leave "oop" and make the confirmation "oopabc".
  setup.keyDown(Event{Event::keyDown, 0, 0, keycode::deleteKey, u"\x7f", modifier::control});
  typeInto(setup, "abc");
  // Escape empties only the lock screen's field.
  setup.keyDown(Event{Event::keyDown, 0, 0, keycode::escape, u"\x1b", 0});
  pressReturn(setup);
  // One success and no mismatch shows that both fields held exactly "abc", so Escape emptied
  // neither.
  EXPECT_EQ(platform.dialogsService.alerts, std::vector<std::string>{"Password saved successfully!"});
  EXPECT_EQ(storedSequence(), PlistValue(PlistArray{"a", "b", "c"}));
}

TEST_F(PasswordTest, EmptyPasswordAsksFirst) {
  start();
  delegate->saveNewPassword();
  ASSERT_EQ(platform.dialogsService.sheets.size(), 1u);
  const auto& sheet = platform.dialogsService.sheets.front();
  EXPECT_EQ(sheet.window, o().setPassword.get());
  EXPECT_EQ(sheet.message, "Are you sure you want to continue without setting a password?");
  EXPECT_EQ(sheet.buttons, (std::vector<std::string>{"Go Back", "Continue"}));
  // Answers count from 1000 in the order of the buttons: 1000 is "Go Back", 1001 is "Continue".
  // Going back must leave no file behind, or the next start would find a password nobody
  // confirmed.
  platform.dialogsService.answer(1000);
  EXPECT_TRUE(o().setPassword->isVisible());
  EXPECT_FALSE(std::filesystem::exists(settingsPath()));

  delegate->saveNewPassword();
  platform.dialogsService.answer(1001);
  EXPECT_FALSE(o().setPassword->isVisible());
  // Continue stores an empty array. That differs from having no file: the array is a chosen
  // password, a missing file is a first run.
  EXPECT_EQ(storedSequence(), PlistValue(PlistArray{}));
  EXPECT_EQ(platform.dialogsService.alerts, std::vector<std::string>{"Password saved successfully!"});
}

TEST_F(PasswordTest, ChangingThePassword) {
  struct Case {
    const char* old;
    const char* next;
    const char* confirm;
    std::string alert;
    PlistArray stored;
  };
  // The first case is wrong twice, with a bad old password and "xy" against "zz", and only the old
  // password is reported, so that check comes first. Both refusals leave the stored keys as they
  // were. The last case shows that an empty new password is saved here without the sheet that
  // setup puts up.
  for (const Case& c : {Case{"wrong", "xy", "zz", "Previous password incorrect.", {"o", "l", "d"}},
                        Case{"old", "xy", "xz", "Password do not match.", {"o", "l", "d"}},
                        Case{"old", "xy", "xy", "Password saved successfully!", {"x", "y"}},
                        Case{"old", "", "", "Password saved successfully!", {}}}) {
    // Each pass starts again from "old", since a successful case replaces the file.
    storeSequence({"o", "l", "d"});
    start();
    o().preferences.oldPassword->setStringValue(c.old);
    o().preferences.nextPassword->setStringValue(c.next);
    o().preferences.confirmNewPassword->setStringValue(c.confirm);
    // The dialogs outlive a restart, so alerts from the pass before would spoil the comparison.
    platform.dialogsService.alerts.clear();
    delegate->passwordSetup().savePassword();
    EXPECT_EQ(platform.dialogsService.alerts, std::vector<std::string>{c.alert})
        << c.old << c.next << c.confirm;
    EXPECT_EQ(storedSequence(), PlistValue(c.stored));
  }
}

TEST_F(PasswordTest, NewSequenceUnlocksTheNextLockAtOnce) {
  storeSequence({"o", "l", "d"});
  start();
  // "é" takes two bytes in UTF-8 but is one key, so the text has to be split by character. Split
  // by byte, the file would hold three entries and the press of "é" would match none.
  delegate->passwordSetup().closePreferences("né");
  EXPECT_EQ(storedSequence(), PlistValue(PlistArray{"n", "é"}));
  delegate->lock();
  // Keys count towards the sequence only once the lock is fully down, which 0.4 s allows for.
  platform.loop.advance(0.4);
  platform.press(45, u"n");
  platform.press(14, u"é");
  EXPECT_TRUE(delegate->getUnlocking());
}

TEST_F(PasswordTest, SecurityLevelFlipsAndWritesEachTime) {
  storeSequence();
  start();
  // Each call flips the setting and writes it at once, so the file follows in both directions
  // without a separate save.
  delegate->passwordSetup().securityLevel();
  EXPECT_TRUE(delegate->settings().orderMatters);
  EXPECT_EQ(properties().at("orderMatters"), PlistValue(true));
  delegate->passwordSetup().securityLevel();
  EXPECT_EQ(properties().at("orderMatters"), PlistValue(false));
}

TEST_F(PasswordTest, UnreadableSequenceFileRefusesLocksUntilANewPasswordIsSaved) {
  const char* const refused =
      "The screen was not locked: the password file could not be read. Choose a new password.";
  // A valid list, needed for the case that cuts it in half.
  const std::string xml = plist::toXml(PlistValue(PlistArray{"a", "b"})).value();
  const std::string hostile = std::string(STILLGATE_FIXTURES) + "/hostile/";
  // The inputs fail at different depths: bytes that do not parse, a file cut short, a NUL as a
  // key, a dictionary where a list belongs, and lists with a number, a key of two characters or an
  // empty key. A single bad entry spoils the whole file; the good "a" beside it is not used.
  for (const std::string& bytes :
       {std::string("garbage"), std::string(), xml.substr(0, xml.size() / 2),
        // A NUL for a key, which libplist asserts against.
        readText(hostile + "password-nul.xml.plist"), readText(hostile + "password-nul.binary.plist"),
        plist::toXml(PlistValue(PlistDictionary{{"a", 1}})).value(),
        plist::toXml(PlistValue(PlistArray{"a", 2})).value(),
        plist::toXml(PlistValue(PlistArray{"a", "bc"})).value(),
        plist::toXml(PlistValue(PlistArray{"a", ""})).value()}) {
    SCOPED_TRACE(bytes);
    // The copy from the pass before has to go, or the later check on it could succeed without a
    // new one being made.
    std::filesystem::remove(settingsPath() + ".unreadable");
    writeText(settingsPath(), bytes);
    start();
    EXPECT_TRUE(o().setPassword->isVisible());
    // Starting only reads the file. Its bytes stay untouched until the user saves a new password.
    EXPECT_EQ(readText(settingsPath()), bytes);
    // Never the empty sequence, which the first key would complete.
    o().setPassword->close();
    // Lines logged during the start are dropped, so the count below belongs to this one lock
    // request.
    platform.logService.lines.clear();
    delegate->lock();
    EXPECT_FALSE(delegate->isLockActive());
    EXPECT_TRUE(o().setPassword->isKeyWindow());
    EXPECT_EQ(platform.logService.count(refused), 1);

    o().firstPassword->setStringValue("pw");
    o().firstPasswordConfirm->setStringValue("pw");
    delegate->saveNewPassword();
    // Saving sets the unreadable file aside byte for byte before the new sequence takes its place.
    EXPECT_EQ(readText(settingsPath() + ".unreadable"), bytes);
    EXPECT_EQ(storedSequence(), PlistValue(PlistArray{"p", "w"}));
    delegate->lock();
    platform.loop.advance(0.4);
    // Same key code as the "p" that follows, but another character: keys are matched by what they
    // type. The wrong key leaves the screen locked and does not stop the right ones after it.
    platform.press(35, u"x");
    EXPECT_TRUE(delegate->getLocked());
    platform.press(35, u"p");
    platform.press(13, u"w");
    EXPECT_TRUE(delegate->getUnlocking());
  }
}

// Whatever asks for the lock, before a password can be had: the setup
// window comes forward, the log and whoever wrote `lock` are told why, and
// nothing holds the input.
TEST_F(PasswordTest, NoLockFromAnySourceUntilAPasswordCanBeHad) {
  // One state of the password file and the words expected for it: `logged` goes to the log,
  // `answered` to whoever asked through scripting.
  struct Stored {
    const char* name;
    const char* bytes;  // none: a first run
    const char* logged;
    const char* answered;
  };
  const Stored stored[] = {
      {"none yet", nullptr, "The screen was not locked: no password has been chosen yet. Choose a password.",
       "no password has been chosen yet; Stillgate's setup window asks for one"},
      {"unreadable", "garbage",
       "The screen was not locked: the password file could not be read. Choose a new password.",
       "the password file could not be read; Stillgate's setup window asks for a new password"},
  };
  // One way to ask for the lock. `ask` does all it takes, including moving the clock on for those
  // that wait.
  struct Source {
    const char* name;
    std::function<void()> ask;
  };
  auto& loop = platform.loop;
  const Source sources[] = {
      {"the tray icon",
       [&] {
         platform.statusBarService.handler->mouseDown(0);
         platform.statusBarService.handler->mouseUp(true);
       }},
      {"the menu's Lock Screen", [&] { delegate->lock(); }},
      {"the shortcut", [&] { platform.hotKeysService.press(); }},
      {"the login manager", [&] { TestNotifications::post(platform.notificationsService.lockRequested); }},
      {"going to sleep", [&] { TestNotifications::post(platform.notificationsService.willSleep); }},
      {"Lock In 5 minutes",
       [&] {
         delegate->outlets().lockoutItem->submenu()->items().at(0)->perform();
         loop.advance(300);
       }},
      // The clock stands at 12:00.
      {"the time of day", [&] { loop.advance(1800); }},
  };
  // Arms every source at once, so each pass can use any of them. The timer's 12:30 lies 30 minutes
  // after the clock's 12:00, which makes the 1800 s of the last source.
  const PlistDictionary options{
      {"lockOnWake", true},     {"useTimer", true},         {"hour", 12},
      {"minute", 30},           {"useShortcut", true},      {"shortcutKey", 37},
      {"shortcutModifier1", 0}, {"shortcutModifier2", 256}, {"shortcutModifier3", 2048},
      {"shortcutString", "L"}};
  for (const Stored& file : stored) {
    for (const Source& source : sources) {
      SCOPED_TRACE(std::string(file.name) + ", " + source.name);
      // Removed first, so that the "none yet" passes really have no file, whatever came before.
      std::filesystem::remove(settingsPath());
      if (file.bytes) writeText(settingsPath(), file.bytes);
      writeDictionary(propertiesPath(), options);
      start();
      // Start puts the setup window up by itself. Only with it closed does the later check show
      // that the lock request brought it back.
      o().setPassword->close();
      platform.logService.lines.clear();
      platform.presentationService.calls.clear();
      source.ask();
      EXPECT_FALSE(delegate->isLockActive());
      // No presentation call at all means that the desktop was not restricted even for a moment.
      EXPECT_TRUE(platform.presentationService.calls.empty());
      EXPECT_TRUE(o().setPassword->isKeyWindow());
      EXPECT_EQ(platform.logService.count(file.logged), 1);
      EXPECT_FALSE(platform.scriptingService.handler->locked());
      // Not cleared between passes: no source may ever announce a change of the lock.
      EXPECT_TRUE(platform.scriptingService.lockedChanges.empty());
    }
    // Asked once per file state, on the delegate of the last source. 1 asks for the lock and gets
    // the reason for the refusal; 2 gets an empty answer and leaves the screen unlocked.
    EXPECT_EQ(platform.scriptingService.handler->setLock(1), file.answered);
    EXPECT_EQ(platform.scriptingService.handler->setLock(2), "");
    EXPECT_FALSE(delegate->isLockActive());
  }
}

TEST_F(PasswordTest, AnEmptyPasswordChosenWithContinueLetsAnyKeyUnlock) {
  for (const char* bytes : {static_cast<const char*>(nullptr), "garbage"}) {
    SCOPED_TRACE(bytes ? bytes : "a first run");
    std::filesystem::remove(settingsPath());
    if (bytes) writeText(settingsPath(), bytes);
    start();
    // Both starting points reach the same end: the sheet, Continue, and a stored empty sequence
    // that allows a lock again.
    delegate->saveNewPassword();
    platform.dialogsService.answer(1001);
    // An empty answer means that the lock was taken on.
    EXPECT_EQ(platform.scriptingService.handler->setLock(1), "");
    platform.loop.advance(0.4);
    ASSERT_TRUE(delegate->getLocked());
    // No password holds this "x". With no keys to wait for, the sequence is complete at the first
    // press.
    platform.press(7, u"x");
    EXPECT_TRUE(delegate->getUnlocking());
  }
}

TEST_F(PasswordTest, BinarySequenceFileIsRead) {
  const std::string binary = readText(std::string(STILLGATE_FIXTURES) + "/settings-binary.plist");
  // The bytes go to the usual path under the usual name, so the format has to be recognised from
  // the content.
  writeText(settingsPath(), binary);
  start();
  EXPECT_EQ(delegate->sequence().passwordKeys(), (std::vector<std::string>{"k", "e", "y"}));
}

// Adds what is needed to type a password into the field on the lock screen. lockWith brings the
// screen down and shows the field, and enter then clicks, types and presses Return there.
class TypedPasswordTest : public PasswordTest {
 protected:
  // The sequence is stored after startWith has started the delegate, so a second start is needed
  // to read it. showDoNotDisturb is forced on because the moon button is the way to the field.
  void lockWith(const PlistArray& sequence, PlistDictionary options = {}) {
    options["showDoNotDisturb"] = true;
    startWith(options);
    storeSequence(sequence);
    start();
    delegate->lock();
    // Locked down, with the circuit window in place where there is one.
    platform.loop.advance(0.41);
    showField();
  }
  TextField& field() { return *delegate->elements().enterPassword; }
  // The moon button shows the field, which a lock finds as the last one left it.
  void showField() {
    // The button toggles, so a click with the field already showing would hide it.
    if (field().isHidden()) delegate->elements().doNotDisturb->performClick();
    // An ASSERT in a helper leaves only the helper; the calling test goes on.
    ASSERT_FALSE(field().isHidden());
  }
  // Clicks into the field, types and presses Return, as a user does.
  void enter(const std::string& text) {
    const Rect f = field().frame();
    lockWindow().mouseDown({f.origin.x + 5, f.origin.y + 5});
    // Checked before typing: without the focus the keys would go to the key sequence and could
    // unlock by that way.
    ASSERT_EQ(lockWindow().firstResponder(), &field());
    typeInto(lockWindow(), text);
    pressReturn(lockWindow());
  }
};

TEST_F(TypedPasswordTest, RightPasswordUnlocksAndEmptiesTheField) {
  lockWith({"p", "w"});
  enter("pw");
  EXPECT_TRUE(delegate->getUnlocking());
  EXPECT_FALSE(lockWindow().isVisible());
  // The field lives on for the next lock, so the password must not stay in it.
  EXPECT_EQ(field().stringValue(), "");
}

TEST_F(TypedPasswordTest, WrongPasswordShakesTheWindowAndStays) {
  // Without the circuit window under it, a shake would uncover the desktop.
  lockWith({"p", "w"});
  // Differs from the password only in case, which has to count.
  enter("pW");
  // Other animations may move the window too; the path of ten points is what marks a shake.
  EXPECT_FALSE(lockWindow().originAnimation() && lockWindow().originAnimation()->path.size() == 10);
  EXPECT_TRUE(lockWindow().isVisible());

  lockWith({"p", "w"}, {{"closeAnimation", 2}});
  enter("pW");
  EXPECT_TRUE(lockWindow().isVisible());
  EXPECT_EQ(field().stringValue(), "pW");
  const auto& shake = lockWindow().originAnimation();
  ASSERT_TRUE(shake);
  EXPECT_EQ(shake->duration, 0.2);
  ASSERT_EQ(shake->path.size(), 10u);
  // The path starts and ends at the origin, so the window comes to rest where it was. The eight
  // points between lie 2.88 across and 1.8 up or down from it; only the distance is checked, not
  // the direction.
  EXPECT_EQ(shake->path.front(), (Point{0, 0}));
  EXPECT_EQ(shake->path.back(), (Point{0, 0}));
  for (std::size_t i = 1; i < 9; ++i) {
    EXPECT_DOUBLE_EQ(std::fabs(shake->path[i].x), 2.88);
    EXPECT_DOUBLE_EQ(std::fabs(shake->path[i].y), 1.8);
  }
  // Keys typed into the field do not reach the sequence.
  EXPECT_EQ(delegate->sequence().passwordMatches(), (std::vector<int>{0, 0}));
}

TEST_F(TypedPasswordTest, EmptyFieldAndHiddenField) {
  lockWith({"p"});
  // Return in an empty field is no attempt: no unlock, and no shake either.
  delegate->passwordEntered(field());
  EXPECT_FALSE(lockWindow().originAnimation() && lockWindow().originAnimation()->path.size() == 10);
  EXPECT_TRUE(lockWindow().isVisible());

  // With an empty password the empty text is the right one, so only the field's visibility
  // decides. Hidden it is ignored, shown it unlocks.
  lockWith({});
  field().setHidden(true);
  delegate->passwordEntered(field());
  EXPECT_TRUE(lockWindow().isVisible());
  field().setHidden(false);
  delegate->passwordEntered(field());
  EXPECT_FALSE(lockWindow().isVisible());
}

TEST_F(TypedPasswordTest, EscapeEmptiesTheField) {
  lockWith({"p", "w"});
  const Rect f = field().frame();
  lockWindow().mouseDown({f.origin.x + 5, f.origin.y + 5});
  typeInto(lockWindow(), "slip");
  lockWindow().keyDown(Event{Event::keyDown, 0, 0, keycode::escape, u"\x1b", 0});
  EXPECT_EQ(field().stringValue(), "");
  // Escape keeps the focus, so typing can go on at once. Had the text stayed, the field would hold
  // "slippw" and Return would fail.
  EXPECT_EQ(lockWindow().firstResponder(), &field());
  typeInto(lockWindow(), "pw");
  pressReturn(lockWindow());
  EXPECT_TRUE(delegate->getUnlocking());
}

TEST_F(TypedPasswordTest, DoNotDisturbHidesTheFieldAndGivesKeysBackToTheSequence) {
  lockWith({"p", "w"});
  // A wrong password leaves its text and the focus in the field, which is the state the moon
  // button has to clear up.
  enter("zz");
  delegate->elements().doNotDisturb->performClick();
  EXPECT_EQ(field().stringValue(), "");
  // With the focus back on the view, key presses count towards the sequence again.
  EXPECT_EQ(lockWindow().firstResponder(), delegate->elements().view.get());
  // Text and focus change with the click; the hiding is looked for a little later.
  platform.loop.advance(0.2);
  EXPECT_TRUE(field().isHidden());
  platform.press(35, u"p");
  platform.press(13, u"w");
  EXPECT_TRUE(delegate->getUnlocking());
}

TEST_F(TypedPasswordTest, TheFieldIsHiddenUntilTheMoonShowsIt) {
  startWith({{"showDoNotDisturb", true}});
  storeSequence({"p", "w"});
  start();
  auto& moon = *delegate->elements().doNotDisturb;
  delegate->lock();
  EXPECT_TRUE(field().isHidden());
  EXPECT_EQ(moon.superview(), lockWindow().contentView().get());
  // A click where the field would be does not take the keys from the sequence.
  const Rect f = field().frame();
  lockWindow().mouseDown({f.origin.x + 5, f.origin.y + 5});
  EXPECT_NE(lockWindow().firstResponder(), &field());
  moon.performClick();
  EXPECT_FALSE(field().isHidden());
  moon.performClick();
  platform.loop.advance(0.2);
  EXPECT_TRUE(field().isHidden());
  platform.press(35, u"p");
  platform.press(13, u"w");
  EXPECT_TRUE(delegate->getUnlocking());
  // Lets the unlock run out before the next lock is asked for.
  platform.loop.advance(1);

  // The next lock finds the field as the moon left it.
  delegate->lock();
  EXPECT_TRUE(field().isHidden());
  moon.performClick();
  platform.loop.advance(0.41);
  enter("pw");
  EXPECT_TRUE(delegate->getUnlocking());
  platform.loop.advance(1);
  delegate->lock();
  // The field was showing at the last unlock and still shows, without a click on the moon.
  EXPECT_FALSE(field().isHidden());
}

TEST_F(TypedPasswordTest, NotBeforeTheDesktopIsLockedDown) {
  startWith({{"showDoNotDisturb", true}});
  storeSequence({"p"});
  start();
  // The clock is not moved on after this, so the lock has been asked for but is not fully down.
  // Even the right password must wait, or an unlock would run into a lock still being set up.
  delegate->lock();
  delegate->elements().doNotDisturb->performClick();
  field().setStringValue("p");
  delegate->passwordEntered(field());
  EXPECT_TRUE(delegate->isLockActive());
  EXPECT_FALSE(delegate->getUnlocking());
}

}  // namespace
}  // namespace sg::test
