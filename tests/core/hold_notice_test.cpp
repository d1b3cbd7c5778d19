// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "support/delegate_fixture.h"

namespace sg::test {
namespace {

// Tests the line that tells the user another program keeps the keyboard or the pointer from the
// lock. The test presentation service plays that program: refuse makes it turn down the hold as
// the lock begins, and report sends a later state to a running lock. The notice is then looked up
// among the lock window's subviews, where it has to be last to lie on top.
constexpr const char* kKeyboardLine = "Another program holds the keyboard. Stillgate keeps trying.";
constexpr const char* kPointerLine = "Another program holds the pointer. Stillgate keeps trying.";

class HoldNoticeTest : public DelegateTest {
 protected:
  // Runs to the end of the lock transition, 0.4 seconds, when the lock-down is done.
  void lockFully() {
    delegate->lock();
    platform.loop.advance(0.4);
  }
  TextField& notice() { return *delegate->elements().holdNotice; }
  // The line as the user sees it: on the lock window, above everything else.
  bool noticeShown() {
    const auto& subs = lockWindow().contentView()->subviews();
    // The empty check comes first because back() on an empty vector is undefined.
    return !subs.empty() && subs.back() == delegate->elements().holdNotice && !notice().isHidden();
  }
};

struct RefusalCase {
  InputRefusal refusal;
  const char* line;  // null: nothing shown
};

TEST_F(HoldNoticeTest, WhatIsKeptFromTheLockIsTold) {
  // With both refused the keyboard's line is the one shown. The last row, nothing refused, comes
  // after rows that showed a line and so checks that it goes away.
  const RefusalCase cases[] = {
      {{true, false}, kKeyboardLine},
      {{false, true}, kPointerLine},
      {{true, true}, kKeyboardLine},
      {{false, false}, nullptr},
  };
  startWith({});
  lockFully();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "keyboard " << c.refusal.keyboard << ", pointer " << c.refusal.pointer);
    platform.presentationService.report(c.refusal);
    EXPECT_EQ(noticeShown(), c.line != nullptr);
    if (c.line) {
      EXPECT_EQ(notice().stringValue(), c.line);
    }
  }
}

TEST_F(HoldNoticeTest, RefusedHoldShowsTheLineAtTheFootOfTheLockScreenUntilTheInputIsHad) {
  startWith({});
  platform.screensService.frames = {makeRect(0, 0, 1280, 800)};
  platform.presentationService.refuse = true;
  lockFully();
  ASSERT_TRUE(noticeShown());
  EXPECT_EQ(notice().stringValue(), kKeyboardLine);
  // Centred along the bottom of the screen locked, inside it.
  const Rect frame = notice().frame();
  // 640 is half the width of 1280; 400 below is half the height, which keeps the line in the lower
  // half.
  EXPECT_DOUBLE_EQ(frame.origin.x + frame.size.width / 2, 640);
  EXPECT_GT(frame.origin.y, 0);
  EXPECT_LT(frame.origin.y + frame.size.height, 400);
  // The log line stays as it was.
  EXPECT_EQ(platform.logService.count("Error.  Make sure you have a valid combination of options."), 1);

  // The other program lets go and the next try gets both.
  platform.presentationService.report({});
  EXPECT_FALSE(noticeShown());
  EXPECT_TRUE(delegate->getLocked());
}

TEST_F(HoldNoticeTest, EndOfTheLockTakesTheLineAwayAndTheNextLockStartsWithout) {
  startWith({});
  platform.presentationService.refuse = true;
  lockFully();
  ASSERT_TRUE(noticeShown());
  delegate->lockController().unlock();
  platform.loop.advance(1);
  const auto& subs = lockWindow().contentView()->subviews();
  // The view is taken out of the window, not merely hidden.
  EXPECT_EQ(std::find(subs.begin(), subs.end(), delegate->elements().holdNotice), subs.end());

  platform.presentationService.refuse = false;
  lockFully();
  EXPECT_FALSE(noticeShown());
  EXPECT_TRUE(delegate->getLocked());
}

}  // namespace
}  // namespace sg::test
