#include "status/mail_indicator.h"

#include <string>

#include "app/app_delegate.h"

namespace sg {

void MailIndicator::setMail(int count) {
  auto& d = delegate_;
  if (count == mailCount_) return;
  mailCount_ = count;
  std::string name = d.settings().textColor != 0 ? "mailblack" : "mailwhite";
  if (count >= 1 && count <= 9)
    name += std::to_string(count);
  else if (count != 0)
    name += "9+";
  auto image = d.imageNamed(name);
  if (image) image->setSize({25, 25});
  d.elements().mailImage->setImage(image);
}

void MailIndicator::updateMail() {
  auto& d = delegate_;
  if (!d.state().lockActive) {
    invalidate(d.timers().mailTimer);
    return;
  }
  if (scriptRunning_) return;
  scriptRunning_ = true;
  d.platform().scripts().run("Mail", [this](const ScriptResult& result) {
    scriptRunning_ = false;
    if (result.status == ScriptResult::Status::loadError)
      delegate_.log("Mail applescript load error: " + result.error);
    else if (result.status == ScriptResult::Status::runError)
      delegate_.log("Mail applescript run error: " + result.error);
  });
}

}  // namespace sg
