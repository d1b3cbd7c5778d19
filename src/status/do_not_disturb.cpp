#include "status/do_not_disturb.h"

#include "app/app_delegate.h"

namespace sg {

void DoNotDisturb::updateDoNotDisturbImage() {
  auto& d = delegate_;
  d.elements().doNotDisturb->setImage(
      d.imageNamed(d.settings().textColor == 0 ? "donotdisturbwhite" : "donotdisturbblack"));
}

}  // namespace sg
