// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/scene_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/linux/qt/translations.h"
#include "platform/linux/x11/linux_window.h"
#include "platform/view.h"

namespace sg {

namespace {

// The view's frame in its window's coordinates, y up.
Rect inWindow(const View& view) {
  // A frame's origin is where the view's anchor point sits, not its corner. With an origin x of
  // 100, an anchor x of 0.5 and a width of 40, the left edge is at 80.
  Rect frame = view.frame();
  frame.origin.x -= view.anchorPoint().x * frame.size.width;
  frame.origin.y -= view.anchorPoint().y * frame.size.height;
  // Each superview's own corner is found the same way and added, up to the view that has no
  // superview. Only frames and anchors count here, so a rotation that is playing does not move the
  // result.
  for (const View* above = view.superview(); above; above = above->superview()) {
    const Rect outer = above->frame();
    frame.origin.x += outer.origin.x - above->anchorPoint().x * outer.size.width;
    frame.origin.y += outer.origin.y - above->anchorPoint().y * outer.size.height;
  }
  return frame;
}

// The buttons shown in a tree of views, in the order they are painted.
void shownButtons(const ViewPtr& view, std::vector<std::shared_ptr<Button>>& found) {
  // A hidden view takes its whole subtree with it, just as the painter skips it, so nothing unseen
  // is announced.
  if (!view || view->isHidden()) return;
  if (auto button = std::dynamic_pointer_cast<Button>(view)) found.push_back(std::move(button));
  for (const auto& child : view->subviews()) shownButtons(child, found);
}

class SceneAccessible;

// One painted button; gone with its view.
class ButtonAccessible : public QAccessibleInterface {
 public:
  // The button is held weakly, so that this interface never keeps a removed view alive. The scene
  // is a plain reference: it must outlive this object, which is why its destructor deletes the
  // interfaces it made.
  ButtonAccessible(SceneAccessible& scene, const std::shared_ptr<Button>& button)
      : scene_(scene), button_(button) {}

  bool isValid() const override { return !button_.expired(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text kind) const override {
    const auto button = button_.lock();
    if (!button || kind != QAccessible::Name) return {};
    // The accessible name wins over the title; a button drawn as a picture may have no title to
    // read. Either is translated, as the painted title is.
    return translated(button->accessibleName().empty() ? button->title() : button->accessibleName());
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::Button; }
  QAccessible::State state() const override { return {}; }

 private:
  SceneAccessible& scene_;
  std::weak_ptr<Button> button_;
};

// A scene window, whose children are its buttons.
class SceneAccessible : public QAccessibleWidget {
 public:
  explicit SceneAccessible(SceneWidget& widget) : QAccessibleWidget(&widget, QAccessible::Window) {}
  // Qt owns the registered interfaces and knows them by id, so they are deleted through it. Left
  // behind, they would hold a dangling scene_.
  ~SceneAccessible() override {
    for (const auto& [view, id] : made_) QAccessible::deleteAccessibleInterface(id);
  }
  SceneAccessible(const SceneAccessible&) = delete;
  SceneAccessible& operator=(const SceneAccessible&) = delete;

  int childCount() const override { return int(buttons().size()); }
  // The list is gathered afresh at each call, so an index is good only until a button is shown,
  // hidden or removed. The interface belongs to the view, not to the index, and stays the same
  // when the index shifts.
  QAccessibleInterface* child(int index) const override {
    const auto shown = buttons();
    if (index < 0 || index >= int(shown.size())) return nullptr;
    const auto& button = shown[std::size_t(index)];
    // A view not seen before gets an entry with id 0, which stands for no interface yet.
    auto& id = made_[button.get()];
    QAccessibleInterface* made = id ? QAccessible::accessibleInterface(id) : nullptr;
    // A new button can be allocated at the address of one that is gone and so find its entry. The
    // expired weak pointer of the old interface gives this away, and it is deleted and replaced
    // under the same key.
    if (!made || !made->isValid()) {
      if (id) QAccessible::deleteAccessibleInterface(id);
      made = new ButtonAccessible(const_cast<SceneAccessible&>(*this), button);
      id = QAccessible::registerAccessibleInterface(made);
    }
    return made;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Comparing pointers works because child() hands back the same interface for the same living
    // button.
    for (int i = 0; i < childCount(); ++i)
      if (this->child(i) == child) return i;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i)
      if (QAccessibleInterface* button = child(i); button->rect().contains(x, y)) return button;
    return nullptr;
  }

  // A rectangle of the window, y up, on the screen.
  QRect onScreen(const Rect& frame) const {
    const QWidget* shownOn = widget();
    const double height = scene().frame().size.height;
    // Turns the y-up frame into the widget's y-down coordinates by its top edge: in a window 600
    // high, a frame at y 100 with a height of 40 starts 460 below the top.
    const QPoint topLeft = shownOn->mapToGlobal(QPoint(
        int(std::lround(frame.origin.x)), int(std::lround(height - frame.origin.y - frame.size.height))));
    return {topLeft, QSize(int(std::lround(frame.size.width)), int(std::lround(frame.size.height)))};
  }

 private:
  const LinuxWindow& scene() const { return static_cast<const SceneWidget*>(widget())->owner(); }
  std::vector<std::shared_ptr<Button>> buttons() const {
    std::vector<std::shared_ptr<Button>> found;
    shownButtons(scene().contentView(), found);
    return found;
  }

  // Ids of the interfaces made so far, by view address. The key is only compared, never
  // dereferenced, as the view may be gone; mutable because Qt's child() is const yet makes
  // interfaces on demand.
  mutable std::map<const View*, QAccessible::Id> made_;
};

QWindow* ButtonAccessible::window() const { return scene_.window(); }

QAccessibleInterface* ButtonAccessible::parent() const { return &scene_; }

QRect ButtonAccessible::rect() const {
  const auto button = button_.lock();
  return button ? scene_.onScreen(inWindow(*button)) : QRect();
}

QAccessibleInterface* sceneFactory(const QString&, QObject* object) {
  // Null for other objects leaves them to Qt's other factories.
  if (auto* scene = dynamic_cast<SceneWidget*>(object)) return new SceneAccessible(*scene);
  return nullptr;
}

}  // namespace

void installSceneAccessibility() { QAccessible::installFactory(sceneFactory); }

}  // namespace sg
