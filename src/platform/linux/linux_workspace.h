#pragma once

#include "platform/services/workspace.h"

namespace sg {

class LinuxWorkspace : public Workspace {
 public:
  // Local files only ("file://" URLs or absolute paths): a lock screen
  // fetches nothing from the network.
  std::optional<std::string> contentsOfURL(const std::string& url) const override;
  void openURL(const std::string& url) override;
  std::string desktopImageURLForScreen(Rect screen) const override;
  ImagePtr desktopImage(const std::string& url, Size bound) override;
};

}  // namespace sg
