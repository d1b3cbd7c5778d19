// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

class QToolBar;

namespace sg {

class FormWidgets;
class Images;
class LinuxFormWindow;
class LinuxScreens;

// The native window of a form window; a main window, which assistive
// technology takes for a window of its own.
class FormWidget : public QMainWindow {
 public:
  explicit FormWidget(LinuxFormWindow& owner) : owner_(owner) {}

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  LinuxFormWindow& owner_;
};

// What the toolbar leaves of the window, where the content view's widgets
// stand against the bottom edge.
class FormArea : public QWidget {
 public:
  explicit FormArea(LinuxFormWindow& owner) : owner_(owner) {}

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  LinuxFormWindow& owner_;
};

// A form window as an ordinary managed window of the desktop's own widgets:
// the toolbar's band along the top and the content view's widgets below it,
// at the view's own size against the bottom edge.
class LinuxFormWindow : public Window {
 public:
  LinuxFormWindow(Rect frame, LinuxScreens& screens, Images& images);
  ~LinuxFormWindow() override;

  // Made at the first need, as the window is shown or a dialog is put on
  // it: a window that stays closed costs no widgets, and no image plugins.
  QWidget& widget() { return native().widget; }

 protected:
  // The desktop's own look: levels, alpha, backgrounds and the lock
  // screen's animations are not for these windows.
  void frameDidChange() override;
  void contentDidChange() override { scheduleRefresh(); }
  void toolbarDidChange() override { scheduleRefresh(); }
  void titleDidChange() override;
  void didOrderFront() override { show(); }
  void didOrderOut() override { hide(); }
  void keyStatusDidChange() override;

 private:
  friend class FormWidget;
  friend class FormArea;

  struct Native {
    explicit Native(LinuxFormWindow& owner);
    FormWidget widget;
    FormArea* area;
    QToolBar* toolbar;
    QPropertyAnimation animation;
  };

  Native& native();

  // Changes of views come in bursts, and a view's action may replace the
  // very widget whose signal ran it: the widgets follow once control is
  // back in the event loop.
  void scheduleRefresh();
  void refresh();
  void refreshToolbar();
  void focusFirstControl();
  // The tab `step` places after the selected one, around the end.
  void stepTab(int step);
  void layOut();
  QRect home() const;
  void place();
  void settle();
  void show();
  void hide();
  // The window manager or the user moved the window: the frame follows, so
  // that the next change of size starts where the window is.
  void adoptGeometry();

  LinuxScreens& screens_;
  Images& images_;
  std::unique_ptr<Native> native_;
  std::vector<std::string> toolbarItems_;
  const Toolbar* shownToolbar_ = nullptr;
  std::unique_ptr<FormWidgets> content_;
  const View* shownContent_ = nullptr;
  QTimer refreshTimer_;
  bool adopting_ = false;
};

}  // namespace sg
