#pragma once

#include <memory>

#include "platform/services/workspace.h"

namespace sg {

class LinuxDesktopPictures;
class LinuxImages;
class LinuxScreens;

class LinuxWorkspace : public Workspace {
 public:
  LinuxWorkspace(const LinuxScreens& screens, LinuxImages& images);
  ~LinuxWorkspace() override;
  LinuxWorkspace(const LinuxWorkspace&) = delete;
  LinuxWorkspace& operator=(const LinuxWorkspace&) = delete;

  // Local files only ("file://" URLs or absolute paths): a lock screen
  // fetches nothing from the network.
  std::optional<std::string> contentsOfURL(const std::string& url) const override;
  void openURL(const std::string& url) override;
  std::string desktopImageURLForScreen(Rect screen) const override;
  ImagePtr desktopImage(const std::string& url, Size bound) override;

 private:
  const LinuxScreens& screens_;
  LinuxImages& images_;
  std::unique_ptr<LinuxDesktopPictures> pictures_;
};

}  // namespace sg
