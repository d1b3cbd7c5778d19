// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/lock_image_choice.h"

#include "platform/translatable.h"
#include "shared/settings_keys.h"

namespace sg {

namespace {
constexpr int kCustom = 5;
constexpr int kOK = 1;
}  // namespace

void LockImageChoice::setType(int type) {
  settings_.lockImageType = type;
  store_.writeKey(keys::lockImageType, std::int64_t{type});
}

void LockImageChoice::chooseDefault(int type) {
  setType(type);
  defaultLockImage();
}

void LockImageChoice::chooseNamed(int type, const char* image) {
  setType(type);
  elements_.lockImage->setImage(platform_.images().imageNamed(image));
}

void LockImageChoice::defaultLockImage() {
  static constexpr const char* images[] = {"LOCK-2", "LOCK-BLUE", "LOCK-BLACK"};
  store_.writeKey(keys::lockImageType, std::int64_t{settings_.lockImageType});
  // A type outside 0 to 2 leaves the image on screen as it is.
  const int type = settings_.lockImageType;
  if (type >= 0 && type < int(std::size(images)))
    elements_.lockImage->setImage(platform_.images().imageNamed(images[type]));
}

void LockImageChoice::customLockImage() {
  platform_.dialogs().openPanel(*outlets_.preferences, SG_TR("Stillgate", "Select a custom lock image."),
                                [this](int result, const std::string& url) { customChosen(result, url); });
}

void LockImageChoice::customChosen(int result, const std::string& url) {
  // The settings still hold the earlier type at this point, so selecting it undoes what the user
  // picked in the pop-up.
  const auto backToStored = [this] {
    outlets_.lockSelector->enableAndSelectItemAtIndex(settings_.lockImageType);
  };
  if (result != kOK) {
    backToStored();
    return;
  }
  // The bytes are decoded at the size of the image view; unreadable contents give a null image and
  // take the same way out as a file that is no picture.
  const auto bytes = platform_.workspace().contentsOfURL(url);
  ImagePtr image =
      bytes ? platform_.images().imageWithData(*bytes, elements_.lockImage->frame().size) : nullptr;
  // A file that is no picture is not taken, and the pop-up says so at once.
  if (!image) {
    backToStored();
    return;
  }
  setType(kCustom);
  store_.writeKey(keys::lockImageURL, url);
  elements_.lockImage->setImage(image);
}

}  // namespace sg
