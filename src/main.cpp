#include "app/app_delegate.h"
#include "platform/linux/linux_platform.h"

int main(int argc, char** argv) {
  sg::LinuxPlatform platform(argc, argv);
  sg::AppDelegate delegate(platform);
  delegate.awakeFromNib();
  delegate.applicationDidFinishLaunching();
  if (platform.restartedLocked()) delegate.lock();
  return platform.exec();
}
