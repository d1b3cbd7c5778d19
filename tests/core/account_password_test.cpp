// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/delegate_fixture.h"

namespace sg::test {
namespace {

using Verdict = AccountPasswordAnswer::Verdict;

constexpr const char* kRefused = "The account password typed on the lock screen was refused.";
constexpr const char* kAccount = "hunter2";

// The masked field with the account's password on: the sequence is "pw",
// the account's password anything the test's checker is told to accept.
class AccountPasswordTest : public DelegateTest {
 protected:
  TestAccountPassword& checker() { return platform.accountPasswordService; }
  TextField& field() { return *delegate->elements().enterPassword; }

  void lockWith(bool useAccountPassword) {
    // An unlock transition, so that a shake has the circuit window under it.
    startWith(
        {{"showDoNotDisturb", true}, {"useAccountPassword", useAccountPassword}, {"closeAnimation", 2}});
    storeSequence({"p", "w"});
    start();
    delegate->lock();
    platform.loop.advance(0.41);
    if (field().isHidden()) delegate->elements().doNotDisturb->performClick();
    const Rect f = field().frame();
    lockWindow().mouseDown({f.origin.x + 5, f.origin.y + 5});
    ASSERT_EQ(lockWindow().firstResponder(), &field());
  }
  void type(const std::string& text) {
    for (const char c : text)
      lockWindow().keyDown(Event{Event::keyDown, 0, 0, 1, std::u16string(1, char16_t(c)), 0});
  }
  void enter(const std::string& text) {
    type(text);
    lockWindow().keyDown(Event{Event::keyDown, 0, 0, keycode::returnKey, u"\r", 0});
  }
  bool shook() {
    const auto& animation = lockWindow().originAnimation();
    return animation && animation->path.size() == 10;
  }
  bool logMentions(const std::string& text) const {
    for (const auto& line : platform.logService.lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(AccountPasswordTest, AnAcceptedPasswordUnlocksOnceTheAnswerIsIn) {
  lockWith(true);
  enter(kAccount);
  EXPECT_EQ(checker().checked, (std::vector<std::string>{kAccount}));
  // Handed on, and gone from the field at once; the field says why nothing happens yet.
  EXPECT_EQ(field().stringValue(), "");
  EXPECT_EQ(field().placeholderString(), "Checking…");
  EXPECT_TRUE(delegate->getLocked());
  EXPECT_FALSE(delegate->getUnlocking());
  checker().answer(Verdict::accepted);
  EXPECT_TRUE(delegate->getUnlocking());
  EXPECT_EQ(field().placeholderString(), "");
  EXPECT_FALSE(logMentions(kAccount));
}

TEST_F(AccountPasswordTest, ARefusedPasswordShakesIsLoggedWithoutItsTextAndTheNextTryIsChecked) {
  lockWith(true);
  enter(kAccount);
  EXPECT_FALSE(shook());
  checker().answer(Verdict::refused);
  EXPECT_TRUE(shook());
  EXPECT_TRUE(lockWindow().isVisible());
  EXPECT_FALSE(delegate->getUnlocking());
  EXPECT_EQ(field().stringValue(), "");
  EXPECT_EQ(field().placeholderString(), "");
  EXPECT_EQ(platform.logService.count(kRefused), 1);
  EXPECT_FALSE(logMentions(kAccount));
  enter("second");
  EXPECT_EQ(checker().checked, (std::vector<std::string>{kAccount, "second"}));
  checker().answer(Verdict::refused);
  EXPECT_EQ(platform.logService.count(kRefused), 2);
}

TEST_F(AccountPasswordTest, WhileASlowCheckRunsTheLockScreenGoesOnAndASecondReturnWaitsForTheAnswer) {
  lockWith(true);
  enter(kAccount);
  // Seconds pass, as with pam_unix's delay: the clock is refreshed and keys
  // reach the field.
  platform.localeService.time = "9:42 PM";
  platform.loop.advance(3);
  EXPECT_EQ(delegate->elements().time->stringValue(), "9:42 PM");
  enter("again");
  EXPECT_EQ(field().stringValue(), "again");
  EXPECT_EQ(checker().checked.size(), 1u);
  // The first is refused: the waiting text is taken next.
  checker().answer(Verdict::refused);
  EXPECT_EQ(checker().checked, (std::vector<std::string>{kAccount, "again"}));
  EXPECT_EQ(field().stringValue(), "");
  EXPECT_EQ(field().placeholderString(), "Checking…");
  // The sequence does not wait for the account's answer, and drops the check.
  type("pw");
  lockWindow().keyDown(Event{Event::keyDown, 0, 0, keycode::returnKey, u"\r", 0});
  EXPECT_TRUE(delegate->getUnlocking());
  EXPECT_EQ(checker().cancels, 1);
  EXPECT_FALSE(checker().checking());
  EXPECT_EQ(field().placeholderString(), "");
}

TEST_F(AccountPasswordTest, AWaitingTextIsClearedWhenTheFirstAnswerUnlocks) {
  lockWith(true);
  enter(kAccount);
  enter("typed on");
  checker().answer(Verdict::accepted);
  EXPECT_TRUE(delegate->getUnlocking());
  EXPECT_EQ(field().stringValue(), "");
  EXPECT_EQ(checker().checked.size(), 1u);
}

TEST_F(AccountPasswordTest, AnAnswerThatComesAfterTheLockEndedIsNotTaken) {
  // A backend whose answer was on its way as the sequence unlocked.
  lockWith(true);
  enter(kAccount);
  const auto late = checker().pending;
  enter("pw");
  ASSERT_TRUE(delegate->getUnlocking());
  platform.loop.advance(2);
  delegate->lock();
  platform.loop.advance(0.41);
  late({Verdict::refused, {}});
  EXPECT_EQ(platform.logService.count(kRefused), 0);
  late({Verdict::accepted, {}});
  EXPECT_TRUE(delegate->isLockActive());
  EXPECT_FALSE(delegate->getUnlocking());
}

TEST_F(AccountPasswordTest, AnErrorIsLoggedOnceWithTheSystemsWordsAndTheSecretKeepsWorking) {
  lockWith(true);
  const std::string logged =
      "The account password could not be checked: Module is unknown. The unlock sequence still unlocks.";
  for (int attempt = 0; attempt < 3; ++attempt) {
    enter(kAccount);
    checker().answer(Verdict::error, "Module is unknown");
    EXPECT_TRUE(lockWindow().isVisible());
    EXPECT_FALSE(delegate->getUnlocking());
  }
  EXPECT_EQ(platform.logService.count(logged), 1);
  EXPECT_EQ(platform.logService.count(kRefused), 0);
  EXPECT_FALSE(logMentions(kAccount));
  // The secret in the field is never sent to be checked.
  enter("pw");
  EXPECT_TRUE(delegate->getUnlocking());
  EXPECT_EQ(checker().checked.size(), 3u);
  platform.loop.advance(2);

  // The blind sequence too.
  delegate->lock();
  platform.loop.advance(0.41);
  lockWindow().mouseDown({0, 0});
  platform.press(35, u"p");
  platform.press(13, u"w");
  EXPECT_TRUE(delegate->getUnlocking());
}

TEST_F(AccountPasswordTest, WithTheOptionOffTheTextIsNeverChecked) {
  lockWith(false);
  enter(kAccount);
  EXPECT_TRUE(checker().checked.empty());
  EXPECT_TRUE(shook());
  // As a wrong sequence always was: the text stays for the user to mend.
  EXPECT_EQ(field().stringValue(), kAccount);
  EXPECT_FALSE(delegate->getUnlocking());
}

TEST_F(AccountPasswordTest, TheCheckBoxTurnsTheOptionOnAndOffAtOnceAndStoresIt) {
  lockWith(false);
  auto& box = *delegate->outlets().preferences.accountPasswordCheck;
  EXPECT_FALSE(box.state());
  box.performClick();
  EXPECT_TRUE(delegate->settings().useAccountPassword);
  EXPECT_EQ(properties().at("useAccountPassword"), PlistValue(true));
  // Taken at the next Return, in the lock that runs.
  field().setStringValue("");
  enter(kAccount);
  EXPECT_EQ(checker().checked, (std::vector<std::string>{kAccount}));
  checker().answer(Verdict::refused);
  box.performClick();
  EXPECT_FALSE(delegate->settings().useAccountPassword);
  EXPECT_EQ(properties().at("useAccountPassword"), PlistValue(false));
  enter(kAccount);
  EXPECT_EQ(checker().checked.size(), 1u);
}

}  // namespace
}  // namespace sg::test
