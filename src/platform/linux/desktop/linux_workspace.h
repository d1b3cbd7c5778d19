// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <map>
#include <memory>
#include <tuple>

#include "platform/services/workspace.h"

namespace sg {

class LinuxDesktopPictures;
class LinuxImages;
class LinuxScreens;

class LinuxWorkspace : public Workspace, public QAbstractNativeEventFilter {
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

  // A wallpaper setter naming a new root pixmap makes the screens' texts
  // for it be read again.
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  const LinuxScreens& screens_;
  LinuxImages& images_;
  std::unique_ptr<LinuxDesktopPictures> pictures_;
  // The root pixmap's text of each screen area as last read: a lock asks
  // for it on every screen, and it changes only with the root's property.
  mutable std::map<std::tuple<int, int, int, int>, std::string> rootPixmapURLs_;
};

}  // namespace sg
