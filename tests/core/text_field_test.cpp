// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>

#include "platform/view.h"
#include "platform/window.h"

namespace sg::test {
namespace {

// Checks how a text field edits, selects and forgets its text, driven by key events built here
// without a real keyboard. An event carries both a key code, for the place on the keyboard, and
// the characters it produced, and several cases turn on which of the two decides. Most tests send
// the events straight to a field; the one about focus sends them through a window, which passes
// them to its first responder.
Event key(std::uint16_t code, std::u16string characters, std::uint64_t flags = 0) {
  return Event{Event::keyDown, 0, 0, code, std::move(characters), flags};
}

const Event kControlA = key(keycode::a, u"\x01", modifier::control);
// Delete and forward Delete carry the same character, so only the key code tells them apart.
const Event kDelete = key(keycode::deleteKey, u"\x7f");
const Event kControlDelete = key(keycode::deleteKey, u"\x7f", modifier::control);
const Event kForwardDelete = key(keycode::forwardDelete, u"\x7f");
const Event kEscape = key(keycode::escape, u"\x1b");
const Event kX = key(7, u"x");

TEST(TextFieldTest, EditsAsALineEditOfTheDesktop) {
  // The keys are sent in order to a field that holds the text, and then both what is left and
  // whether everything is selected are compared.
  struct Case {
    const char* what;
    bool secure;
    const char* text;
    std::vector<Event> keys;
    const char* left;
    bool selected;
  };
  for (const Case& c : {
           Case{"Control-A selects all", true, "slip", {kControlA}, "slip", true},
           Case{"what is typed replaces the selection", true, "slip", {kControlA, kX}, "x", false},
           Case{"Delete takes the selection away", true, "slip", {kControlA, kDelete}, "", false},
           Case{"so does forward Delete", true, "slip", {kControlA, kForwardDelete}, "", false},
           Case{"forward Delete at the end does nothing", true, "slip", {kForwardDelete}, "slip", false},
           Case{"a key that moves the cursor ends the selection",
                true,
                "slip",
                {kControlA, key(keycode::rightArrow, u""), kX},
                "slipx",
                false},
           Case{"Control-A with nothing to select", true, "", {kControlA, kX}, "x", false},
           Case{"the letter of a layout with Latin letters",
                true,
                "slip",
                {key(keycode::l, u"\x01", modifier::control)},
                "slip",
                true},
           Case{"the place of A on a layout without them",
                true,
                "slip",
                {key(keycode::a, u"\u0444", modifier::control)},
                "slip",
                true},
           Case{"another letter in the place of A",
                true,
                "slip",
                {key(keycode::a, u"\x11", modifier::control)},
                "slip",
                false},
           Case{"Control-Shift-A is no Control-A",
                true,
                "slip",
                {key(keycode::a, u"\x01", modifier::control | modifier::shift)},
                "slip",
                false},
           Case{"Delete takes the last character", false, "a\xc3\xa9", {kDelete}, "a", false},
           Case{"Control-Delete takes the last word", false, "one two  ", {kControlDelete}, "one ", false},
           Case{"in a secure field, all before the cursor", true, "one two", {kControlDelete}, "", false},
       }) {
    // A new field for each case keeps a selection from carrying over. The cursor stands at the end
    // of a text that was set, which is why forward Delete finds nothing to remove.
    TextField field;
    field.setEditable(true);
    field.setSecure(c.secure);
    field.setStringValue(c.text);
    for (const Event& e : c.keys) field.keyDown(e);
    EXPECT_EQ(field.stringValue(), c.left) << c.what;
    EXPECT_EQ(field.isAllSelected(), c.selected) << c.what;
  }
}

TEST(TextFieldTest, EscapeEmptiesOnlyAFieldThatAsksForIt) {
  for (const bool clears : {false, true}) {
    TextField field;
    field.setEditable(true);
    field.setSecure(true);
    field.setClearsOnEscape(clears);
    field.setStringValue("slip");
    field.keyDown(kEscape);
    EXPECT_EQ(field.stringValue(), clears ? "" : "slip") << clears;
  }
}

// Only the focused field can hold a selection: moving the focus drops it, and so does setting a
// text, even the same one again.
TEST(TextFieldTest, TheSelectionGoesWithTheFocusAndWithANewText) {
  Window window({{0, 0}, {300, 100}});
  auto first = std::make_shared<TextField>();
  auto second = std::make_shared<TextField>();
  for (const auto& field : {first, second}) {
    field->setEditable(true);
    field->setStringValue("slip");
    window.contentView()->addSubview(field);
  }
  window.makeFirstResponder(first.get());
  window.keyDown(kControlA);
  // Without this check the next expectation would also hold if Control-A had never selected
  // anything.
  ASSERT_TRUE(first->isAllSelected());
  window.makeFirstResponder(second.get());
  EXPECT_FALSE(first->isAllSelected());
  window.keyDown(kControlA);
  second->setStringValue("slip");
  EXPECT_FALSE(second->isAllSelected());
}

// A typed password is overwritten where it lay, not only let go of: the
// buffer stays the field's (a secure field never moves to a larger one
// while a hand types), so what it held can be read back there.
TEST(TextFieldTest, ASecureFieldOverwritesWhatItHeldWhenItLetsGo) {
  const Event kA = key(0, u"a");
  struct Case {
    const char* what;
    std::function<void(TextField&)> clear;
  };
  for (const Case& c : {
           Case{"a new text", [](TextField& f) { f.setStringValue(""); }},
           Case{"Control-Delete", [](TextField& f) { f.keyDown(kControlDelete); }},
           Case{"Escape", [](TextField& f) { f.keyDown(kEscape); }},
           Case{"Control-A and a key",
                [kA](TextField& f) {
                  // The key replaces the selection, so one character stays and the fifteen bytes
                  // behind it must be zero. The other ways leave the field empty, with all sixteen
                  // to check.
                  f.keyDown(kControlA);
                  f.keyDown(kA);
                }},
       }) {
    TextField field;
    field.setEditable(true);
    field.setSecure(true);
    field.setClearsOnEscape(true);
    const std::string typed = "hunter2-and-more";
    // The text is typed key by key, since the buffer has to be the one that typing fills. The key
    // code is the same each time, so the characters alone decide what is entered.
    for (const char ch : typed) field.keyDown(key(1, std::u16string(1, char16_t(ch))));
    ASSERT_EQ(field.stringValue(), typed);
    // This pointer is taken before clearing and is good only as long as the field keeps its
    // buffer.
    const char* buffer = field.stringValue().data();
    c.clear(field);
    // If the field had moved to another buffer, the old pointer would no longer be valid, so the
    // test has to stop here before it reads through it.
    ASSERT_EQ(field.stringValue().data(), buffer) << c.what;
    // Takes the bytes from the end of the present text up to the length of the typed one, which is
    // where the rest of the password lay.
    const std::string left(buffer + field.stringValue().size(), typed.size() - field.stringValue().size());
    EXPECT_EQ(left, std::string(left.size(), '\0')) << c.what;
  }
}

}  // namespace
}  // namespace sg::test
