// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/forwarded_keys.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <QCoreApplication>
#include <cstdlib>
#include <string>

#include "platform/linux/x11/key_codes.h"

namespace sg::test {
namespace {

// The native event filter wants an application.
void ensureApplication() {
  static int argc = 1;
  static char name[] = "linux_tests";
  static char* argv[] = {name, nullptr};
  static const QCoreApplication application(argc, argv);
}

constexpr std::uint8_t kA = 38, kE = 26, kY = 29, kZ = 52, kApostrophe = 48, kCapsLock = 66;
constexpr std::uint16_t kShift = 1, kSecondGroup = 1 << 13;

// The keys as a keyboard of these layouts makes them, each keymap compiled
// from its text as the server hands it over; `layout` names the one that
// the next change brings.
class ForwardedKeysTest : public ::testing::Test {
 protected:
  // Before the keys, which read the compose table of the locale.
  const bool ready_ = [] {
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    ensureApplication();
    return true;
  }();
  std::string layout = "us";
  std::string variant;
  ForwardedKeys keys{[this](xkb_context* context) {
    const xkb_rule_names names{"evdev", "pc105", layout.c_str(), variant.c_str(), ""};
    xkb_keymap* named = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    char* text = xkb_keymap_get_as_string(named, XKB_KEYMAP_FORMAT_TEXT_V1);
    xkb_keymap* keymap =
        xkb_keymap_new_from_string(context, text, XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    std::free(text);
    xkb_keymap_unref(named);
    return keymap;
  }};

  std::u16string typed(std::uint8_t keycode, std::uint16_t state = 0) {
    const auto event = keys.translate(true, keycode, state, ++time_);
    return event ? event->characters : u"(none)";
  }

 private:
  std::uint32_t time_ = 0;
};

TEST_F(ForwardedKeysTest, EachKeyTypesWhatItsLayoutMakesOfIt) {
  EXPECT_EQ(typed(kA), u"a");
  EXPECT_EQ(typed(kA, kShift), u"A");
  EXPECT_EQ(typed(kY), u"y");

  layout = "de";
  keys.keymapChanged();
  EXPECT_EQ(typed(kY), u"z");
  EXPECT_EQ(typed(kZ, kShift), u"Y");
  // The key keeps its place on the keyboard, whatever the layout.
  EXPECT_EQ(keys.translate(true, kZ, 0, 100)->keyCode, virtualKeyCode(kZ));

  layout = "us,ru";
  keys.keymapChanged();
  EXPECT_EQ(typed(kA), u"a");
  EXPECT_EQ(typed(kA, kSecondGroup), u"ф");
}

TEST_F(ForwardedKeysTest, ADeadKeyComposesWithTheNextKey) {
  layout = "us";
  variant = "intl";
  keys.keymapChanged();
  EXPECT_EQ(typed(kApostrophe), u"(none)");
  EXPECT_EQ(typed(kE), u"é");
  EXPECT_EQ(typed(kE), u"e");
}

TEST_F(ForwardedKeysTest, CapsLockChangesTheFlagsAndTypesNothing) {
  const auto event = keys.translate(true, kCapsLock, 0, 1);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->type, Event::flagsChanged);
  EXPECT_NE(event->modifierFlags & modifier::capsLock, 0u);
}

}  // namespace
}  // namespace sg::test
