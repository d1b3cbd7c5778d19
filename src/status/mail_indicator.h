#pragma once

namespace sg {

class AppDelegate;

// The unread-mail icon: the count arrives through the scripting interface,
// pushed by the mail script that runs every few seconds while locked.
class MailIndicator {
 public:
  explicit MailIndicator(AppDelegate& delegate) : delegate_(delegate) {}

  void setMail(int count);
  void updateMail();
  void setMailCount(int count) { mailCount_ = count; }
  int mailCount() const { return mailCount_; }

 private:
  AppDelegate& delegate_;
  int mailCount_ = 0;
  // A slow script is not started again before it ends.
  bool scriptRunning_ = false;
};

}  // namespace sg
