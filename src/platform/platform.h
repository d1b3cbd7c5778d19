// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"
#include "platform/run_loop.h"
#include "platform/services/account_password.h"
#include "platform/services/brightness.h"
#include "platform/services/dialogs.h"
#include "platform/services/events.h"
#include "platform/services/hot_keys.h"
#include "platform/services/images.h"
#include "platform/services/locale.h"
#include "platform/services/log.h"
#include "platform/services/login_items.h"
#include "platform/services/music_player.h"
#include "platform/services/paths.h"
#include "platform/services/power_sources.h"
#include "platform/services/presentation.h"
#include "platform/services/screens.h"
#include "platform/services/scripting.h"
#include "platform/services/scripts.h"
#include "platform/services/status_bar.h"
#include "platform/services/synthetic_input.h"
#include "platform/services/system_notifications.h"
#include "platform/services/text_measurement.h"
#include "platform/services/workspace.h"
#include "platform/window.h"

namespace sg {

// Everything the core needs of the desktop, reached only through here.
class Platform {
 public:
  // Virtual, so that deleting through a Platform pointer runs the backend's own destructor.
  virtual ~Platform() = default;

  virtual RunLoop& runLoop() = 0;
  // A call through Platform takes borderless from here, even if an override declares another
  // default.
  virtual WindowPtr createWindow(Rect frame, WindowStyle style = WindowStyle::borderless) = 0;

  virtual Screens& screens() = 0;
  virtual PowerSources& powerSources() = 0;
  virtual MusicPlayer& musicPlayer() = 0;
  virtual TextMeasurement& textMeasurement() = 0;
  virtual Presentation& presentation() = 0;
  virtual Brightness& brightness() = 0;
  virtual SyntheticInput& syntheticInput() = 0;
  virtual SystemNotifications& notifications() = 0;
  virtual Scripts& scripts() = 0;
  virtual Scripting& scripting() = 0;
  virtual Images& images() = 0;
  virtual Workspace& workspace() = 0;
  virtual Paths& paths() = 0;
  virtual Locale& locale() = 0;
  virtual Log& log() = 0;
  virtual LoginItems& loginItems() = 0;
  virtual Dialogs& dialogs() = 0;
  virtual Events& events() = 0;
  virtual StatusBar& statusBar() = 0;
  virtual HotKeys& hotKeys() = 0;
  virtual AccountPassword& accountPassword() = 0;
  // Ends the program after the current event.
  virtual void terminate() = 0;
};

}  // namespace sg
