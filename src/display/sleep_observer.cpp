#include "display/sleep_observer.h"

#include "app/app_delegate.h"

namespace sg {

void SleepObserver::sleep() {
  if (delegate_.settings().lockOnWakeVariable) delegate_.lock();
}

void SleepObserver::wakeClick() {
  if (delegate_.isLockActive()) delegate_.simulateClick();
}

}  // namespace sg
