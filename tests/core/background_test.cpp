// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "appearance/fit_or_fill.h"
#include "support/delegate_fixture.h"

namespace sg::test {
namespace {

// Tests how the lock screen's background is chosen, sized and kept. The first test pins the
// arithmetic of fitOrFill by itself; the others store settings, put fake pictures and screens into
// the test platform, lock, and read the lock window's image, pattern and item colours. A fake
// picture is a string such as "1920x1080", with three colour parts after it where the colour
// matters. Built backgrounds outlive a lock, so several tests run more than one cycle to see what
// is built again and what is kept.
constexpr const char* kFailed =
    "Your background image could not be loaded, please make sure it is in your pictures folder.";

// The limit is on the whole overhang, both sides together. 3000x1000 on 1000x500 scales by 0.5 to
// 1500x500, 500 over, and fills; 3002x1000 becomes 1501 wide, 501 over, and is fitted inside the
// screen instead.
TEST(FitOrFillTest, FillsUnlessTooMuchWouldBeCut) {
  struct Case {
    int w, h, iw, ih;
    Size size;
    // True when linen is to be drawn behind the picture. The square on the square screen expects
    // it too, although that picture leaves no part of the screen free.
    bool linen;
  };
  // The second row worked out: filling 1280x1024 with 1600x900 needs the scale 1024/900, which
  // makes it 1820 wide and cuts 540. So the width decides instead: 1280/1600 is 0.8, and the
  // height is 720.
  for (const Case& c : {
           Case{1440, 900, 1920, 1080, {1600, 900}, false},                  // 80 cut at each side
           Case{1280, 1024, 1600, 900, {1280, 720}, true},                   // about 540 would be cut
           Case{1440, 900, 1024, 1024, {900, 900}, true},                    // square on landscape
           Case{1000, 1000, 500, 500, {1000, 1000}, true},                   // square on square
           Case{900, 1440, 500, 500, {900, 900}, true},                      // square on portrait
           Case{900, 1440, 1920, 1080, {900, 506.25}, true},                 // landscape on portrait
           Case{1440, 900, 2880, 1800, {1440, 900}, false},                  // the screen's proportions
           Case{1000, 500, 3000, 1000, {1500, 500}, false},                  // exactly 500 cut still fills
           Case{1000, 500, 3002, 1000, {1000, 1000 * 1000 / 3002.0}, true},  // 501 does not
           Case{1000, 500, 1000, 900, {1000, 900}, false},                   // cut at top and bottom
           Case{1000, 200, 1000, 900, {1000.0 * 200 / 900, 200}, true},      // 700 would be cut
       }) {
    const FitOrFill fit = fitOrFill(c.w, c.h, c.iw, c.ih);
    EXPECT_DOUBLE_EQ(fit.size.width, c.size.width) << c.w << "x" << c.h << " " << c.iw << "x" << c.ih;
    EXPECT_DOUBLE_EQ(fit.size.height, c.size.height) << c.w << "x" << c.h << " " << c.iw << "x" << c.ih;
    EXPECT_EQ(fit.linenBehind, c.linen) << c.w << "x" << c.h << " " << c.iw << "x" << c.ih;
  }
}

class BackgroundTest : public DelegateTest {
 protected:
  static constexpr const char* kCustom = "file:///home/user/Pictures/sea.jpg";
  static constexpr const char* kDesktop = "file:///home/user/Pictures/desk.png";

  const LockScreenElements& elements() { return delegate->elements(); }
  // Asks the view anew at each call, so a test sees the image of the latest build.
  const ImagePtr& picture() { return delegate->elements().background->image(); }
  // What the sheets on the preferences window told.
  std::vector<std::string> told() const {
    std::vector<std::string> messages;
    for (const auto& sheet : platform.dialogsService.sheets) messages.push_back(sheet.message);
    return messages;
  }

  // The picture is stored before startWith because the background is made at the start, before any
  // lock. The two keys set here replace entries of the same name in more.
  void startCustom(const std::string& picture, PlistDictionary more = {}) {
    platform.workspaceService.files[kCustom] = picture;
    more["desktopImageType"] = 2;
    more["desktopImageURL"] = kCustom;
    startWith(more);
  }
  // Needs no turn of the run loop as long as no closing transition is set: the unlock is then over
  // when the call returns.
  void lockAndUnlock() {
    delegate->lock();
    delegate->lockController().unlock();
  }
};

TEST_F(BackgroundTest, CustomPictureOnEveryScreen) {
  platform.screensService.frames = {makeRect(0, 0, 1440, 900), makeRect(1440, 0, 1280, 1024)};
  startCustom("1920x1080");
  delegate->lock();
  ASSERT_TRUE(picture());
  // 900/1080 gives the larger scale: 1920 becomes 1600, and 80 hang over at each side. The image
  // already has its final size, so the view must not scale it again.
  EXPECT_EQ(picture()->size(), (Size{1600, 900}));
  EXPECT_EQ(elements().background->imageScaling(), ImageScaling::none);
  EXPECT_EQ(elements().background->frame(), makeRect(0, 0, 1440, 900));

  ASSERT_EQ(elements().windows.size(), 2u);
  const auto& views = elements().windows[1]->contentView()->subviews();
  ASSERT_EQ(views.size(), 2u);
  // The further screen's picture lies lowest in its window, below the copy of the lock.
  const auto* further = dynamic_cast<const ImageView*>(views[0].get());
  ASSERT_TRUE(further && further->image());
  // This screen gets its own size: 1600x900 would lose about 540 when filling 1280x1024, so it is
  // fitted to 1280x720, with a shadow on the linen around it.
  EXPECT_EQ(further->image()->size(), (Size{1280, 720}));
  // The frame counts from the window's own corner, hence 0 and not 1440 for x.
  EXPECT_EQ(further->frame(), makeRect(0, 0, 1280, 1024));
  EXPECT_EQ(further->shadow(), (Shadow{Color::black(0.8), 4, {0, -1}}));
  EXPECT_EQ(elements().windows[1]->backgroundPattern()->name(), "linen");
  // The lock's copy stands on top.
  EXPECT_EQ(views[1]->frame(), makeRect(640 - 53.5, 512 - 79.5, 107, 159));
  // One decode for each size of screen, made before the lock.
  EXPECT_EQ(platform.imagesService.decoded.size(), 2u);
  delegate->lockController().unlock();
  // Looked at after the unlock, since a failed picture is told only then.
  EXPECT_TRUE(told().empty());
}

TEST_F(BackgroundTest, LinenAfterAPictureLeavesNothingOfIt) {
  startCustom("1920x1080");
  lockAndUnlock();
  ASSERT_TRUE(picture());
  delegate->settings().desktopImageType = 1;
  // Changing the setting in memory does not by itself mark the background as stale; clearing the
  // flag makes the next lock build it again.
  delegate->backgroundState().backgroundReady = false;
  delegate->lock();
  EXPECT_FALSE(picture());
  EXPECT_EQ(elements().window->backgroundPattern()->name(), "linen");
}

TEST_F(BackgroundTest, DesktopPictureIsBuiltAgainOnlyWhenItChanges) {
  const Rect main = makeRect(0, 0, 1440, 900);
  auto& workspace = platform.workspaceService;
  workspace.desktopURLs = {{main, kDesktop}};
  workspace.files[kDesktop] = "1440x900";
  startWith({{"desktopImageType", 0}});
  lockAndUnlock();
  lockAndUnlock();
  // One read covers the start and both locks: the URL stayed the same.
  EXPECT_EQ(workspace.desktopReads, std::vector<std::string>{kDesktop});
  EXPECT_EQ(delegate->backgroundState().lastDesktopURL, kDesktop);

  // Another picture, and one dimension of the screen changed: the new
  // picture is read, the size alone would not have made it.
  const std::string other = "file:///home/user/Pictures/other.png";
  workspace.files[other] = "1000x800";
  workspace.desktopURLs = {{makeRect(0, 0, 1440, 1000), other}};
  // The frames are set without a change being announced, so the lock itself has to find out what
  // differs.
  platform.screensService.frames = {makeRect(0, 0, 1440, 1000)};
  delegate->lock();
  EXPECT_EQ(workspace.desktopReads.back(), other);
  // 1440/1000 is the larger scale, 1.44, so 800 becomes 1152; the 152 over the screen's height are
  // within the limit.
  EXPECT_EQ(picture()->size(), (Size{1440, 1152}));
}

TEST_F(BackgroundTest, OneDimensionChangedKeepsTheBackground) {
  startCustom("1920x1080");
  lockAndUnlock();
  // The new contents are a probe: if the file were read again, the image's size would give it
  // away.
  platform.workspaceService.files[kCustom] = "800x600";
  delegate->backgroundState().backgroundReady = true;
  // Only the height differs from the screen the background was built for, and no change is
  // announced, so the old 1600x900 image stays.
  platform.screensService.frames = {makeRect(0, 0, 1440, 1000)};
  lockAndUnlock();
  EXPECT_EQ(picture()->size(), (Size{1600, 900}));
  // Now width and height both differ, which makes the lock build again and meet the 800x600
  // contents. 1024/600 is the larger scale and gives a width of about 1365.
  platform.screensService.frames = {makeRect(0, 0, 1280, 1024)};
  delegate->lock();
  EXPECT_DOUBLE_EQ(picture()->size().width, 800 * (1024 / 600.0));
  EXPECT_DOUBLE_EQ(picture()->size().height, 1024);
}

// In contrast to frames that are merely set, a change that is announced has to lay everything out
// again, even if one dimension stays the same.
TEST_F(BackgroundTest, EveryChangeOfTheScreensLaysTheLockScreenOutAgain) {
  struct Case {
    const char* what;
    std::vector<Rect> before;
    Rect after;
    // Whether the change comes during the lock or between two locks.
    bool whileLocked;
  };
  const std::vector<Rect> sideBySide{makeRect(0, 0, 1024, 768), makeRect(1024, 0, 1024, 768)};
  for (const Case& c : {
           Case{"two monitors become one as wide", sideBySide, makeRect(0, 0, 2048, 768), true},
           Case{"the height alone changes", {makeRect(0, 0, 1440, 900)}, makeRect(0, 0, 1440, 1050), true},
           Case{"both change", {makeRect(0, 0, 1440, 900)}, makeRect(0, 0, 1280, 1024), true},
           Case{"the width alone changes between locks", sideBySide, makeRect(0, 0, 2048, 768), false},
       }) {
    platform.screensService.frames = c.before;
    startCustom("1500x768", {{"showDoNotDisturb", true}, {"showShutDown", true}});
    delegate->lock();
    if (!c.whileLocked) delegate->lockController().unlock();
    platform.screensService.change({c.after});
    // Locked again for the row that changed the screens between locks, so that the checks below
    // look at a lock screen that is up in each row.
    if (!c.whileLocked) delegate->lock();

    const Size screen = c.after.size;
    EXPECT_EQ(lockWindow().frame(), c.after) << c.what;
    EXPECT_EQ(elements().background->frame(), c.after) << c.what;
    ASSERT_TRUE(picture()) << c.what;
    // Compared with fitOrFill itself, whose numbers have their own test. On 1440x1050 filling
    // would cut 610 from the width, so this row expects a fitted picture, while 2048x768 is
    // filled.
    EXPECT_EQ(picture()->size(), fitOrFill(int(screen.width), int(screen.height), 1500, 768).size) << c.what;
    // The icon row hangs from the top-right corner of the new screen.
    const Rect b = elements().batteryIcon->frame();
    // On the 2048x768 screen the battery icon stands at 1938, 740, and its neighbours are placed
    // from there: Do Not Disturb at 1963, 730 and mail at 1918, 730.
    EXPECT_EQ(b.origin.x, screen.width - 110) << c.what;
    EXPECT_EQ(b.origin.y, screen.height - 28) << c.what;
    EXPECT_EQ(elements().doNotDisturb->frame(), makeRect(b.origin.x + 25, b.origin.y - 10, 25, 25)) << c.what;
    EXPECT_EQ(elements().mailImage->frame(), makeRect(b.origin.x - 20, b.origin.y - 10, 25, 25)) << c.what;
    // The corner of the lock image, not its middle, is at the centre of the screen.
    EXPECT_EQ(elements().lockImage->frame().origin, (Point{screen.width / 2, screen.height / 2})) << c.what;
    // The rows that began with two monitors must have dropped the second window.
    EXPECT_EQ(elements().windows.size(), 1u) << c.what;
    delegate->lockController().unlock();
  }
}

TEST_F(BackgroundTest, PictureThatCannotBeHadShowsLinenAndIsToldOnceAtTheUnlock) {
  platform.screensService.frames = {makeRect(0, 0, 1440, 900), makeRect(1440, 0, 1280, 1024)};
  struct Case {
    std::string what;
    std::optional<std::string> contents;
  };
  for (const Case& c : {Case{"missing", std::nullopt}, Case{"not a picture", "GIF89a..."}}) {
    // Files and sheets of the round before would otherwise spoil the count of messages.
    platform.workspaceService.files.clear();
    if (c.contents) platform.workspaceService.files[kCustom] = *c.contents;
    platform.dialogsService.sheets.clear();
    startWith({{"desktopImageType", 2}, {"desktopImageURL", kCustom}});
    delegate->lock();
    EXPECT_FALSE(picture()) << c.what;
    EXPECT_EQ(elements().window->backgroundPattern()->name(), "linen") << c.what;
    EXPECT_EQ(elements().windows.at(1)->backgroundPattern()->name(), "linen") << c.what;
    delegate->lockController().unlock();
    // One message, though two screens went without the picture.
    EXPECT_EQ(told(), std::vector<std::string>{kFailed}) << c.what;
    lockAndUnlock();
    // The sheets were not cleared before the second cycle, so a repeated complaint would make this
    // 2.
    EXPECT_EQ(told().size(), 1u) << c.what;
  }
}

TEST_F(BackgroundTest, DesktopWithoutAPictureGetsLinenWithoutAComplaint) {
  startWith({{"desktopImageType", 0}});
  lockAndUnlock();
  EXPECT_FALSE(picture());
  EXPECT_EQ(elements().window->backgroundPattern()->name(), "linen");
  EXPECT_TRUE(told().empty());
  // A picture the desktop names but that cannot be read is told.
  platform.workspaceService.desktopURLs = {{makeRect(0, 0, 1440, 900), kDesktop}};
  // No flag is reset here: the desktop naming a picture where it named none is enough for the lock
  // to try again.
  lockAndUnlock();
  EXPECT_EQ(told(), std::vector<std::string>{kFailed});
}

// The stored URL of a readable picture must have no effect with this type.
TEST_F(BackgroundTest, ClearBackgroundIsSeeThroughWhileFurtherScreensShowLinen) {
  platform.screensService.frames = {makeRect(0, 0, 1440, 900), makeRect(1440, 0, 1280, 1024)};
  platform.workspaceService.files[kCustom] = "1920x1080";
  startWith({{"desktopImageType", 3}, {"desktopImageURL", kCustom}});
  // Before the lock the window is transparent as a whole; once it is up its alpha is 1 and only
  // its background colour lets the desktop through.
  EXPECT_EQ(elements().window->alphaValue(), 0);
  EXPECT_EQ(elements().window->backgroundColor(), Color::white(0));
  EXPECT_FALSE(elements().window->backgroundPattern());
  delegate->lock();
  EXPECT_FALSE(picture());
  EXPECT_EQ(elements().windows.at(1)->backgroundPattern()->name(), "linen");
  const auto* further =
      dynamic_cast<const ImageView*>(elements().windows[1]->contentView()->subviews()[0].get());
  // The image view is there but empty, so the linen of the window shows.
  EXPECT_FALSE(further->image());
  // Built again for a change of the screens while locked, it is no less
  // to be seen: no transition would bring it in again.
  platform.loop.advance(1);
  ASSERT_EQ(elements().window->alphaValue(), 1);
  // Goes from two screens to one while locked, which builds the window again at the new size.
  platform.screensService.change({makeRect(0, 0, 2720, 1024)});
  EXPECT_EQ(elements().window->alphaValue(), 1);
  EXPECT_EQ(elements().window->frame(), makeRect(0, 0, 2720, 1024));
  EXPECT_EQ(elements().window->backgroundColor(), Color::white(0));
}

// The colouring is settled at the start, so the rows need no lock. A white picture turns the
// stored 0 into 1, black items; the 0.8 grey turns 1 into 0, white items, with an outline.
TEST_F(BackgroundTest, ItemColouringFollowsTheLightnessUnderTheLock) {
  struct Case {
    std::string picture;
    int stored;
    int chosen;    // as written to the file
    // Differs from chosen in the last row alone: the file gets 1, while the 5 it held stays in
    // memory.
    int inMemory;  // as the program goes on
    // White on a light grey or on yellow does not read: outlined.
    bool outlined = false;
  };
  for (const Case& c : {Case{"1440x900 1 1 1", 0, 1, 1}, Case{"1440x900 0.8 0.8 0.8", 1, 0, 0, true},
                        Case{"1440x900 0.5 0.5 0.5", 1, 0, 0}, Case{"1440x900 1 1 0", 0, 0, 0, true},
                        Case{"1440x900 0 0 1", 0, 0, 0}, Case{"1440x900 1 1 1", 5, 1, 5}}) {
    startCustom(c.picture, {{"textColor", c.stored}});
    EXPECT_EQ(properties().at("textColor").intValue(), c.chosen) << c.picture;
    EXPECT_EQ(delegate->settings().textColor, c.inMemory) << c.picture;
    const bool black = c.chosen == 1;
    EXPECT_EQ(elements().time->textColor(), black ? Color::black() : Color::white()) << c.picture;
    // The password field is the reverse of the other items: its ground takes their colour and its
    // text the opposite one.
    EXPECT_EQ(elements().enterPassword->textColor(), black ? Color::white() : Color::black()) << c.picture;
    EXPECT_EQ(elements().enterPassword->backgroundColor(), black ? Color::black() : Color::white())
        << c.picture;
    // The row with 5 in memory is left out, as icon and shadow are expected to match the chosen
    // colour only where memory and file agree.
    if (c.inMemory == c.chosen) {
      EXPECT_EQ(elements().doNotDisturb->image()->name(), black ? "donotdisturbblack" : "donotdisturbwhite")
          << c.picture;
      const Shadow shadow = c.outlined ? Shadow{Color::black(0.9), 3, {0, 0}}
                            : black    ? Shadow{Color::white(0.4), 0, {0, 1}}
                                       : Shadow{Color::black(0.8), 2, {0, 2}};
      EXPECT_EQ(elements().time->shadow(), shadow) << c.picture;
    }
  }
}

TEST_F(BackgroundTest, LinenKeepsTheColouring) {
  // The same white picture turns 0 into 1 when it is the background. With linen it must not be
  // consulted, so the 0 stays.
  platform.workspaceService.files[kCustom] = "1440x900 1 1 1";
  startWith({{"desktopImageType", 1}, {"textColor", 0}, {"desktopImageURL", kCustom}});
  delegate->lock();
  EXPECT_EQ(properties().at("textColor").intValue(), 0);
  EXPECT_EQ(elements().time->textColor(), Color::white());
}

}  // namespace
}  // namespace sg::test
