#include "status/caps_lock_notice.h"

#include "app/app_delegate.h"

namespace sg {

void CapsLockNotice::capslockOn() {
  auto& d = delegate_;
  if (!d.settings().showCapslock) return;
  const Size size = d.lockScreenSize();
  auto& notice = *d.elements().capslockText;
  notice.setStringValue("Caps Lock Is On");
  notice.setFrame(makeRect(size.width - 140, 0, 140, 23));
}

void CapsLockNotice::capslockOff() {
  if (delegate_.settings().showCapslock) delegate_.elements().capslockText->setStringValue("");
}

}  // namespace sg
