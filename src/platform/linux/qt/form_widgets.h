// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "platform/view.h"

namespace sg {

// An image drawn at a size in pixels; a null pixmap for an image we cannot
// draw.
QPixmap pixmapOf(const Image& image, QSize size);

// The desktop's own widgets for a tree of views, one child widget at each
// view's frame. The views own every value: the widgets show them and hand
// what the user does to the views.
class FormWidgets {
 public:
  // `userChanged` is called after each change the user made, for the owner
  // to sync again: the view may have refused the change.
  FormWidgets(const ViewPtr& root, QWidget& parent, std::function<void()> userChanged);
  ~FormWidgets();
  FormWidgets(const FormWidgets&) = delete;
  FormWidgets& operator=(const FormWidgets&) = delete;

  // The root view's widget at its frame's size; the owner places it.
  QWidget& root() const { return *root_; }
  // Shows the views' values; false when views were added, removed or
  // changed kind since, which only new widgets can show.
  bool sync();

 private:
  struct Binding {
    ViewPtr view;
    QWidget* widget = nullptr;
    // Shows what is particular to the view's kind; false when the widget
    // no longer suits the view.
    std::function<bool()> show;
    std::vector<const View*> children;
  };

  QWidget* build(const ViewPtr& view, QWidget* parent);

  std::function<void()> userChanged_;
  std::vector<Binding> bindings_;
  // Destroyed first, with every widget: no signal of theirs reaches a view
  // that the bindings no longer hold.
  std::unique_ptr<QWidget> root_;
};

}  // namespace sg
