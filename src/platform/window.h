// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/geometry.h"
#include "platform/image.h"
#include "platform/view.h"

namespace sg {

class Toolbar;

// Stacking among our own windows: lock windows above the circuit window
// above everything else.
enum class WindowLevel { normal = 0, screenSaver = 1, shielding = 2 };

// A move of the window's origin through the points of a path, in straight
// lines, at an even pace.
struct OriginAnimation {
  std::vector<Point> path;
  double duration = 0;
  bool operator==(const OriginAnimation&) const = default;
};

struct FadeAnimation {
  double from = 0;
  double to = 1;
  double duration = 0;
  bool operator==(const FadeAnimation&) const = default;
};

// Borderless windows cover screens and stay out of the window manager's
// hands; titled ones are ordinary desktop windows; form windows are titled
// windows whose controls are the desktop's own.
enum class WindowStyle { borderless, titled, form };

// A top-level window. The values live here; a backend subclass shows them.
class Window {
 public:
  explicit Window(Rect frame, WindowStyle style = WindowStyle::borderless);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  WindowStyle style() const { return style_; }
  const std::string& title() const { return title_; }
  void setTitle(std::string title);

  Rect frame() const { return frame_; }
  void setFrame(Rect frame);
  void setFrameOrigin(Point origin) { setFrame({origin, frame_.size}); }
  // The backend moves the window there over a short time.
  void setFrame(Rect frame, bool animate);
  bool isFrameAnimated() const { return frameAnimated_; }

  WindowLevel level() const { return level_; }
  void setLevel(WindowLevel level);
  double alphaValue() const { return alpha_; }
  void setAlphaValue(double alpha);

  // A plain colour, or an image tiled over the window.
  Color backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(Color color);
  const ImagePtr& backgroundPattern() const { return backgroundPattern_; }
  void setBackgroundPattern(ImagePtr tile);

  const ViewPtr& contentView() const { return contentView_; }
  // The view keeps its own size, at the bottom of the window; what it
  // leaves above belongs to the toolbar.
  void setContentView(ViewPtr view);
  const std::shared_ptr<Toolbar>& toolbar() const { return toolbar_; }
  void setToolbar(std::shared_ptr<Toolbar> toolbar);
  View* firstResponder() const { return firstResponder_; }
  void makeFirstResponder(View* view);

  bool isVisible() const { return visible_; }
  bool isKeyWindow() const { return key_; }
  void makeKeyAndOrderFront();
  void orderFront();
  void orderOut();
  // Closing hides the window and gives up key status; it can be shown again.
  void close();
  // Whether the window manager's close request closes the window: titled
  // windows close, unless they must be answered first; borderless ones
  // never do.
  void setClosable(bool closable) { closable_ = closable; }
  // The window manager asked to close the window.
  void performClose();

  // The origin travels along the path and rests where setFrameOrigin put it.
  void animateOrigin(OriginAnimation animation);
  void fadeIn(FadeAnimation animation);
  const std::optional<OriginAnimation>& originAnimation() const { return originAnimation_; }
  const std::optional<FadeAnimation>& fadeAnimation() const { return fadeAnimation_; }

  // Called by views of this window when they change.
  void contentChanged() { contentDidChange(); }

  // Keys go to the first responder when it is an editable field, and
  // otherwise to the key handler.
  void setKeyHandler(KeyHandler* handler) { keyHandler_ = handler; }
  void keyDown(const Event& event);
  void flagsChanged(const Event& event);
  // A press of the main button at a point of the window (y up): a button
  // there is clicked, an editable field there takes the focus.
  void mouseDown(Point at);
  // Moves the focus to the next editable field, round to the first.
  void selectNextField();

 protected:
  // What a backend does as each part changes, after the window has taken
  // the change: it refreshes only that part, and a part it does not show
  // keeps these defaults.
  virtual void frameDidChange() {}
  virtual void levelDidChange() {}
  virtual void alphaDidChange() {}
  virtual void backgroundDidChange() {}
  // The content view was replaced, one of its views changed, or the focus
  // moved.
  virtual void contentDidChange() {}
  virtual void toolbarDidChange() {}
  virtual void titleDidChange() {}
  // Ordered front, also when it was already, or out.
  virtual void didOrderFront() {}
  virtual void didOrderOut() {}
  virtual void keyStatusDidChange() {}
  // An origin or fade animation was set.
  virtual void animationDidChange() {}

 private:
  Rect frame_;
  WindowStyle style_;
  std::string title_;
  WindowLevel level_ = WindowLevel::normal;
  double alpha_ = 1;
  Color backgroundColor_ = Color::black();
  ImagePtr backgroundPattern_;
  ViewPtr contentView_;
  std::shared_ptr<Toolbar> toolbar_;
  bool frameAnimated_ = false;
  View* firstResponder_ = nullptr;
  KeyHandler* keyHandler_ = nullptr;
  bool visible_ = false;
  bool key_ = false;
  bool closable_;
  std::optional<OriginAnimation> originAnimation_;
  std::optional<FadeAnimation> fadeAnimation_;
};

using WindowPtr = std::shared_ptr<Window>;

}  // namespace sg
