// SPDX-License-Identifier: GPL-3.0-or-later
#include "appearance/text_contrast.h"

#include <gtest/gtest.h>

#include "support/delegate_fixture.h"

namespace sg::test {
namespace {

// Checks the contrast formula on its own, then what the lock screen does with it. The first test
// compares contrastRatio with known values. The second starts the program with a picture or linen
// behind the items, picks a text colour in the preferences and looks at the shadows: an item with
// too little contrast gets an outline in the other colour, and one that reads keeps its usual
// shadow, or none in the flat look. The picture has to be registered before the start.
TEST(TextContrastTest, RatioRunsFromOneForTheSameColourToTwentyOneForBlackOnWhite) {
  struct Case {
    Color a, b;
    double ratio;
  };
  // The order of the colours does not matter. The values fit (lighter + 0.05) / (darker + 0.05) on
  // relative luminance: red has 0.2126, so white on it gives 1.05 / 0.2626, about 4.0, and blue
  // has 0.0722, so against black it gives 0.1222 / 0.05, about 2.44.
  for (const Case& c :
       {Case{Color::black(), Color::white(), 21}, Case{Color::white(), Color::black(), 21},
        Case{Color::white(), Color::white(), 1}, Case{{0.5, 0.5, 0.5, 1}, Color::white(), 3.98},
        Case{{0.5, 0.5, 0.5, 1}, Color::black(), 5.28}, Case{{1, 0, 0, 1}, Color::white(), 4.0},
        Case{{0, 0, 1, 1}, Color::black(), 2.44}})
    EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01)
        << c.a.red << " " << c.a.green << " " << c.a.blue << " on " << c.b.red << " " << c.b.green << " "
        << c.b.blue;
}

class TextContrastOnTheLockScreen : public DelegateTest {
 protected:
  static constexpr const char* kCustom = "file:///home/user/Pictures/sea.jpg";
};

TEST_F(TextContrastOnTheLockScreen, ItemsThatWouldNotReadAreOutlinedInTheOtherColourWhichStaysTheUsers) {
  // An outline has no offset, so it shows on every side of the item, while the ordinary shadows
  // below are shifted up or down.
  const Shadow whiteOutline{Color::white(0.9), 3, {0, 0}};
  const Shadow blackOutline{Color::black(0.9), 3, {0, 0}};
  const Shadow blackTextsShadow{Color::white(0.4), 0, {0, 1}};
  const Shadow whiteTextsShadow{Color::black(0.8), 2, {0, 2}};
  const Shadow whiteImagesShadow{Color::black(0.8), 2, {0, -2}};
  struct Case {
    std::string what;
    std::optional<std::string> picture;  // none: linen, which is black here
    int chosen;                          // the preferences' cell: 0 white, 1 black
    bool flat;
    // No value means that the item must have no shadow at all.
    std::optional<Shadow> text, image;
  };
  // Flat takes away the ordinary shadow but not the outline, since the item could not be read
  // without it. The limit lies somewhere between the 2.44 of black on blue, which is outlined, and
  // the 4.0 of white on red, which is not.
  for (const Case& c : {
           Case{"black on a dark picture", "1440x900 0.1 0.1 0.15", 1, false, whiteOutline, whiteOutline},
           Case{"black on a dark picture, flat", "1440x900 0.1 0.1 0.15", 1, true, whiteOutline,
                whiteOutline},
           Case{"white on a dark picture", "1440x900 0.1 0.1 0.15", 0, false, whiteTextsShadow,
                whiteImagesShadow},
           Case{"white on a dark picture, flat", "1440x900 0.1 0.1 0.15", 0, true, std::nullopt,
                std::nullopt},
           Case{"white on a light picture", "1440x900 0.9 0.9 0.9", 0, false, blackOutline, blackOutline},
           Case{"black on a light picture", "1440x900 0.9 0.9 0.9", 1, false, blackTextsShadow,
                Shadow{Color::white(0.4), 0, {0, -1}}},
           // 4.0 against white: it reads, and keeps its shadow.
           Case{"white on red", "1440x900 1 0 0", 0, false, whiteTextsShadow, whiteImagesShadow},
           // 2.4 against black.
           Case{"black on blue", "1440x900 0 0 1", 1, false, whiteOutline, whiteOutline},
           Case{"black on linen", std::nullopt, 1, false, whiteOutline, whiteOutline},
           Case{"white on linen", std::nullopt, 0, false, whiteTextsShadow, whiteImagesShadow},
       }) {
    PlistDictionary options{{"flat", c.flat}};
    if (c.picture) {
      platform.workspaceService.files[kCustom] = *c.picture;
      options["desktopImageType"] = 2;
      options["desktopImageURL"] = kCustom;
    } else {
      options["desktopImageType"] = 1;
    }
    startWith(options);
    // The colour is chosen after the start, so the shadows have to be worked out again on the
    // click and not only when the program loads.
    delegate->outlets().preferences.textColorGroup->performClick(c.chosen);
    const auto& e = delegate->elements();
    EXPECT_EQ(e.time->textColor(), c.chosen == 1 ? Color::black() : Color::white()) << c.what;
    EXPECT_EQ(e.time->shadow(), c.text) << c.what;
    EXPECT_EQ(e.capslockText->shadow(), c.text) << c.what;
    // This item shows an image, yet it takes the shadow of the texts.
    EXPECT_EQ(e.doNotDisturb->shadow(), c.text) << c.what;
    EXPECT_EQ(e.batteryIndicator->shadow(), c.image) << c.what;
    EXPECT_EQ(e.mailImage->shadow(), c.image) << c.what;
  }
}

}  // namespace
}  // namespace sg::test
