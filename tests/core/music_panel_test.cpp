// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/delegate_fixture.h"

namespace sg::test {
namespace {

class MusicPanelTest : public DelegateTest {
 protected:
  TestMusicPlayer& player() { return platform.music; }
  const LockScreenElements& e() { return delegate->elements(); }
  std::string text() { return e().musicText->stringValue(); }
  // Empty when there is no image, so a comparison fails cleanly instead of following a null
  // pointer.
  std::string stateImage() {
    const auto& image = e().playPauseImage->image();
    return image ? image->name() : "";
  }

  void play(const std::string& name, PlayerState state = PlayerState::playing, double duration = 180,
            double position = 100.6) {
    player().running = true;
    player().state = state;
    player().position = position;
    player().track = Track{name, nullptr, duration};
  }
  void startAndLock(PlistDictionary options = {}) {
    options["showMusic"] = true;
    startWith(options);
    delegate->lock();
  }
  // `state` 0xA is a key's press, 0xB its release.
  void mediaKey(int code, int state = 0, bool repeat = false) {
    Event key;
    key.type = Event::systemDefined;
    key.subtype = 8;
    key.data1 = std::int64_t{code} << 16 | std::int64_t{state} << 8 | (repeat ? 1 : 0);
    for (const auto& observer : platform.eventsService.observers) observer(key);
  }
  void pressMediaKey(int code) {
    mediaKey(code, 0xA);
    mediaKey(code, 0xB);
  }
};

TEST_F(MusicPanelTest, PlayingTrackIsShownAndRedrawnAtItsEnd) {
  play("Blue in Green");
  player().track->artwork = platform.imagesService.imageNamed("cover");
  startAndLock();
  EXPECT_EQ(text(), "Now Playing: Blue in Green");
  EXPECT_EQ(stateImage(), "playwhite");
  const std::string shown = "Now Playing: Blue in Green";
  // The width follows the text at 7 per character plus 80: these 26 characters give 182 + 80 =
  // 262.
  EXPECT_EQ(e().musicText->frame(), makeRect(55, 0, 7.0 * double(shown.size()) + 80, 23));
  EXPECT_EQ(e().albumCover->frame(), makeRect(2, 2, 50, 50));
  ASSERT_TRUE(e().albumCover->image());
  EXPECT_EQ(e().albumCover->image()->name(), "cover");
  EXPECT_EQ(e().albumCover->image()->size(), (Size{50, 50}));
  EXPECT_EQ(e().albumCover->alphaValue(), 0.6);
  EXPECT_EQ(e().albumCover->cornerRadius(), 8);

  // 180 s long, 100 s in (the position in whole seconds): redrawn 80 s on.
  player().track->name = "So What";
  // With the fraction kept, 180 - 100.6 would bring the redraw at 79.4 s, inside this step.
  platform.loop.advance(79.9);
  EXPECT_EQ(text(), "Now Playing: Blue in Green");
  platform.loop.advance(0.2);
  EXPECT_EQ(text(), "Now Playing: So What");
}

TEST_F(MusicPanelTest, StreamWithoutALengthOrATrackPastItsEndIsNotRedrawnWithoutAPause) {
  play("Radio", PlayerState::playing, 0, 42);
  startAndLock();
  EXPECT_FALSE(delegate->music().musicTimer() && delegate->music().musicTimer()->isValid());
  // Past the end of a known length: once a second at most, until the
  // player moves on.
  play("Tune", PlayerState::playing, 180, 200);
  mediaKey(16);
  player().track->name = "Next";
  platform.loop.advance(0.9);
  EXPECT_EQ(text(), "Now Playing: Tune");
  platform.loop.advance(0.2);
  EXPECT_EQ(text(), "Now Playing: Next");
}

TEST_F(MusicPanelTest, EachStateHasItsImageAndPrefix) {
  struct Case {
    PlayerState state;
    int textColor;
    std::string text;
    std::string image;
  };
  // The colour is white for 0 and dark for any other value tried here, 5 included. Winding forward
  // or back puts no prefix before the name.
  for (const Case& c : {Case{PlayerState::paused, 0, "Now Paused: Tune", "pausewhite"},
                        Case{PlayerState::paused, 1, "Now Paused: Tune", "pauseblack"},
                        Case{PlayerState::fastForwarding, 0, "Tune", "FastForwardWhite"},
                        Case{PlayerState::rewinding, 1, "Tune", "Rewind"},
                        Case{PlayerState::playing, 5, "Now Playing: Tune", "playblack"}}) {
    play("Tune", c.state);
    startAndLock({{"textColor", c.textColor}});
    EXPECT_EQ(text(), c.text) << c.image;
    EXPECT_EQ(stateImage(), c.image);
    // Without artwork, the music note of the colouring.
    EXPECT_EQ(e().albumCover->image()->name(), c.textColor == 0 ? "MusicWhite" : "Music") << c.image;
  }
}

TEST_F(MusicPanelTest, StoppedKeepsTheStateImageAndAQuitPlayerEmptiesThePanelAtTheNextRedraw) {
  play("Tune");
  startAndLock();
  player().state = PlayerState::stopped;
  mediaKey(16);
  EXPECT_EQ(text(), "Tune");
  // Stopped has no image of its own, so the one drawn while playing remains, though the prefix
  // goes.
  EXPECT_EQ(stateImage(), "playwhite");

  player().running = false;
  platform.loop.advance(3);
  EXPECT_EQ(text(), "Tune");  // the one-second check only looks for play and pause
  mediaKey(16);
  EXPECT_EQ(text(), "");
  EXPECT_FALSE(e().albumCover->image());
  EXPECT_FALSE(e().playPauseImage->image());
}

TEST_F(MusicPanelTest, PlayAndPauseAreNoticedWithinASecond) {
  play("Tune");
  startAndLock();
  player().state = PlayerState::paused;
  platform.loop.advance(1.0);
  EXPECT_EQ(text(), "Now Paused: Tune");
  // While it stays paused nothing is drawn again.
  player().track->name = "Other";
  platform.loop.advance(3.0);
  EXPECT_EQ(text(), "Now Paused: Tune");
  // The change of state redraws the whole panel, so the name changed during the pause appears with
  // it.
  player().state = PlayerState::playing;
  platform.loop.advance(1.0);
  EXPECT_EQ(text(), "Now Playing: Other");
}

TEST_F(MusicPanelTest, MediaKeysRedrawAtOnceOrAfterTheTrackChanged) {
  play("One");
  startAndLock();
  player().track->name = "Two";
  // Key 19 changes the track, so the redraw waits a moment for the player to move on; drawn at
  // once, the panel could show the old track. Key 16 redraws at once.
  mediaKey(19);
  EXPECT_EQ(text(), "Now Playing: One");
  platform.loop.advance(0.2);
  EXPECT_EQ(text(), "Now Playing: Two");
  player().track->name = "Three";
  mediaKey(16);
  EXPECT_EQ(text(), "Now Playing: Three");

  // With the lock screen down the keys do nothing here.
  delegate->lockController().unlock();
  player().track->name = "Four";
  mediaKey(16);
  EXPECT_EQ(text(), "Now Playing: Three");
}

TEST_F(MusicPanelTest, APlayerThatGoesOrComesWhileLockedIsDrawnAtOnce) {
  play("Tune", PlayerState::paused);
  startAndLock();
  EXPECT_EQ(text(), "Now Paused: Tune");
  // Paused: no end-of-track timer, and the one-second check sees no change.
  player().running = false;
  player().change();
  EXPECT_EQ(text(), "");
  EXPECT_FALSE(e().albumCover->image());
  EXPECT_FALSE(e().playPauseImage->image());
  play("Other", PlayerState::paused);
  player().change();
  EXPECT_EQ(text(), "Now Paused: Other");
  EXPECT_EQ(stateImage(), "pausewhite");

  // A seek is a change too: the end of the track is then timed from there.
  play("Other", PlayerState::playing, 180, 170);
  player().change();
  player().track->name = "Last";
  platform.loop.advance(10.1);
  EXPECT_EQ(text(), "Now Playing: Last");

  delegate->lockController().unlock();
  platform.loop.advance(1);
  player().running = false;
  player().change();
  EXPECT_EQ(text(), "Now Playing: Last");
}

TEST_F(MusicPanelTest, MediaKeysAreToldToThePlayerOncePerPress) {
  play("Tune");
  startAndLock();
  pressMediaKey(16);
  pressMediaKey(19);
  pressMediaKey(20);
  pressMediaKey(17);
  // A release alone tells nothing, nor a key without its state, nor the
  // presses by which a held key repeats.
  mediaKey(16, 0xB);
  mediaKey(19);
  mediaKey(19, 0xA);
  for (int repeat = 0; repeat < 3; ++repeat) {
    mediaKey(19, 0xB);
    mediaKey(19, 0xA, true);
  }
  mediaKey(19, 0xB);
  EXPECT_EQ(player().told, (std::vector<std::string>{"playPause", "next", "previous", "next"}));

  // Without the panel too: while locked, nobody else hears the keys.
  player().told.clear();
  startWith({});
  delegate->lock();
  pressMediaKey(16);
  EXPECT_EQ(player().told, (std::vector<std::string>{"playPause"}));
  // With the lock screen down the desktop has the keys.
  delegate->lockController().unlock();
  platform.loop.advance(1);
  pressMediaKey(19);
  EXPECT_EQ(player().told, (std::vector<std::string>{"playPause"}));
}

}  // namespace
}  // namespace sg::test
