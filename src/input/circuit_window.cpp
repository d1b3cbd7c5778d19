/*
 * Fills a window the size of the first screen with a picture while the lock is on. The window is
 * made once in spare_ and shared with circuit_, which is set at each showing and emptied by
 * release, so circuit() is null outside a showing.
 */
#include "input/circuit_window.h"

#include "app/app_delegate.h"

namespace sg {

void CircuitWindow::showCircuitWindow() {
  auto& d = delegate_;
  if (d.getUnlocking() || !d.isLockActive()) return;
  const auto screens = d.platform().screens().screens();
  const Size size = screens.empty() ? Size{} : screens.front().size;
  if (!spare_) spare_ = d.platform().createWindow({{0, 0}, size});
  circuit_ = spare_;
  circuit_->setFrame({{0, 0}, size});
  const auto& content = circuit_->contentView();
  // A reused window still holds the previous showing's picture.
  content->removeSubviews();
  auto view = std::make_shared<ImageView>();
  view->setFrame({{0, 0}, size});
  view->setImageScaling(ImageScaling::axesIndependently);
  if (auto image = d.imageNamed("circuit.png")) {
    image->setSize(size);
    view->setImage(image);
  }
  content->addSubview(view);
  circuit_->setLevel(WindowLevel::screenSaver);
  circuit_->orderFront();
}

void CircuitWindow::orderOut() {
  if (circuit_) circuit_->orderOut();
}

void CircuitWindow::release() {
  if (!circuit_) return;
  circuit_->orderOut();
  circuit_->setLevel(WindowLevel::normal);
  circuit_.reset();
}

}  // namespace sg
