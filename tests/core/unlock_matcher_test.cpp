// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "support/delegate_fixture.h"

namespace sg::test {
namespace {

// Keys typed on the lock screen, with the pause before each.
struct Keys {
  // Each pair is one key press: the seconds to wait first, then the text it delivers, which may be
  // empty or longer than one character.
  std::vector<std::pair<double, std::u16string>> typed;
};

// Puts a delegate on the lock screen with a given sequence and feeds it key presses. Tests of
// matching look at whether the lock opens; the others read the animations, colours and notices
// that a key leaves on the lock's elements.
class UnlockMatcherTest : public DelegateTest {
 protected:
  // The sequence is stored between two starts, so that the second one reads it along with the
  // options. The options are taken by value because orderMatters is added to them.
  void lockWith(const PlistArray& sequence, bool orderMatters, PlistDictionary options = {}) {
    options["orderMatters"] = orderMatters;
    startWith(options);
    storeSequence(sequence);
    start();
    delegate->lock();
    // Locked down, with the circuit window in place where there is one.
    platform.loop.advance(0.41);
  }
  // Matching goes by the characters, so most tests leave the key code alone. It counts for the
  // hidden arrow run and for keys without text.
  void type(const std::u16string& characters, std::uint16_t keyCode = 1) {
    platform.press(keyCode, characters);
  }
  void typeAll(const Keys& keys) {
    for (const auto& [pause, characters] : keys.typed) {
      platform.loop.advance(pause);
      type(characters);
    }
  }
  // Asks for both signs, the unlocking flag and the window gone. No time is advanced first, so it
  // suits settings under which the window vanishes at once.
  bool unlocked() const { return delegate->getUnlocking() && !delegate->elements().window->isVisible(); }

  struct SequenceCase {
    const char* what;
    PlistArray sequence;
    Keys keys;
    bool unlocks;
  };
  // Locks afresh for each case, so that progress or timing from one case cannot leak into the
  // next.
  void expectCases(const std::vector<SequenceCase>& cases, bool orderMatters) {
    for (const auto& c : cases) {
      lockWith(c.sequence, orderMatters);
      typeAll(c.keys);
      EXPECT_EQ(unlocked(), c.unlocks) << c.what;
    }
  }
};

// In order there is no time limit, and a wrong key throws the progress away. With a, b expected, a
// second a is wrong and does not count as a new first key either, so the b after it finds the
// sequence at its beginning and fails.
TEST_F(UnlockMatcherTest, OrderedMode) {
  expectCases(
      {
          {"in order, a minute apart", {"a", "b"}, {{{0, u"a"}, {60, u"b"}}}, true},
          {"the first key twice ends the attempt",
           {"a", "b"},
           {{{0, u"a"}, {0.1, u"a"}, {0.1, u"b"}}},
           false},
          {"out of order", {"a", "b"}, {{{0, u"b"}, {0.1, u"a"}}}, false},
          {"a key twice in the sequence", {"a", "a", "b"}, {{{0, u"a"}, {0.1, u"a"}, {0.1, u"b"}}}, true},
          {"case counts", {"a", "b"}, {{{0, u"A"}, {0.1, u"B"}}}, false},
          {"wrong key then a fresh start", {"a", "b"}, {{{0, u"x"}, {0.1, u"a"}, {0.1, u"b"}}}, true},
          {"a string of two characters is a wrong key", {"a", "b"}, {{{0, u"ab"}}}, false},
          {"an empty key is a wrong key", {"a"}, {{{0, u""}}}, false},
          {"the empty sequence opens on any key", {}, {{{0, u"q"}}}, true},
      },
      true);
}

// Here each key fills a free place of its own character, and a pause of a full second begins a new
// attempt with the late key as its first. A repeated key that finds no free place does not renew
// the time: a, a after 0.6 and b after another 0.6 puts b 1.2 seconds behind the a that counted,
// too late, while two pauses of 0.3 make 0.6 and pass.
TEST_F(UnlockMatcherTest, AnyOrderMode) {
  expectCases(
      {
          {"reversed within a second", {"a", "b"}, {{{0, u"b"}, {0.9, u"a"}}}, true},
          {"a pause of one second begins again", {"a", "b"}, {{{0, u"a"}, {1.0, u"b"}}}, false},
          {"the new attempt completes in time", {"a", "b"}, {{{0, u"a"}, {1.0, u"b"}, {0.5, u"a"}}}, true},
          {"a repeated key changes nothing, not even the time",
           {"a", "b"},
           {{{0, u"a"}, {0.6, u"a"}, {0.6, u"b"}}},
           false},
          {"a repeated key then the rest in time", {"a", "b"}, {{{0, u"a"}, {0.3, u"a"}, {0.3, u"b"}}}, true},
          {"a foreign key clears progress and the time",
           {"a", "b"},
           {{{0, u"a"}, {0.1, u"x"}, {5, u"b"}}},
           false},
          {"after a foreign key any delay is fine", {"a", "b"}, {{{0, u"x"}, {5, u"b"}, {0.5, u"a"}}}, true},
          {"each occurrence fills its own place",
           {"a", "b", "a"},
           {{{0, u"a"}, {0.2, u"a"}, {0.2, u"b"}}},
           true},
          {"case counts", {"a"}, {{{0, u"A"}}}, false},
          {"the empty sequence opens on any key", {}, {{{0, u"z"}}}, true},
      },
      false);
}

TEST_F(UnlockMatcherTest, KeysReachTheMatcherOnlyWhileLockedAndNotUnlocking) {
  lockWith({"a"}, true);
  delegate->lockController().unlock();
  // Lets the unlock finish, so that the flag is down and a key that still reached the matcher
  // would raise it again.
  platform.loop.advance(1);
  // Unlocked: the same key goes nowhere.
  type(u"a");
  EXPECT_FALSE(delegate->getUnlocking());

  // This closing animation keeps the unlock under way long enough to type into it.
  lockWith({"a"}, true, {{"closeAnimation", 3}});
  type(u"a");
  ASSERT_TRUE(delegate->getUnlocking());
  // During the unlock transition keys are not matched, but caps lock shows.
  const auto runs = delegate->sequence().passwordMatches();
  type(u"a");
  EXPECT_EQ(delegate->sequence().passwordMatches(), runs);
}

TEST_F(UnlockMatcherTest, KeyStormNeitherUnlocksNorPilesUpAnimations) {
  lockWith({"s", "e", "c", "r", "e", "t"}, true,
           {{"wiggleLock", true}, {"closeAnimation", 1}, {"wiggleStrength", 8}});
  // Holds none of the letters of the sequence, so each of these keys is a wrong one.
  const std::u16string noise = u"qwyuiopdfghjklzxvbnm0123456789";
  for (std::size_t i = 0; i < 20000; ++i) {
    type(noise.substr(i % noise.size(), 1));
    // The clock moves 400 times by a millisecond, 0.4 seconds in all, so the 20000 keys come far
    // faster than wiggles can finish.
    if (i % 50 == 0) platform.loop.advance(0.001);
  }
  EXPECT_TRUE(delegate->isLockActive());
  EXPECT_FALSE(delegate->getUnlocking());
  // Only the swings of the last wiggles and the lock cycle's own timers wait.
  EXPECT_LT(platform.loop.validTimers().size(), 10u);
  // The real sequence must still open the lock at once, with no pause after the storm.
  for (const char16_t c : std::u16string(u"secret")) type(std::u16string(1, c));
  EXPECT_TRUE(delegate->getUnlocking());
}

TEST_F(UnlockMatcherTest, LockWiggleSwingsThreeTimesAboutTheCentre) {
  lockWith({"a", "b"}, true, {{"wiggleLock", true}});
  auto& lock = *delegate->elements().lockImage;
  // The target angle of the latest rotation, read anew at each call because each swing replaces
  // the animation.
  const auto swing = [&] { return lock.rotationAnimation()->to; };
  type(u"a");
  EXPECT_NEAR(swing(), std::asin(40.0 / 159), 1e-6);
  EXPECT_NEAR(swing(), 0.2543, 1e-4);
  EXPECT_TRUE(lock.rotationAnimation()->autoreverses);
  EXPECT_EQ(lock.rotationAnimation()->duration, 0.1);
  platform.loop.advance(0.1);
  // Each swing turns the other way and reaches about 0.549 of the one before: 40, then 21.95, then
  // 12.05, each over 159 and through the arc sine.
  EXPECT_NEAR(swing(), std::asin(-21.9525 / 159), 1e-5);
  platform.loop.advance(0.1);
  EXPECT_NEAR(swing(), std::asin(12.0478 / 159), 1e-5);
  platform.loop.advance(1);
  // A second later the target is still that of the third swing, so no fourth has begun.
  EXPECT_NEAR(swing(), std::asin(12.0478 / 159), 1e-5);

  // A right-hand key tips the other way first.
  platform.loop.advance(1);
  type(u"b");
  EXPECT_NEAR(swing(), -std::asin(40.0 / 159), 1e-6);
}

// The first character decides the side, and the rest of the text is ignored. U+0161 has the low
// byte 0x61, which is a, and so counts as a left-hand key.
TEST_F(UnlockMatcherTest, LockWiggleTipsByTheFirstCharacterAndKeysWithoutTextTipRight) {
  struct Case {
    const char* what;
    std::u16string characters;
    std::uint16_t keyCode;
    double direction;
  };
  for (const auto& c : std::vector<Case>{
           {"a left-hand letter", u"a", 0, 1},
           {"a right-hand letter", u"b", 11, -1},
           {"the first of two characters", u"ab", 0, 1},
           {"only the low byte of the first code unit counts (U+0161)", u"\u0161", 1, 1},
           {"an arrow key", u"", keycode::upArrow, -1},
           {"a function key", u"", 105, -1},
       }) {
    // A fresh lock for each case, or the gap since the last wiggle would hold the next one back.
    lockWith({"x"}, true, {{"wiggleLock", true}});
    auto& lock = *delegate->elements().lockImage;
    // Wipes the animation, so that a duration above zero can only come from the key typed next.
    lock.animateRotation({});
    type(c.characters, c.keyCode);
    ASSERT_GT(lock.rotationAnimation()->duration, 0) << c.what;
    EXPECT_NEAR(lock.rotationAnimation()->to, c.direction * std::asin(40.0 / 159), 1e-6) << c.what;
  }

  // A key without text takes its turn like any other: the next wiggle waits.
  lockWith({"x"}, true, {{"wiggleLock", true}});
  auto& lock = *delegate->elements().lockImage;
  type(u"", keycode::leftArrow);
  platform.loop.advance(0.3);
  lock.animateRotation({});
  type(u"a");
  // 0.3 seconds after the arrow key's wiggle is too soon. The key that was held back does not
  // restart the wait: 0.4 seconds later, 0.7 after the wiggle, the lock swings again.
  EXPECT_EQ(lock.rotationAnimation()->duration, 0);
  platform.loop.advance(0.4);
  type(u"a");
  EXPECT_GT(lock.rotationAnimation()->duration, 0);
}

TEST_F(UnlockMatcherTest, WiggleGapsCountFromTheLastWiggle) {
  lockWith({"x", "y", "z", "w"}, true, {{"wiggleLock", true}, {"closeAnimation", 4}, {"wiggleStrength", 10}});
  auto& lock = *delegate->elements().lockImage;
  auto& window = lockWindow();
  int lockWiggles = 0;
  int nudges = 0;
  for (int i = 0; i < 6; ++i) {
    // Both animations are wiped before each key, so that the counters see only what this key
    // started.
    lock.animateRotation({});
    window.animateOrigin({});
    type(u"q");
    if (lock.rotationAnimation()->duration > 0) ++lockWiggles;
    if (!window.originAnimation()->path.empty()) ++nudges;
    platform.loop.advance(0.5);
  }
  // Every 0.5 s: the lock at every second key, the window at every key.
  EXPECT_EQ(lockWiggles, 3);
  EXPECT_EQ(nudges, 6);
  EXPECT_EQ(window.originAnimation()->path, (std::vector<Point>{{0, 0}, {-10, 0}, {0, 0}}));
  // The nudge is an animation only; the frame of the window stays where it was.
  EXPECT_EQ(window.frame().origin, (Point{0, 0}));
}

TEST_F(UnlockMatcherTest, ScreenWiggleDirectionAndTheCompletingKey) {
  struct Case {
    int kind;
    std::optional<Point> out;
  };
  // Kinds 1 to 4 push the window up, down, right and left by the strength, here 6. Any other kind,
  // such as 0 or 7, gives no nudge.
  for (const Case c : {Case{0, std::nullopt}, Case{1, Point{0, 6}}, Case{2, Point{0, -6}},
                       Case{3, Point{6, 0}}, Case{4, Point{-6, 0}}, Case{7, std::nullopt}}) {
    lockWith({"a", "b"}, true, {{"closeAnimation", c.kind}, {"wiggleStrength", 6}});
    type(u"a");
    if (c.out) {
      EXPECT_EQ(lockWindow().originAnimation(), (OriginAnimation{{{0, 0}, *c.out, {0, 0}}, 0.2})) << c.kind;
    } else {
      // A nudge has three points, out and back. Another animation may be present here, so only
      // that shape is ruled out.
      EXPECT_FALSE(lockWindow().originAnimation() && lockWindow().originAnimation()->path.size() == 3)
          << c.kind;
    }
  }
  // Not before the circuit window covers what the nudge uncovers.
  startWith({{"closeAnimation", 1}, {"wiggleStrength", 3000}});
  delegate->lock();
  // Half of the 0.41 seconds that lockWith() waits, so the lock is still coming in.
  platform.loop.advance(0.2);
  lockWindow().animateOrigin({});
  type(u"a");
  EXPECT_TRUE(lockWindow().originAnimation()->path.empty());
  // The key that completes the sequence gets no nudge.
  lockWith({"a", "b"}, true, {{"closeAnimation", 1}, {"wiggleStrength", 6}});
  type(u"a");
  // Long enough that a missing nudge cannot be put down to the gap after the first one.
  platform.loop.advance(1);
  type(u"b");
  // Two points instead of three: the window slides 900 up and stays there, which is the unlock
  // itself.
  EXPECT_EQ(lockWindow().originAnimation(), (OriginAnimation{{{0, 0}, {0, 900}}, 0.2}));
}

TEST(LeftHandKeys, DigitsOneToSixAndTheLeftLetters) {
  struct Case {
    signed char key;
    bool left;
  };
  // Capitals, blanks and signs count as right-hand keys, and so do zero and negative values, which
  // a byte above 127 becomes in a signed char.
  for (const Case c : {Case{'1', true}, Case{'6', true}, Case{'7', false}, Case{'0', false}, Case{'a', true},
                       Case{'q', true}, Case{'z', true}, Case{'g', true}, Case{'b', false}, Case{'h', false},
                       Case{'p', false}, Case{'y', false}, Case{'A', false}, Case{'Q', false},
                       Case{' ', false}, Case{'<', false}, Case{0, false}, Case{-31, false}})
    EXPECT_EQ(UnlockMatcher::isLeftKey(c.key), c.left) << int(c.key);
}

TEST_F(UnlockMatcherTest, HiddenArrowRunTurnsTheClockBlue) {
  lockWith({"p", "w"}, true);
  // The run is told by key codes, since its keys are typed here without text. The last two, 11 and
  // 0, are the codes of b and a.
  const std::vector<std::uint16_t> run{126, 126, 125, 125, 123, 124, 123, 124, 11, 0};
  for (std::size_t i = 0; i < run.size(); ++i) {
    // Letters typed between the steps do not disturb it.
    type(u"k", 40);
    type(u"", run[i]);
  }
  EXPECT_EQ(delegate->elements().time->textColor(), (Color{0, 0, 1, 1}));

  delegate->elements().time->setTextColor(Color::white());
  // One 126 too many at the start. The last ten codes are the complete run, yet the clock stays
  // white: a wrong step drops the progress, and the matcher does not look back for a run that
  // began one key later.
  for (std::uint16_t code : std::vector<std::uint16_t>{126, 126, 126, 125, 125, 123, 124, 123, 124, 11, 0})
    type(u"", code);
  EXPECT_EQ(delegate->elements().time->textColor(), Color::white());
}

TEST_F(UnlockMatcherTest, CapsLockNotice) {
  lockWith({"a"}, true);
  const auto& notice = *delegate->elements().capslockText;
  platform.press(0, u"A", modifier::capsLock);
  EXPECT_EQ(notice.stringValue(), "Caps Lock Is On");
  EXPECT_EQ(notice.frame(), makeRect(1300, 0, 140, 23));
  Event flags;
  flags.type = Event::flagsChanged;
  flags.keyCode = 56;  // Shift alone changes nothing.
  lockWindow().flagsChanged(flags);
  EXPECT_EQ(notice.stringValue(), "Caps Lock Is On");
  // The caps lock key itself, with no caps lock flag in the event, so the notice goes.
  flags.keyCode = 57;
  lockWindow().flagsChanged(flags);
  EXPECT_EQ(notice.stringValue(), "");
  // The text is cleared but the frame keeps its place and size.
  EXPECT_EQ(notice.frame(), makeRect(1300, 0, 140, 23));
}

TEST_F(UnlockMatcherTest, WakingKeyRestoresTheDisplayAndCounts) {
  lockWith({"a", "b"}, true, {{"timeout", true}, {"timeoutTime", 1}});
  // Set before the second lock, so that the lock finds a brightness of 0.6 to give back.
  platform.brightnessService.value = 0.6f;
  delegate->lockController().unlock();
  platform.loop.advance(1);
  delegate->lock();
  // A timeoutTime of 1 is one minute.
  platform.loop.advance(60);
  ASSERT_EQ(platform.brightnessService.value, 0.0f);
  type(u"a");
  EXPECT_FLOAT_EQ(platform.brightnessService.value, 0.6f);
  // The waking key is also matched: it fills the first place of the sequence.
  EXPECT_EQ(delegate->sequence().passwordMatches(), (std::vector<int>{1, 0}));
  // The timeout starts again from the waking key, and only from it.
  platform.loop.advance(30);
  type(u"x");
  // 60 seconds after the waking key but only 30 after x, so the display goes dark although a key
  // was typed in between.
  platform.loop.advance(30);
  EXPECT_EQ(platform.brightnessService.value, 0.0f);
}

}  // namespace
}  // namespace sg::test
