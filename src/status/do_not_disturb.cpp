#include "status/do_not_disturb.h"

#include "app/app_delegate.h"

namespace sg {

void DoNotDisturb::updateDoNotDisturbImage() {
  auto& d = delegate_;
  auto image = d.imageNamed(d.settings().textColor == 0 ? "donotdisturbwhite" : "donotdisturbblack");
  if (image) image->setSize({25, 25});
  d.elements().doNotDisturb->setImage(image);
}

void DoNotDisturb::toggleDoNotDisturb() {
  auto& d = delegate_;
  auto& e = d.elements();
  if (e.enterPassword->isHidden()) {
    e.enterPassword->setHidden(false);
    return;
  }
  e.enterPassword->setStringValue("");
  e.window->makeFirstResponder(e.view.get());
  const auto field = e.enterPassword;
  d.platform().runLoop().performAfterDelay(0.2, [field] { field->setHidden(true); });
}

}  // namespace sg
