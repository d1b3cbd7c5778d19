// SPDX-License-Identifier: GPL-3.0-or-later
#include "lock/hold_notice.h"

#include "appearance/layout.h"
#include "platform/translatable.h"

namespace sg {

namespace {
constexpr Size kNoticeSize{520, 24};
constexpr double kNoticeBottom = 60;
}  // namespace

void HoldNotice::inputRefused(InputRefusal refusal) {
  auto& notice = *elements_.holdNotice;
  if (!refusal.any()) {
    notice.removeFromSuperview();
    return;
  }
  // The keyboard first: without it the password cannot be typed at all.
  notice.setStringValue(
      refusal.keyboard ? SG_TR("Stillgate", "Another program holds the keyboard. Stillgate keeps trying.")
                       : SG_TR("Stillgate", "Another program holds the pointer. Stillgate keeps trying."));
  const Size screen = layout_.lockScreenSize();
  notice.setFrame(
      makeRect((screen.width - kNoticeSize.width) / 2, kNoticeBottom, kNoticeSize.width, kNoticeSize.height));
  // Last, so that it lies above everything else on the lock window.
  elements_.window->contentView()->addSubview(elements_.holdNotice);
}

}  // namespace sg
