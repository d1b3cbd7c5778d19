// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "support/delegate_fixture.h"

namespace sg::test {
namespace {

// In seconds, the unit of both the dates and the test clock.
constexpr double kDay = 86400;

// A time on one fixed day, number 9200 from the dates' zero. at(6, 15) is 9200 * 86400 + 22500,
// and only the part within the day matters to the scheduled lock.
PlistDate at(int hour, int minute, int second = 0) {
  return {9200 * kDay + hour * 3600 + minute * 60 + second};
}

Event key(std::uint16_t code) {
  Event e;
  e.type = Event::keyDown;
  e.keyCode = code;
  return e;
}

// Each test writes a properties file, starts the delegate from it and works the controls of the
// preferences window. A change has three places to show up: the control, the settings in memory
// and the properties file. Most checks compare two of them, because they may differ on purpose, as
// when a write fails or a fraction is stored as a whole number. open() goes through the menu item,
// which also fills the controls from memory.
class PreferencesTest : public DelegateTest {
 protected:
  PreferencesOutlets& o() { return delegate->outlets().preferences; }
  Window& window() { return *o().preferences; }
  void open() { delegate->outlets().preferencesItem->perform(); }
  // Types a number and lets Return go in the field.
  void commit(NumberTextField& field, const std::string& text, std::uint16_t code = keycode::returnKey) {
    // Setting the text alone changes no setting; the release of the key is what makes the field
    // hand over its number.
    field.setStringValue(text);
    field.keyUp(key(code));
  }
};

TEST_F(PreferencesTest, EveryOpeningStartsOnGeneralWithItsSizeAndTheTopEdgeStaysStill) {
  startWith({});
  open();
  EXPECT_TRUE(window().isKeyWindow());
  EXPECT_EQ(window().title(), "General");
  EXPECT_EQ(o().toolbar->selectedItemIdentifier(), "General");
  EXPECT_EQ(window().contentView(), o().generalView);
  // The origin is the lower edge, so the top is origin plus height. When a tab changes the height,
  // the origin has to move by the same amount the other way.
  const double top = window().frame().origin.y + window().frame().size.height;
  for (const auto& [tab, view] :
       std::vector<std::pair<std::string, ViewPtr>>{{"Appearance", o().appearanceView},
                                                    {"Remote Lock", o().remoteLockView},
                                                    {"Shortcuts", o().shortcutsView},
                                                    {"Security", o().securityView},
                                                    {"Animations", o().animationsView}}) {
    o().toolbar->click(tab);
    EXPECT_EQ(window().title(), tab);
    EXPECT_EQ(window().contentView(), view);
    // The window stands 78 taller than the view it shows, on every tab.
    EXPECT_EQ(window().frame().size.height, view->frame().size.height + 78) << tab;
    EXPECT_EQ(window().frame().origin.y + window().frame().size.height, top) << tab;
    EXPECT_TRUE(window().isFrameAnimated());
  }
  // Closed on another tab, so that the next opening has something to reset, both the tab and the
  // height.
  o().toolbar->click("Shortcuts");
  window().close();
  open();
  EXPECT_EQ(window().title(), "General");
  EXPECT_EQ(window().contentView(), o().generalView);
  EXPECT_EQ(window().frame().size.height, o().generalView->frame().size.height + 78);
}

TEST_F(PreferencesTest, OpeningFillsTheControlsFromMemory) {
  // With no power source there is nothing to show a battery for, so the battery checkbox ends up
  // off and disabled.
  platform.power.list = {};
  startWith({{"showMusic", true},
             {"textColor", 1},
             {"startAnimation", 3},
             {"closeAnimation", 9},
             {"wiggleStrength", 7},
             {"dim", true},
             {"lockBrightnes", 0.25},
             {"timeout", true},
             {"timeoutTime", 4},
             {"shortcutModifier1", 0},
             {"shortcutModifier2", 4096},
             {"shortcutModifier3", 512},
             {"shortcutString", "K"},
             {"useTimer", false},
             {"orderMatters", true},
             {"useAccountPassword", true}});
  // The password field has to be emptied by the opening, as text from an earlier visit would still
  // be there.
  o().oldPassword->setStringValue("left over");
  open();
  EXPECT_EQ(o().oldPassword->stringValue(), "");
  EXPECT_EQ(o().textColorGroup->selectedCellTitle(), "Black");
  EXPECT_TRUE(o().musicCheck->state());
  EXPECT_FALSE(o().batteryCheck->state());
  EXPECT_FALSE(o().batteryCheck->isEnabled());
  EXPECT_TRUE(o().securityLevelCheck->state());
  EXPECT_TRUE(o().accountPasswordCheck->state());
  // The picker follows useTimer, which is false here, not the timeout that is on.
  EXPECT_FALSE(o().timeoutTime->isEnabled());
  EXPECT_TRUE(o().lockAnimations[3]->state());
  // 9 is no transition that has a button, so the whole group stays off instead of falling back to
  // one of them.
  for (const auto& button : o().unlockAnimations) EXPECT_FALSE(button->state());
  EXPECT_EQ(o().wiggleScreenSlider->intValue(), 7);
  EXPECT_TRUE(o().brightnessText->isEnabled());
  EXPECT_EQ(o().brightnessText->stringValue(), "0.25");
  EXPECT_EQ(o().timeoutTextBox->stringValue(), "4");
  EXPECT_EQ(o().firstShortcutModifier->indexOfSelectedItem(), 0);
  // The menus number their entries separately: 4096 is entry 3 of the second and 512 is entry 3 of
  // the third.
  EXPECT_EQ(o().secondShortcutModifier->indexOfSelectedItem(), 3);
  EXPECT_EQ(o().thirdShortcutModifier->indexOfSelectedItem(), 3);
  EXPECT_EQ(o().shortcutText->stringValue(), "K");
  // No time stored yet: the picker shows now.
  EXPECT_EQ(o().timeoutTime->dateValue(), platform.localeService.currentDate());
}

TEST_F(PreferencesTest, TheTimeoutTakesItsNumberOnlyOnReturn) {
  startWith({{"timeout", true}, {"timeoutTime", 1}});
  open();
  // Enter on the keypad is a different key and does not take the number over.
  commit(*o().timeoutTextBox, "7", keycode::keypadEnter);
  EXPECT_EQ(delegate->settings().timeoutTime, 1.0f);
  // `memory` is the number the running program uses, fractions included; `stored` is the whole
  // number in the file, which the next start reads.
  struct Case {
    const char* text;
    float memory;
    std::int64_t stored;
  };
  constexpr float largest = std::numeric_limits<float>::max();
  // 1e-50 is too small for a float and would become 0. It is held at the smallest float above 0
  // instead, and so still counts as a delay.
  constexpr float least = std::numeric_limits<float>::denorm_min();
  // A number above 0 never becomes a delay of 0 in the file, which would
  // turn the display off the moment a lock starts after the next start.
  for (const Case& c :
       {Case{"2.5", 2.5f, 2}, Case{"0.5", 0.5f, 1}, Case{"0.001", 0.001f, 1}, Case{"1e-50", least, 1},
        Case{"1.99", 1.99f, 1}, Case{"-3", -3.0f, 0}, Case{"0", 0, 0}, Case{"abc", 0, 0}, Case{"nan", 0, 0},
        Case{"1e40", largest, 2147483647}, Case{"-1e40", -largest, 0}, Case{"3e9", 3e9f, 2147483647}}) {
    // The file gets the number cut, not rounded: 2.5 gives 2 and 1.99 gives 1. Anything between 0
    // and 1 is raised to 1, negative numbers become 0, and 3e9 stops at 2147483647. Text that is
    // no number, and nan, count as 0 in both places.
    commit(*o().timeoutTextBox, c.text);
    EXPECT_EQ(delegate->settings().timeoutTime, c.memory) << c.text;
    EXPECT_EQ(properties().at("timeoutTime"), PlistValue(c.stored)) << c.text;
  }
  commit(*o().timeoutTextBox, "2.5");
  window().close();
  open();
  // The field is filled from memory; the file holds only 2.
  EXPECT_EQ(o().timeoutTextBox->stringValue(), "2.5");

  // 2.5 minutes: the display goes off 150 s into the next lock.
  delegate->lock();
  platform.loop.advance(10);
  // Writes up to here are dropped, so what follows is the timeout's alone. 10 + 139 = 149 s is
  // still too early, and 150.5 s is past the 150.
  platform.brightnessService.writes.clear();
  platform.loop.advance(139);
  EXPECT_TRUE(platform.brightnessService.writes.empty());
  platform.loop.advance(1.5);
  EXPECT_EQ(platform.brightnessService.writes, std::vector<float>{0});
}

TEST_F(PreferencesTest, HalfAMinuteTurnsTheDisplayOffAfterAWholeOneFromTheNextStart) {
  startWith({{"timeout", true}, {"timeoutTime", 4}});
  open();
  commit(*o().timeoutTextBox, "0.5");
  EXPECT_EQ(properties().at("timeoutTime"), PlistValue(1));
  // Only a new start reads the stored 1 back. Until then memory would go on with half a minute.
  start();
  EXPECT_EQ(delegate->settings().timeoutTime, 1.0f);
  delegate->lock();
  // One minute is 60 s: nothing at 59, a single write of 0 by 60.5.
  platform.loop.advance(59);
  EXPECT_TRUE(platform.brightnessService.writes.empty());
  platform.loop.advance(1.5);
  EXPECT_EQ(platform.brightnessService.writes, std::vector<float>{0});
}

TEST_F(PreferencesTest, ChangesOnAFullDiskAreKeptToldOnceAndStoredByTheNextWriteThatSucceeds) {
  startWith({{"showMusic", false}, {"showTime", true}, {"userNote", "keep me"}});
  open();
  const PlistDictionary before = properties();
  {
    // While this object lives no file can grow past 0 bytes, so each write in the block fails. The
    // end of the block lifts the limit.
    FileSizeLimit full(0);
    o().musicCheck->performClick();
    o().timeCheck->performClick();
    o().flatCheck->performClick();
  }
  // A failed write leaves the old file whole, neither emptied nor cut short, while memory takes
  // each change.
  EXPECT_EQ(properties(), before);
  EXPECT_TRUE(delegate->settings().showMusic);
  EXPECT_FALSE(delegate->settings().showTime);
  EXPECT_TRUE(delegate->settings().flat);
  auto& sheets = platform.dialogsService.sheets;
  ASSERT_EQ(sheets.size(), 1u) << "told once, not at every change";
  EXPECT_EQ(sheets[0].window, &window());
  // rfind from position 0 tests how the message begins; what comes after that is left open.
  EXPECT_EQ(sheets[0].message.rfind("Your settings could not be saved: File too large.", 0), 0u)
      << sheets[0].message;
  EXPECT_EQ(sheets[0].buttons, std::vector<std::string>{"OK"});
  platform.dialogsService.answer(1000);

  // One more change, now with room to write, stores the three that failed along with its own.
  o().dimCheck->performClick();
  // Built from the old file, so "userNote", a key the program has no control for, must survive as
  // well.
  PlistDictionary after = before;
  after["showMusic"] = true;
  after["showTime"] = false;
  after["flat"] = true;
  after["dim"] = true;
  EXPECT_EQ(properties(), after);
  // The write that succeeds brings no sheet of its own.
  EXPECT_TRUE(sheets.empty());

  // The next start has every change.
  start();
  EXPECT_TRUE(delegate->settings().showMusic);
  EXPECT_FALSE(delegate->settings().showTime);
  EXPECT_TRUE(delegate->settings().flat);
  EXPECT_TRUE(delegate->settings().dim);
}

TEST_F(PreferencesTest, AFailureIsToldOnThePreferencesWindowOnceItIsUpAndTheLockScreenIsNot) {
  startWith({});
  auto& sheets = platform.dialogsService.sheets;
  {
    FileSizeLimit full(0);
    // The control works although its window was never opened, so the change fails with nowhere to
    // report it.
    o().musicCheck->performClick();
  }
  EXPECT_TRUE(sheets.empty()) << "no window to tell it on";
  // The failure was kept and comes up as soon as there is a window for it.
  open();
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].window, &window());
  platform.dialogsService.answer(1000);
  window().close();
  open();
  EXPECT_TRUE(sheets.empty()) << "told once";

  // A good write takes back a failure not told yet.
  window().close();
  {
    FileSizeLimit full(0);
    o().timeCheck->performClick();
  }
  // The second click turns the setting back and its write succeeds. With the file up to date there
  // is no failure left to tell.
  o().timeCheck->performClick();
  open();
  EXPECT_TRUE(sheets.empty());

  // Nothing comes over the lock screen; the unlock brings it.
  delegate->lock();
  {
    FileSizeLimit full(0);
    // The preferences window is still open, but under the lock screen, so the report has to wait.
    o().flatCheck->performClick();
  }
  EXPECT_TRUE(sheets.empty());
  delegate->lockController().unlock();
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].window, &window());
  // Telling the user does not try the write again: the change is in memory only, until another one
  // is written.
  EXPECT_EQ(properties().count("flat"), 0u);
  EXPECT_TRUE(delegate->settings().flat);
}

TEST_F(PreferencesTest, TheBrightnessAndDimmingAreStoredAsTyped) {
  startWith({});
  open();
  EXPECT_FALSE(o().brightnessText->isEnabled());
  // The brightness only means something with dimming on, so its field is enabled by the same
  // click.
  o().dimCheck->performClick();
  EXPECT_TRUE(delegate->settings().dim);
  EXPECT_TRUE(o().brightnessText->isEnabled());
  EXPECT_EQ(properties().at("dim"), PlistValue(true));
  // Above full brightness, yet kept as typed in memory and in the file; nothing is limited at this
  // point.
  commit(*o().brightnessText, "1.5");
  EXPECT_EQ(delegate->settings().lockBrightness, 1.5f);
  // The key has to keep exactly this spelling, or settings already stored would no longer be
  // found.
  EXPECT_EQ(properties().at("lockBrightnes"), PlistValue(1.5));
}

TEST_F(PreferencesTest, TransitionsKeepOneButtonOnInEachGroup) {
  startWith({{"startAnimation", 0}});
  open();
  o().lockAnimations[3]->performClick();
  EXPECT_EQ(delegate->settings().startAnimation, 3);
  EXPECT_EQ(properties().at("startAnimation"), PlistValue(3));
  // Turning button 3 on has to turn off button 0, which the options had chosen.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(o().lockAnimations[i]->state(), i == 3);

  // Replaces the file behind the delegate's back, leaving out startAnimation, so that any write of
  // that key would show.
  writeDictionary(propertiesPath(), {{"showTime", true}});
  // The buttons act as a group: a click on the one that is on cannot turn it off, and no
  // transition would be left if it did.
  o().lockAnimations[3]->performClick();
  EXPECT_TRUE(o().lockAnimations[3]->state());
  EXPECT_EQ(properties().count("startAnimation"), 0u) << "the button already on writes nothing";

  o().unlockAnimations[4]->performClick();
  EXPECT_EQ(delegate->settings().closeAnimation, 4);
  EXPECT_EQ(properties().at("closeAnimation"), PlistValue(4));
  // A write adds the change to what the file holds at that moment, not to a copy from the start.
  // The transition of 3 is not put back into the file, although memory still has it.
  EXPECT_EQ(properties().at("showTime"), PlistValue(true)) << "a hand-edited key survives";
  EXPECT_EQ(delegate->settings().startAnimation, 3) << "memory is what the window shows";
}

TEST_F(PreferencesTest, ACustomBackgroundIsTakenOnlyWhenItIsAPicture) {
  startWith({{"desktopImageType", 1}});
  // The fake workspace maps an address to its content. Content such as "800x600" decodes to a
  // picture of that size; other text does not decode.
  auto& files = platform.workspaceService.files;
  files["file:///home/me/a.png"] = "800x600";
  files["file:///home/me/b.png"] = "640x480";
  files["file:///home/me/notes.txt"] = "just text";
  open();
  delegate->preferencesWindow().imagesPressed();
  auto& selector = *o().backgroundSelector;
  auto& decoded = platform.imagesService.decoded;
  // Each picture is looked at once as it is chosen and built once before
  // the next lock, also when the kind stays the same.
  for (const auto& [url, bytes] :
       {std::pair{"file:///home/me/a.png", "800x600"}, std::pair{"file:///home/me/b.png", "640x480"}}) {
    // Entry 2 is the custom picture and opens the file panel. In the second pass the kind is
    // already 2, and the new picture must be taken all the same.
    selector.choose(2);
    ASSERT_EQ(platform.dialogsService.panels.back().message, "Select a custom background image.");
    platform.dialogsService.choose(std::string(url));
    // One decoding checks the file as it is chosen, the other builds the background ahead of the
    // lock. A third would be wasted work, and a single one would mean a step was left out.
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), bytes), 2) << url;
    EXPECT_TRUE(delegate->backgroundState().backgroundReady);
    EXPECT_EQ(properties().at("desktopImageURL"), PlistValue(url));
    EXPECT_EQ(properties().at("desktopImageType"), PlistValue(2));
  }
  // A valid kind is set first, so there is something to fall back to. The refused file changes
  // neither the kind nor the stored address, and the selector returns to 1.
  selector.choose(1);
  selector.choose(2);
  platform.dialogsService.choose(std::string("file:///home/me/notes.txt"));
  EXPECT_EQ(delegate->settings().desktopImageType, 1);
  EXPECT_EQ(properties().at("desktopImageURL"), PlistValue("file:///home/me/b.png"));
  EXPECT_EQ(selector.indexOfSelectedItem(), 1);
  selector.choose(2);
  // No address stands for a cancelled panel, which undoes the selection just as a refused file
  // does.
  platform.dialogsService.choose(std::nullopt);
  EXPECT_EQ(selector.indexOfSelectedItem(), 1);
  EXPECT_EQ(delegate->settings().desktopImageType, 1);
}

TEST_F(PreferencesTest, TheScheduledLockCountsWholeMinutesFromNow) {
  struct Case {
    HourMinute now;
    HourMinute chosen;
    double delay;
  };
  // From 22:30 to 6:15 is 7 h 45 min across midnight, or 27900 s. Choosing the present minute
  // means the same time tomorrow, a whole day, and not a lock at once.
  for (const Case& c : {Case{{22, 30}, {6, 15}, 27900}, Case{{9, 59}, {10, 0}, 60},
                        Case{{12, 0}, {12, 0}, kDay}, Case{{0, 0}, {23, 59}, kDay - 60}}) {
    startWith({{"useTimer", true}});
    // Set before the picker is used, since the wait is worked out from the clock when a time is
    // picked.
    platform.localeService.clock = c.now;
    open();
    // The 40 seconds are kept in the stored date but take no part in the wait, which would
    // otherwise come out 40 s longer.
    o().timeoutTime->pick(at(c.chosen.hour, c.chosen.minute, 40));
    const auto file = properties();
    EXPECT_EQ(file.at("hour"), PlistValue(c.chosen.hour));
    EXPECT_EQ(file.at("minute"), PlistValue(c.chosen.minute));
    EXPECT_EQ(file.at("date"), PlistValue(at(c.chosen.hour, c.chosen.minute, 40)));
    // One second short and then the last one, which pins the moment of the lock exactly.
    platform.loop.advance(c.delay - 1);
    EXPECT_FALSE(delegate->isLockActive()) << c.delay;
    platform.loop.advance(1);
    EXPECT_TRUE(delegate->isLockActive()) << c.delay;
    delegate->lockController().unlock();
    // Two days pass the chosen time again, and nothing may happen then.
    platform.loop.advance(2 * kDay);
    EXPECT_FALSE(delegate->isLockActive()) << "it fires once";
  }
}

TEST_F(PreferencesTest, TurningTheScheduledLockOnArmsItFromThePickerAndOffDisarmsIt) {
  startWith({{"useTimer", false}, {"date", at(6, 15)}});
  platform.localeService.clock = {6, 0};
  open();
  // A stored date fills the picker even while the scheduled lock is off.
  EXPECT_EQ(o().timeoutTime->dateValue(), at(6, 15));
  o().useTimerCheck->performClick();
  EXPECT_TRUE(o().timeoutTime->isEnabled());
  // The options held no hour or minute; the click takes both from the picker, so nobody has to
  // pick a time again.
  EXPECT_EQ(properties().at("hour"), PlistValue(6));
  EXPECT_EQ(properties().at("minute"), PlistValue(15));
  EXPECT_EQ(properties().at("useTimer"), PlistValue(true));
  o().useTimerCheck->performClick();
  EXPECT_FALSE(o().timeoutTime->isEnabled());
  // Long enough to pass 6:15 twice. A timer left running after the second click would lock the
  // screen.
  platform.loop.advance(2 * kDay);
  EXPECT_FALSE(delegate->isLockActive());
}

TEST_F(PreferencesTest, LockOnWakeWarnsAndGoBackTurnsItOffAgain) {
  startWith({});
  open();
  o().lockOnWake->performClick();
  ASSERT_EQ(platform.dialogsService.sheets.size(), 1u);
  EXPECT_EQ(platform.dialogsService.sheets.back().window, &window());
  EXPECT_EQ(platform.dialogsService.sheets.back().buttons, (std::vector<std::string>{"Continue", "Go Back"}));
  EXPECT_EQ(properties().at("lockOnWake"), PlistValue(true)) << "stored before the answer";
  // 1001 is the second button, here "Go Back". It has to undo the setting in memory, in the
  // checkbox and in the file, as the click had already stored it.
  platform.dialogsService.answer(1001);
  EXPECT_FALSE(delegate->settings().lockOnWakeVariable);
  EXPECT_FALSE(o().lockOnWake->state());
  EXPECT_EQ(properties().at("lockOnWake"), PlistValue(false));

  o().lockOnWake->performClick();
  // Continue leaves things as the click set them.
  platform.dialogsService.answer(1000);
  EXPECT_TRUE(delegate->settings().lockOnWakeVariable);
  o().lockOnWake->performClick();
  EXPECT_TRUE(platform.dialogsService.sheets.empty()) << "no warning when turned off";
  EXPECT_EQ(properties().at("lockOnWake"), PlistValue(false));
}

TEST_F(PreferencesTest, AFailedBackgroundOpensTheAppearanceTabAfterTheUnlock) {
  startWith({{"desktopImageType", 2}, {"desktopImageURL", "file:///gone.png"}, {"lockImageType", 4}});
  // No file is known at the chosen address, so the background cannot be built, yet the lock goes
  // ahead. The trouble is reported only after the unlock.
  delegate->lock();
  platform.loop.advance(5);
  // Puts a wrong entry into the control, so that finding 2 there later proves that the opening
  // filled it from memory again.
  o().backgroundSelector->selectItemAtIndex(0);
  delegate->lockController().secretGiven();
  // Gives the unlock time to finish, after which the window comes up by itself with the sheet on
  // it.
  platform.loop.advance(5);
  EXPECT_TRUE(window().isVisible());
  EXPECT_EQ(window().title(), "Appearance");
  EXPECT_EQ(o().backgroundSelector->indexOfSelectedItem(), 2);
  EXPECT_EQ(o().lockSelector->indexOfSelectedItem(), 4);
  ASSERT_EQ(platform.dialogsService.sheets.size(), 1u);
  EXPECT_EQ(platform.dialogsService.sheets.back().window, &window());
  EXPECT_EQ(platform.dialogsService.sheets.back().buttons, std::vector<std::string>{"OK"});
}

TEST_F(PreferencesTest, TheUnitAfterTheTimeoutTakesThePluralFormOfItsNumber) {
  // The first form is for one, the second for many.
  platform.localeService.plurals["minutes"] = {"minute", "minutes"};
  startWith({{"timeout", true}, {"timeoutTime", 1}});
  open();
  EXPECT_EQ(o().timeoutUnit->stringValue(), "minute");
  EXPECT_TRUE(o().timeoutUnit->isVerbatim());
  // A fraction takes the form for many, as does 0.
  for (const auto& [text, unit] : std::vector<std::pair<std::string, std::string>>{{"5", "minutes"},
                                                                                   {"1", "minute"},
                                                                                   {"2.5", "minutes"},
                                                                                   {"0.5", "minutes"},
                                                                                   {"0", "minutes"},
                                                                                   {"1e40", "minutes"},
                                                                                   {"nan", "minutes"}}) {
    commit(*o().timeoutTextBox, text);
    EXPECT_EQ(o().timeoutUnit->stringValue(), unit) << text;
  }
  // Leaves 1 as the last number, so the reopened window has to work out "minute" afresh.
  commit(*o().timeoutTextBox, "1");
  window().close();
  open();
  EXPECT_EQ(o().timeoutUnit->stringValue(), "minute");
}

TEST_F(PreferencesTest, TheTextColourFollowsTheCellCalledWhite) {
  startWith({{"textColor", 0}});
  open();
  // Cell 1 is Black and is stored as 1; cell 0 is White and is stored as 0.
  o().textColorGroup->performClick(1);
  EXPECT_EQ(delegate->settings().textColor, 1);
  EXPECT_EQ(properties().at("textColor"), PlistValue(1));
  // The clock on the lock screen takes the new colour with the click, without waiting for a lock.
  EXPECT_EQ(delegate->elements().time->textColor(), Color::black());
  o().textColorGroup->performClick(0);
  EXPECT_EQ(properties().at("textColor"), PlistValue(0));
  EXPECT_EQ(delegate->elements().time->textColor(), Color::white());
}

TEST_F(PreferencesTest, ALockImageShowsAtOnceAndACustomOneOnlyWhenItIsAPicture) {
  startWith({});
  platform.workspaceService.files["file:///pad.png"] = "64x64";
  platform.workspaceService.files["file:///fifo"] = "not a picture";
  open();
  o().lockSelector->choose(1);
  // The image of the lock screen changes with the choice itself; no lock is needed to see it.
  EXPECT_EQ(delegate->elements().lockImage->image()->name(), "LOCK-BLUE");
  EXPECT_EQ(properties().at("lockImageType"), PlistValue(1));
  // Entry 5 is the custom image and asks for a file first. Until a picture is chosen, the earlier
  // kind 1 stays in force, and a refused file sends the selector back to it.
  o().lockSelector->choose(5);
  EXPECT_EQ(platform.dialogsService.panels.back().message, "Select a custom lock image.");
  platform.dialogsService.choose(std::string("file:///fifo"));
  EXPECT_EQ(delegate->settings().lockImageType, 1);
  EXPECT_EQ(o().lockSelector->indexOfSelectedItem(), 1);
  o().lockSelector->choose(5);
  platform.dialogsService.choose(std::string("file:///pad.png"));
  EXPECT_EQ(properties().at("lockImageType"), PlistValue(5));
  EXPECT_EQ(properties().at("lockImageURL"), PlistValue("file:///pad.png"));
  // The picture is shown at its own size of 64 by 64.
  EXPECT_EQ(delegate->elements().lockImage->image()->size(), (Size{64, 64}));
}

TEST_F(PreferencesTest, WhereOnlyTheDesktopBindsKeysTheShortcutsTabSaysSoInPlaceOfItsControls) {
  const std::string advice = "Bind it in the compositor.";
  // Has to be set before the start, as the tab is then checked without the window ever being
  // opened.
  platform.hotKeysService.advice = advice;
  startWith({});
  std::vector<std::string> shown;
  // Collects whatever is left visible. The cast to a reference throws for anything but a text
  // field, so a control that was not hidden fails the test even before the comparison.
  for (const auto& view : o().shortcutsView->subviews())
    if (!view->isHidden()) shown.push_back(dynamic_cast<const TextField&>(*view).stringValue());
  EXPECT_EQ(shown, std::vector<std::string>{advice});
}

}  // namespace
}  // namespace sg::test
