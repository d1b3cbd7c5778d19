// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window.h"

#include <algorithm>
#include <utility>

#include "platform/controls.h"

namespace sg {

// Holds a window's state and routes its input into the tree of views. The setters store the new
// value first and then call a DidChange method, so that whatever it reads is already current. Keys
// go to the focused text field if it can take them, otherwise to the key handler; a mouse press is
// resolved by hitTest to a button or an editable field. The content view's tree points back at the
// window, so it is detached before the window goes or takes another.
Window::Window(Rect frame, WindowStyle style)
    : frame_(frame),
      style_(style),
      contentView_(std::make_shared<View>()),
      closable_(style != WindowStyle::borderless) {
  // Sized before it is attached, so that its redraw request finds no window and does not call into
  // one still being built.
  contentView_->setFrame({{0, 0}, frame.size});
  contentView_->moveToWindow(this);
}

Window::~Window() {
  // The toolbar and the content view are shared and may outlive the window, whose address both
  // hold.
  if (toolbar_) toolbar_->setChangeHandler({});
  contentView_->moveToWindow(nullptr);
}

void Window::setFrame(Rect frame) { setFrame(frame, false); }

void Window::setFrame(Rect frame, bool animate) {
  if (frame_ == frame) return;
  frame_ = frame;
  frameAnimated_ = animate;
  // With a toolbar the content view is not resized here.
  if (!toolbar_) contentView_->setFrame({{0, 0}, frame.size});
  frameDidChange();
}

void Window::setContentView(ViewPtr view) {
  if (!view || view == contentView_) return;
  // The focused view belongs to the tree that is about to leave.
  firstResponder_ = nullptr;
  contentView_->moveToWindow(nullptr);
  contentView_ = std::move(view);
  // Leaving an old superview also clears the view's window, so this must come before
  // moveToWindow(this).
  contentView_->removeFromSuperview();
  contentView_->setFrameOrigin({0, 0});
  contentView_->moveToWindow(this);
  contentDidChange();
}

void Window::setToolbar(std::shared_ptr<Toolbar> toolbar) {
  toolbar_ = std::move(toolbar);
  if (toolbar_) toolbar_->setChangeHandler([this] { toolbarDidChange(); });
  toolbarDidChange();
}

void Window::setTitle(std::string title) {
  title_ = std::move(title);
  titleDidChange();
}

void Window::setLevel(WindowLevel level) {
  level_ = level;
  levelDidChange();
}

void Window::setAlphaValue(double alpha) {
  alpha_ = alpha;
  alphaDidChange();
}

void Window::setBackgroundColor(Color color) {
  backgroundColor_ = color;
  // A plain colour replaces the pattern, while setting a pattern keeps the colour.
  backgroundPattern_.reset();
  backgroundDidChange();
}

void Window::setBackgroundPattern(ImagePtr tile) {
  backgroundPattern_ = std::move(tile);
  backgroundDidChange();
}

void Window::makeKeyAndOrderFront() {
  visible_ = true;
  key_ = true;
  didOrderFront();
  keyStatusDidChange();
}

void Window::orderFront() {
  visible_ = true;
  didOrderFront();
}

void Window::orderOut() {
  // Noted before key_ is cleared, so that the loss of key status is told only if the window had
  // it.
  const bool wasKey = key_;
  visible_ = false;
  key_ = false;
  originAnimation_.reset();
  fadeAnimation_.reset();
  didOrderOut();
  if (wasKey) keyStatusDidChange();
}

void Window::close() { orderOut(); }

void Window::performClose() {
  if (closable_) close();
}

void Window::animateOrigin(OriginAnimation animation) {
  originAnimation_ = std::move(animation);
  animationDidChange();
}

void Window::fadeIn(FadeAnimation animation) {
  fadeAnimation_ = animation;
  // The final value holds from the start: during a fade to 1, alpha_ already reads 1.
  alpha_ = animation.to;
  animationDidChange();
}

void Window::makeFirstResponder(View* view) {
  // A field that is focused again keeps its selection.
  if (auto* left = dynamic_cast<TextField*>(firstResponder_); left && left != view) left->deselect();
  firstResponder_ = view;
  contentDidChange();
}

namespace {
// Parents come before children and siblings in the order they were added, which makes the Tab
// order. A hidden view leaves out its whole branch.
void collectFields(View& view, std::vector<TextField*>& fields) {
  if (view.isHidden()) return;
  if (auto* field = dynamic_cast<TextField*>(&view); field && field->isEditable()) fields.push_back(field);
  for (const auto& child : view.subviews()) collectFields(*child, fields);
}
}  // namespace

void Window::selectNextField() {
  std::vector<TextField*> fields;
  collectFields(*contentView_, fields);
  if (fields.empty()) return;
  const auto current = std::find(fields.begin(), fields.end(), firstResponder_);
  // With fields A, B and C, B leads to C, and C or no focused field leads to A.
  makeFirstResponder(current == fields.end() || current + 1 == fields.end() ? fields.front()
                                                                            : *(current + 1));
}

void Window::keyDown(const Event& event) {
  auto* field = dynamic_cast<TextField*>(firstResponder_);
  if (field && field->isEditable() && !field->isHidden() && field->window() == this) {
    if (event.keyCode == keycode::tab)
      selectNextField();
    else
      field->keyDown(event);
    // A key the field ignores, as a disabled one does, still does not go on to the key handler.
    return;
  }
  if (keyHandler_) keyHandler_->keyDown(event);
}

void Window::flagsChanged(const Event& event) {
  if (keyHandler_) keyHandler_->flagsChanged(event);
}

namespace {
// The topmost shown view under a point given in the view's own frame.
View* hitTest(View& view, Point at) {
  if (view.isHidden()) return nullptr;
  const Rect f = view.frame();
  const Point anchor = view.anchorPoint();
  // The anchor is taken out to find the low corner. With origin (100, 50), size 40 by 20 and
  // anchor (0.5, 0.5) the corner is (80, 40), so the point (90, 45) becomes (10, 5).
  const Point local{at.x - (f.origin.x - anchor.x * f.size.width),
                    at.y - (f.origin.y - anchor.y * f.size.height)};
  // The far edges are outside, so views that share an edge do not both claim it. Children are not
  // hit beyond their parent's bounds.
  if (local.x < 0 || local.y < 0 || local.x >= f.size.width || local.y >= f.size.height) return nullptr;
  const auto& children = view.subviews();
  // Backwards, because the view added last lies on top.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (View* hit = hitTest(**it, local)) return hit;
  return &view;
}
}  // namespace

void Window::mouseDown(Point at) {
  // The content view fills the window, so its frame origin is the window's.
  const Rect f = contentView_->frame();
  View* hit = hitTest(*contentView_, {at.x + f.origin.x, at.y + f.origin.y});
  if (auto* button = dynamic_cast<Button*>(hit)) {
    button->performClick();
  } else if (auto* field = dynamic_cast<TextField*>(hit); field && field->isEditable()) {
    makeFirstResponder(field);
  }
}

}  // namespace sg
