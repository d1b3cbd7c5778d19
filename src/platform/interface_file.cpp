/*
 * Builds the window and controls in code, laid out on a fixed 1440 by 900 canvas whose
 * autoresizing masks say how each control moves once the window has another size. The view and the
 * two icon row anchors go into the window's content view here, while the time label and the
 * password field are handed back without a superview.
 */
#include "platform/interface_file.h"

namespace sg {

namespace {

constexpr Size kDesignSize{1440, 900};

std::shared_ptr<TextField> makeTimeLabel() {
  auto time = std::make_shared<TextField>();
  // x is 720 - 200 = 520 and y 900 - 150 = 750, so the label is centred and its top, 830, lies 70
  // below the upper edge; the mask keeps that distance.
  time->setFrame(makeRect(kDesignSize.width / 2 - 200, kDesignSize.height - 150, 400, 80));
  time->setFont({"Lucida Grande", 64});
  time->setAlignment(TextAlignment::center);
  time->setAutoresizingMask(flexibleLeftMargin | flexibleRightMargin | flexibleBottomMargin);
  return time;
}

std::shared_ptr<TextField> makePasswordField() {
  auto field = std::make_shared<TextField>();
  field->setFrame(makeRect(kDesignSize.width / 2 - 110, kDesignSize.height / 2 - 140, 220, 26));
  field->setFont({"Lucida Grande", 15});
  field->setEditable(true);
  field->setSecure(true);
  field->setBezeled(true);
  field->setTextColor(Color::black());
  field->setBackgroundColor(Color::white());
  field->setAutoresizingMask(flexibleLeftMargin | flexibleRightMargin | flexibleBottomMargin |
                             flexibleTopMargin);
  return field;
}

}  // namespace

Outlets loadInterface(Platform& platform) {
  Outlets outlets;
  outlets.window = platform.createWindow({{0, 0}, kDesignSize});
  outlets.time = makeTimeLabel();
  outlets.enterPassword = makePasswordField();

  outlets.view = std::make_shared<View>();
  outlets.window->contentView()->addSubview(outlets.view);

  // The icon row hangs from the top-right corner.
  constexpr unsigned topRight = flexibleLeftMargin | flexibleBottomMargin;
  outlets.batteryIcon = std::make_shared<ImageView>();
  // The top is 872 + 25 = 897, 3 below the upper edge; the percent text ends at 853 + 12 = 865, 7
  // under the icon.
  outlets.batteryIcon->setFrame(makeRect(kDesignSize.width - 110, kDesignSize.height - 28, 25, 25));
  outlets.batteryIcon->setAutoresizingMask(topRight);
  outlets.percentText = std::make_shared<TextField>();
  outlets.percentText->setFrame(makeRect(kDesignSize.width - 111, kDesignSize.height - 47, 25, 12));
  outlets.percentText->setAutoresizingMask(topRight);
  // The anchors are placed, never shown.
  outlets.batteryIcon->setHidden(true);
  outlets.percentText->setHidden(true);
  outlets.window->contentView()->addSubview(outlets.batteryIcon);
  outlets.window->contentView()->addSubview(outlets.percentText);
  return outlets;
}

}  // namespace sg
