// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/geometry.h"
#include "platform/image.h"

namespace sg {

class Window;
class View;
using ViewPtr = std::shared_ptr<View>;

// A swing of a view about its anchor, in radians, counter-clockwise with y
// up; an autoreversing swing comes back to where it began.
struct RotationAnimation {
  double from = 0;
  double to = 0;
  double duration = 0;
  bool autoreverses = false;
  bool operator==(const RotationAnimation&) const = default;
};

// Which parts of a view stretch when its superview changes size.
enum Autoresizing : unsigned {
  fixedMargins = 0,
  flexibleLeftMargin = 1,
  flexibleWidth = 2,
  flexibleRightMargin = 4,
  flexibleBottomMargin = 8,
  flexibleHeight = 16,
  flexibleTopMargin = 32,
};

// A node of a window's scene. The backend draws the tree; the core only
// changes the values.
class View : public std::enable_shared_from_this<View> {
 public:
  virtual ~View() = default;

  Rect frame() const { return frame_; }
  void setFrame(Rect frame);
  void setFrameSize(Size size) { setFrame({frame_.origin, size}); }
  void setFrameOrigin(Point origin) { setFrame({origin, frame_.size}); }

  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  const std::optional<Shadow>& shadow() const { return shadow_; }
  void setShadow(std::optional<Shadow> shadow);
  double alphaValue() const { return alpha_; }
  void setAlphaValue(double alpha);
  // Rounds the corners, and clips what the view draws to them.
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius);

  // Unit coordinates of the point the view turns about. The frame's origin
  // is where that point stands in the superview.
  Point anchorPoint() const { return anchorPoint_; }
  void setAnchorPoint(Point anchor);
  const std::optional<RotationAnimation>& rotationAnimation() const { return rotationAnimation_; }
  void animateRotation(RotationAnimation animation);

  void setAutoresizingMask(unsigned mask) { autoresizing_ = mask; }

  // A name for assistive technology where the view shows no title.
  const std::string& accessibleName() const { return accessibleName_; }
  void setAccessibleName(std::string name) { accessibleName_ = std::move(name); }

  void addSubview(const ViewPtr& view);
  void removeFromSuperview();
  void removeSubviews();
  View* superview() const { return superview_; }
  const std::vector<ViewPtr>& subviews() const { return subviews_; }

  Window* window() const;
  void setNeedsDisplay();

 private:
  friend class Window;
  void moveToWindow(Window* window);
  void resizeSubviews(Size oldSize);

  Rect frame_;
  bool hidden_ = false;
  std::optional<Shadow> shadow_;
  double alpha_ = 1;
  double cornerRadius_ = 0;
  Point anchorPoint_{0, 0};
  unsigned autoresizing_ = fixedMargins;
  std::string accessibleName_;
  std::optional<RotationAnimation> rotationAnimation_;
  View* superview_ = nullptr;
  Window* window_ = nullptr;
  std::vector<ViewPtr> subviews_;
};

// How an image view fits its image into its frame.
enum class ImageScaling {
  proportionallyDown = 0,
  axesIndependently = 1,
  none = 2,
  proportionallyUpOrDown = 3,
};

class ImageView : public View {
 public:
  const ImagePtr& image() const { return image_; }
  void setImage(ImagePtr image);
  ImageScaling imageScaling() const { return scaling_; }
  void setImageScaling(ImageScaling scaling);

 private:
  ImagePtr image_;
  ImageScaling scaling_ = ImageScaling::proportionallyDown;
};

enum class TextAlignment { left = 0, right = 1, center = 2 };

class TextField : public View {
 public:
  const std::string& stringValue() const { return text_; }
  void setStringValue(std::string text);
  const Font& font() const { return font_; }
  void setFont(Font font);
  Color textColor() const { return textColor_; }
  void setTextColor(Color color);
  const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<Color> color);
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment alignment);
  bool isEditable() const { return editable_; }
  void setEditable(bool editable) { editable_ = editable; }
  // A disabled field takes no keys.
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isSecure() const { return secure_; }
  // A secure field overwrites what it held before it lets go of it, so that
  // no typed password stays behind in memory that is given back.
  void setSecure(bool secure);
  bool isBezeled() const { return bezeled_; }
  void setBezeled(bool bezeled);
  // A text of the world's rather than ours, such as a track's title: shown
  // as it is, never translated. What the user types is never translated.
  bool isVerbatim() const { return verbatim_; }
  void setVerbatim(bool verbatim) { verbatim_ = verbatim; }
  // Shown, dimmed and never masked, while the field is empty.
  const std::string& placeholderString() const { return placeholder_; }
  void setPlaceholderString(std::string placeholder);

  // Editing by keys while the field has the focus, as in a line edit of
  // the desktop with its cursor at the end: characters are added there,
  // Delete takes the last one away and Control-Delete the word before it
  // (in a secure field all of the text, whose words are not to be told),
  // Control-A selects all of it for the next key to replace or delete,
  // and Return sends the action.
  void keyDown(const Event& event);
  bool isAllSelected() const { return allSelected_; }
  // The focus gone, so is the selection.
  void deselect();
  // Escape empties the field too.
  void setClearsOnEscape(bool clears) { clearsOnEscape_ = clears; }
  // A key let go while the field has the focus; a field that acts on its
  // own keys overrides it.
  virtual void keyUp(const Event&) {}

  // Sent when Return is pressed in an editable field.
  void setAction(std::function<void()> action) { action_ = std::move(action); }
  void performAction() const {
    if (action_) action_();
  }

 private:
  std::string text_;
  std::string placeholder_;
  Font font_;
  Color textColor_ = Color::black();
  std::optional<Color> backgroundColor_;
  TextAlignment alignment_ = TextAlignment::left;
  bool editable_ = false;
  bool enabled_ = true;
  bool secure_ = false;
  bool bezeled_ = false;
  bool verbatim_ = false;
  bool allSelected_ = false;
  bool clearsOnEscape_ = false;
  std::function<void()> action_;

  void eraseFrom(std::size_t start);
  void append(std::string more);
};

class Button : public View {
 public:
  const ImagePtr& image() const { return image_; }
  void setImage(ImagePtr image);
  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  bool isBordered() const { return bordered_; }
  void setBordered(bool bordered);

  void setAction(std::function<void()> action) { action_ = std::move(action); }
  void performClick() const {
    if (action_) action_();
  }

 private:
  ImagePtr image_;
  std::string title_;
  bool bordered_ = true;
  std::function<void()> action_;
};

}  // namespace sg
