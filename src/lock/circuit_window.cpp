// SPDX-License-Identifier: GPL-3.0-or-later
#include "lock/circuit_window.h"

namespace sg {

// Puts a picture the size of the first screen up at screenSaver level and takes it down again. One
// window is made at the first showing and reused, with its frame and content set afresh each time.
// Nothing is shown while no lock is active or once unlocking is set.
void CircuitWindow::showCircuitWindow() {
  if (state_.unlocking || !state_.lockActive) return;
  const Size size = firstScreen(platform_.screens()).size;
  if (!spare_) spare_ = platform_.createWindow({{0, 0}, size});
  circuit_ = spare_;
  circuit_->setFrame({{0, 0}, size});
  const auto& content = circuit_->contentView();
  content->removeSubviews();
  auto view = std::make_shared<ImageView>();
  view->setFrame({{0, 0}, size});
  view->setImageScaling(ImageScaling::axesIndependently);
  if (auto image = platform_.images().imageNamed("circuit.png")) {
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
  // spare_ still owns the window; only circuit() and isShowing() see it gone.
  circuit_.reset();
}

}  // namespace sg
