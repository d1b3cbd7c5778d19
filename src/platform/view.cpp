/*
 * Holds the view tree and the values a window's backend draws. A setter stores its value and calls
 * setNeedsDisplay, which passes the news to the window; several setters skip this when the value
 * is unchanged. addSubview and removeFromSuperview keep the parent's list, the child's superview
 * pointer and the window pointer of the whole subtree in step. A parent shares ownership of its
 * children, while the pointers back to the superview and window own nothing.
 */
#include "platform/view.h"

#include <algorithm>

#include "platform/window.h"

namespace sg {

void View::setFrame(Rect frame) {
  if (frame_ == frame) return;
  const Size oldSize = frame_.size;
  frame_ = frame;
  // Children are placed relative to this view, so a plain move leaves them alone. The new frame
  // must be stored first, because resizeSubviews reads it to work out the difference.
  if (oldSize != frame.size) resizeSubviews(oldSize);
  setNeedsDisplay();
}

namespace {
// Shares a change of the superview's extent among the flexible parts of one
// axis: the low margin, the length and the high margin.
void stretch(double delta, bool lowFlexible, bool lengthFlexible, bool highFlexible, double& origin,
             double& length) {
  // With a delta of 30 and a flexible low margin and length, each takes 15: the origin moves by 15
  // and the length grows by 15. A flexible high margin takes its share too, but needs no write,
  // being whatever space is left over.
  const int parts = int(lowFlexible) + int(lengthFlexible) + int(highFlexible);
  if (parts == 0) return;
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
    // Going through setFrame carries the resize down to the child's own subviews.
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
  // Leaving the old parent first keeps a view in one list at a time. Adding a view again to the
  // same parent moves it to the end, which hit testing takes as the top.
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
  // The parent reports the change, since this view has just lost its window.
  parent->setNeedsDisplay();
}

// Each removal shortens the list, so the loop looks at the back afresh instead of holding an
// iterator.
void View::removeSubviews() {
  while (!subviews_.empty()) subviews_.back()->removeFromSuperview();
}

Window* View::window() const { return window_; }

// A view outside a window changes silently.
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

void TextField::setStringValue(std::string text) {
  if (text_ == text) return;
  text_ = std::move(text);
  setNeedsDisplay();
}

void TextField::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  setNeedsDisplay();
}

void TextField::keyDown(const Event& event) {
  if (!editable_ || !enabled_) return;
  if (event.keyCode == keycode::returnKey || event.keyCode == keycode::keypadEnter) {
    performAction();
    return;
  }
  if (event.keyCode == keycode::deleteKey) {
    std::size_t end = text_.size();
    // Back over continuation bytes to the start of the last character.
    while (end > 0 && (static_cast<unsigned char>(text_[end - 1]) & 0xC0) == 0x80) --end;
    // Text is UTF-8, so one character may be several bytes. For "é" (C3 A9) the loop steps back
    // over A9 and this step takes C3, leaving end at 0. Empty text stays empty.
    if (end > 0) --end;
    text_.erase(end);
    setNeedsDisplay();
    return;
  }
  // Key combinations with Command or Control add no text.
  if (event.modifierFlags & (modifier::command | modifier::control)) return;
  // One control character rejects the whole event, so nothing is added in part.
  for (const char16_t c : event.characters)
    if (c < 0x20 || c == 0x7F) return;
  text_ += toUtf8(event.characters);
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

// Reports nothing itself; callers do so once the tree is consistent. Null detaches the whole
// subtree.
void View::moveToWindow(Window* window) {
  window_ = window;
  for (const auto& child : subviews_) child->moveToWindow(window);
}

}  // namespace sg
