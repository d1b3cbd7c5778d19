#include "platform/window.h"

namespace sg {

Window::Window(Rect frame) : frame_(frame), contentView_(std::make_shared<View>()) {
  contentView_->setFrame({{0, 0}, frame.size});
  contentView_->moveToWindow(this);
}

Window::~Window() { contentView_->moveToWindow(nullptr); }

void Window::setFrame(Rect frame) {
  if (frame_ == frame) return;
  frame_ = frame;
  contentView_->setFrame({{0, 0}, frame.size});
  didChange(WindowChange::frame);
}

void Window::setLevel(WindowLevel level) {
  level_ = level;
  didChange(WindowChange::level);
}

void Window::setAlphaValue(double alpha) {
  alpha_ = alpha;
  didChange(WindowChange::alpha);
}

void Window::setBackgroundColor(Color color) {
  backgroundColor_ = color;
  backgroundPattern_.reset();
  didChange(WindowChange::background);
}

void Window::setBackgroundPattern(ImagePtr tile) {
  backgroundPattern_ = std::move(tile);
  didChange(WindowChange::background);
}

void Window::makeKeyAndOrderFront() {
  visible_ = true;
  key_ = true;
  didChange(WindowChange::visibility);
  didChange(WindowChange::keyStatus);
}

void Window::orderFront() {
  visible_ = true;
  didChange(WindowChange::visibility);
}

void Window::orderOut() {
  const bool wasKey = key_;
  visible_ = false;
  key_ = false;
  originAnimation_.reset();
  fadeAnimation_.reset();
  didChange(WindowChange::visibility);
  if (wasKey) didChange(WindowChange::keyStatus);
}

void Window::close() { orderOut(); }

void Window::animateOrigin(OriginAnimation animation) {
  originAnimation_ = animation;
  didChange(WindowChange::animation);
}

void Window::fadeIn(FadeAnimation animation) {
  fadeAnimation_ = animation;
  alpha_ = animation.to;
  didChange(WindowChange::animation);
}

}  // namespace sg
