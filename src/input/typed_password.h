#pragma once

namespace sg {

class AppDelegate;
class TextField;

// The password typed into the lock screen's masked field.
class TypedPassword {
 public:
  explicit TypedPassword(AppDelegate& delegate) : delegate_(delegate) {}
  void passwordEntered(TextField& field);

 private:
  void shakeWindow();

  AppDelegate& delegate_;
};

}  // namespace sg
