// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/view.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/window.h"

namespace sg {

// Keeps the tree of views and the editing in its text fields. The setters here store a value and
// then ask for a redraw, which goes straight to the window: moveToWindow hands its pointer down a
// whole branch whenever one is attached or taken off, and without a window the request is dropped.
// A new size flows down through resizeSubviews, which calls setFrame on the children in turn. Keys
// enter through TextField::keyDown, and a secure field wipes characters before it erases or
// replaces them.
void View::setFrame(Rect frame) {
  if (frame_ == frame) return;
  const Size oldSize = frame_.size;
  frame_ = frame;
  // frame_ must already hold the new frame, since resizeSubviews compares it with the old size. A
  // mere move leaves the children alone, as their frames are relative to this view.
  if (oldSize != frame.size) resizeSubviews(oldSize);
  setNeedsDisplay();
}

namespace {
// Shares a change of the superview's extent among the flexible parts of one
// axis: the low margin, the length and the high margin.
void stretch(double delta, bool lowFlexible, bool lengthFlexible, bool highFlexible, double& origin,
             double& length) {
  const int parts = int(lowFlexible) + int(lengthFlexible) + int(highFlexible);
  if (parts == 0) return;
  // A flexible high margin takes its share as what is left over. With a delta of 30, both margins
  // flexible and the length fixed, the origin moves by 15 and the other 15 falls to the high
  // margin.
  const double share = delta / parts;
  if (lowFlexible) origin += share;
  if (lengthFlexible) length += share;
}
}  // namespace

void View::resizeSubviews(Size oldSize) {
  const double dx = frame_.size.width - oldSize.width;
  const double dy = frame_.size.height - oldSize.height;
  for (const auto& child : subviews_) {
    const unsigned mask = child->autoresizing_;
    if (mask == fixedMargins) continue;
    Rect f = child->frame_;
    stretch(dx, mask & flexibleLeftMargin, mask & flexibleWidth, mask & flexibleRightMargin, f.origin.x,
            f.size.width);
    stretch(dy, mask & flexibleBottomMargin, mask & flexibleHeight, mask & flexibleTopMargin, f.origin.y,
            f.size.height);
    child->setFrame(f);
  }
}

void View::setHidden(bool hidden) {
  if (hidden_ == hidden) return;
  hidden_ = hidden;
  setNeedsDisplay();
}

void View::setShadow(std::optional<Shadow> shadow) {
  shadow_ = shadow;
  setNeedsDisplay();
}

void View::setAlphaValue(double alpha) {
  if (alpha_ == alpha) return;
  alpha_ = alpha;
  setNeedsDisplay();
}

void View::setCornerRadius(double radius) {
  if (cornerRadius_ == radius) return;
  cornerRadius_ = radius;
  setNeedsDisplay();
}

// The frame's origin is where the anchor stands, so a new anchor shifts the view although frame_
// stays the same.
void View::setAnchorPoint(Point anchor) {
  anchorPoint_ = anchor;
  setNeedsDisplay();
}

void View::animateRotation(RotationAnimation animation) {
  rotationAnimation_ = animation;
  setNeedsDisplay();
}

void View::addSubview(const ViewPtr& view) {
  if (!view || view.get() == this) return;
  // A view has one superview at most. Adding it again to the same one moves it to the end of the
  // list, which is the top for mouse hits.
  view->removeFromSuperview();
  view->superview_ = this;
  subviews_.push_back(view);
  view->moveToWindow(window_);
  setNeedsDisplay();
}

void View::removeFromSuperview() {
  View* parent = superview_;
  if (!parent) return;
  // Keep ourselves alive while leaving the parent's list.
  ViewPtr self = shared_from_this();
  auto& siblings = parent->subviews_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
  superview_ = nullptr;
  moveToWindow(nullptr);
  // Asked of the parent, because this view has just lost its window and its own request would go
  // nowhere.
  parent->setNeedsDisplay();
}

void View::removeSubviews() {
  while (!subviews_.empty()) subviews_.back()->removeFromSuperview();
}

Window* View::window() const { return window_; }

void View::setNeedsDisplay() {
  if (window_) window_->contentChanged();
}

void ImageView::setImage(ImagePtr image) {
  image_ = std::move(image);
  setNeedsDisplay();
}

void ImageView::setImageScaling(ImageScaling scaling) {
  scaling_ = scaling;
  setNeedsDisplay();
}

namespace {

// Overwritten in a way that the compiler cannot leave out as a dead store.
void wipe(std::string& text, std::size_t from = 0) {
  // The length stays as it was, with zeros for characters, so callers replace, cut or drop the
  // text afterwards.
  if (from < text.size()) explicit_bzero(text.data() + from, text.size() - from);
}

// Room for any password typed by hand: a secure field's text never moves
// to a larger buffer, which would leave the old one behind unwiped.
constexpr std::size_t kSecureCapacity = 256;

}  // namespace

void TextField::setStringValue(std::string text) {
  // The same text still goes through while it is selected, to end the selection.
  if (text_ == text && !allSelected_) return;
  if (secure_) wipe(text_);
  text_ = std::move(text);
  allSelected_ = false;
  setNeedsDisplay();
}

void TextField::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  setNeedsDisplay();
}

namespace {

constexpr std::uint64_t kChordModifiers =
    modifier::shift | modifier::control | modifier::option | modifier::command;

// Control-A on any layout: the key that types a Latin A, which with Control
// types its control character; on a layout without Latin letters, the key
// where A is.
bool isControlA(const Event& event) {
  // Exactly Control among the four chord modifiers: Control-Shift-A does not count, while flags
  // outside the four are ignored.
  if ((event.modifierFlags & kChordModifiers) != modifier::control) return false;
  const std::u16string& c = event.characters;
  // A control character or ASCII letter decides by itself, so a key that types Q is refused even
  // where another layout has A. Other characters, such as a Cyrillic letter, leave it to the key's
  // place. The test against 0x80 keeps isalpha within the range it accepts.
  if (c.size() == 1 && (c[0] < 0x20 || (c[0] < 0x80 && std::isalpha(c[0]))))
    return c[0] == 0x01 || c[0] == u'a' || c[0] == u'A';
  return event.keyCode == keycode::a;
}

bool movesTheCursor(std::uint16_t keyCode) {
  switch (keyCode) {
    case keycode::leftArrow:
    case keycode::rightArrow:
    case keycode::upArrow:
    case keycode::downArrow:
    case keycode::home:
    case keycode::end:
      return true;
    default:
      return false;
  }
}

// Where the last character begins: back over the continuation bytes.
std::size_t lastCharacter(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
  // The loop stopped just past the character's first byte, so one more step back includes it. "aé"
  // is the bytes 61 C3 A9: end goes from 3 to 2 and the answer is 1. An empty text gives 0.
  return end > 0 ? end - 1 : 0;
}

// Where the word before the end begins, with the blanks after it.
std::size_t lastWord(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  while (end > 0 && !std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  // For "foo bar " end goes from 8 to 7 past the blank, then to 4 past the word, which leaves "foo
  // ".
  return end;
}

}  // namespace

void TextField::deselect() {
  if (!allSelected_) return;
  allSelected_ = false;
  setNeedsDisplay();
}

// The start must not lie beyond the end of the text, or erase throws. The wipe comes first because
// erase only shortens the string and leaves the old bytes in its buffer.
void TextField::eraseFrom(std::size_t start) {
  if (secure_) wipe(text_, start);
  text_.erase(start);
  allSelected_ = false;
  setNeedsDisplay();
}

void TextField::keyDown(const Event& event) {
  if (!editable_ || !enabled_) return;
  if (event.keyCode == keycode::returnKey || event.keyCode == keycode::keypadEnter) {
    performAction();
    return;
  }
  // Checked before the test further down that drops Control chords, which would swallow it.
  if (isControlA(event)) {
    allSelected_ = !text_.empty();
    setNeedsDisplay();
    return;
  }
  const bool controlOnly = (event.modifierFlags & kChordModifiers) == modifier::control;
  if (event.keyCode == keycode::deleteKey) {
    // From "foo bar" Delete leaves "foo ba" and Control-Delete "foo ". In an empty field both
    // starts are 0 and nothing is erased.
    if (allSelected_ || (controlOnly && secure_))
      eraseFrom(0);
    else
      eraseFrom(controlOnly ? lastWord(text_) : lastCharacter(text_));
    return;
  }
  // Nothing follows the cursor but what is selected.
  if (event.keyCode == keycode::forwardDelete) {
    if (allSelected_) eraseFrom(0);
    return;
  }
  if (event.keyCode == keycode::escape && clearsOnEscape_) {
    eraseFrom(0);
    return;
  }
  if (movesTheCursor(event.keyCode)) {
    deselect();
    return;
  }
  // Shift and Option pass, since they help to type characters. A dropped chord leaves the
  // selection as it is.
  if (event.modifierFlags & (modifier::command | modifier::control)) return;
  if (event.characters.empty()) return;
  // One control character turns the whole event away, before the selected text is erased or
  // anything is added.
  for (const char16_t c : event.characters)
    if (c < 0x20 || c == 0x7F) return;
  if (allSelected_) eraseFrom(0);
  allSelected_ = false;
  append(toUtf8(event.characters));
  setNeedsDisplay();
}

void TextField::append(std::string more) {
  // Growth is done by hand because the string's own would free the old buffer unwiped. With a
  // capacity of 256, adding 10 bytes to 250 needs 260, so 520 are reserved.
  if (secure_ && text_.size() + more.size() > text_.capacity()) {
    std::string larger;
    larger.reserve(2 * (text_.size() + more.size()));
    larger = text_;
    // Wiped before the swap, after which the old buffer belongs to larger and is freed at the end
    // of the block.
    wipe(text_);
    text_.swap(larger);
  }
  text_ += more;
  if (secure_) wipe(more);
}

void TextField::setPlaceholderString(std::string placeholder) {
  if (placeholder_ == placeholder) return;
  placeholder_ = std::move(placeholder);
  setNeedsDisplay();
}

void TextField::setFont(Font font) {
  font_ = std::move(font);
  setNeedsDisplay();
}

void TextField::setTextColor(Color color) {
  textColor_ = color;
  setNeedsDisplay();
}

void TextField::setBackgroundColor(std::optional<Color> color) {
  backgroundColor_ = color;
  setNeedsDisplay();
}

void TextField::setAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  setNeedsDisplay();
}

void TextField::setSecure(bool secure) {
  secure_ = secure;
  if (secure_) text_.reserve(kSecureCapacity);
  setNeedsDisplay();
}

void TextField::setBezeled(bool bezeled) {
  bezeled_ = bezeled;
  setNeedsDisplay();
}

void Button::setImage(ImagePtr image) {
  image_ = std::move(image);
  setNeedsDisplay();
}

void Button::setTitle(std::string title) {
  title_ = std::move(title);
  setNeedsDisplay();
}

void Button::setBordered(bool bordered) {
  bordered_ = bordered;
  setNeedsDisplay();
}

// Every view below must agree on the window, or redraw requests would go to the wrong one. No
// redraw is asked for here; that is left to the callers.
void View::moveToWindow(Window* window) {
  window_ = window;
  for (const auto& child : subviews_) child->moveToWindow(window);
}

}  // namespace sg
