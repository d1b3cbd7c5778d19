// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/linux_form_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/controls.h"
#include "platform/linux/qt/form_widgets.h"
#include "platform/linux/qt/translations.h"
#include "platform/linux/x11/linux_screens.h"
#include "platform/services/images.h"

namespace sg {

namespace {

constexpr int kFrameAnimationMs = 200;
constexpr int kToolbarIconSize = 32;

QRect rounded(const QRectF& r) {
  return QRect(int(std::lround(r.x())), int(std::lround(r.y())), int(std::lround(r.width())),
               int(std::lround(r.height())));
}

// What the toolbar's buttons show, to tell when they must be made again.
std::vector<std::string> itemsOf(const Toolbar& toolbar) {
  // The line break between the parts keeps "ab" and "c" apart from "a" and "bc". The selected item
  // is left out, since it changes only the check marks and not the buttons.
  std::vector<std::string> items;
  for (const auto& item : toolbar.items())
    items.push_back(item.identifier + '\n' + item.label + '\n' + item.imageName);
  return items;
}

}  // namespace

void FormWidget::closeEvent(QCloseEvent* event) {
  // The window manager's close button asks; the model decides.
  owner_.performClose();
  // An accepted close event makes Qt hide the window, so it is refused while the model still has
  // the window visible.
  if (owner_.isVisible()) event->ignore();
}

void FormWidget::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  owner_.adoptGeometry();
}

void FormWidget::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  owner_.adoptGeometry();
}

// The content hangs from the bottom edge, so each change of the area's height has to move it.
void FormArea::resizeEvent(QResizeEvent*) { owner_.layOut(); }

LinuxFormWindow::Native::Native(LinuxFormWindow& owner)
    : widget(owner),
      area(new FormArea(owner)),
      toolbar(new QToolBar(&widget)),
      animation(&widget, "geometry") {
  widget.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  widget.setWindowTitle(translated(owner.title()));
  // The area was made without a parent; from here the main window owns it.
  widget.setCentralWidget(area);
  toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolbar->setIconSize(QSize(kToolbarIconSize, kToolbarIconSize));
  toolbar->setMovable(false);
  // Nothing offers to hide it.
  toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
  toolbar->hide();
  toolbar->setAccessibleName(QCoreApplication::translate("Stillgate", "Tabs"));
  // Shown where the tabs do not all fit.
  if (auto* more = toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
    more->setAccessibleName(QCoreApplication::translate("Stillgate", "More tabs"));
  widget.addToolBar(Qt::TopToolBarArea, toolbar);
  animation.setDuration(kFrameAnimationMs);
  animation.setEasingCurve(QEasingCurve::InOutQuad);
  // An animation that runs to its end has left the size free, as place() made it; settling fixes
  // it again. An animation that is stopped does not send this.
  QObject::connect(&animation, &QPropertyAnimation::finished, [&owner] { owner.settle(); });
  // The keys of a tabbed window of the desktop; a window that cannot be
  // closed stays, as with its close button.
  const auto shortcut = [this](const QKeySequence& keys, const std::function<void()>& action) {
    QObject::connect(new QShortcut(keys, &widget), &QShortcut::activated, &widget, action);
  };
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
    shortcut(keys, [&owner] { owner.performClose(); });
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)})
    shortcut(keys, [&owner] { owner.stepTab(1); });
  // With Shift held, the Tab key can arrive as Backtab, so both forms are listed.
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)})
    shortcut(keys, [&owner] { owner.stepTab(-1); });
}

LinuxFormWindow::LinuxFormWindow(Rect frame, LinuxScreens& screens, Images& images)
    : Window(frame, WindowStyle::form), screens_(screens), images_(images) {
  refreshTimer_.setSingleShot(true);
  // Fires once control is back in the event loop. Several changes in a row thus make one refresh,
  // and a widget whose signal asked for it has finished its handler before refresh() may delete
  // it.
  refreshTimer_.setInterval(0);
  QObject::connect(&refreshTimer_, &QTimer::timeout, [this] { refresh(); });
}

LinuxFormWindow::~LinuxFormWindow() {
  // From here on nothing may call back into this window. The content goes while the native window
  // still stands: its root is a child of the area, which would otherwise delete it and leave
  // content_ with a dangling pointer.
  if (native_) native_->animation.stop();
  refreshTimer_.stop();
  content_.reset();
}

LinuxFormWindow::Native& LinuxFormWindow::native() {
  if (!native_) {
    // Assigned before the two calls below, since both work on native_. Until then a geometry event
    // from the window being made finds it null and is ignored.
    native_ = std::make_unique<Native>(*this);
    refresh();
    settle();
  }
  return *native_;
}

void LinuxFormWindow::frameDidChange() {
  // A frame just taken over from the desktop is already where the window is; placing it again
  // would work against the user's move.
  if (!adopting_) place();
}

void LinuxFormWindow::keyStatusDidChange() {
  if (isKeyWindow() && isVisible()) native().widget.activateWindow();
}

void LinuxFormWindow::titleDidChange() {
  if (native_) native_->widget.setWindowTitle(translated(title()));
}

void LinuxFormWindow::scheduleRefresh() {
  if (!refreshTimer_.isActive()) refreshTimer_.start();
}

void LinuxFormWindow::refresh() {
  // A direct call also does the work of a pending one.
  refreshTimer_.stop();
  if (!native_) return;
  // The order counts: sync() is asked only when there are widgets and they belong to the present
  // content view.
  if (!content_ || contentView().get() != shownContent_ || !content_->sync()) {
    // The keyboard's focus, if it was among the widgets going, goes to the
    // first control of those that come, and Tab goes on from there.
    QWidget* focused = native_->widget.focusWidget();
    // No focus at all counts as having had it, so a new window starts at its first control. This
    // is worked out before the reset, which may delete the focused widget.
    const bool hadFocus = !focused || (content_ && content_->root().isAncestorOf(focused));
    content_.reset();
    // The callback only schedules: it runs inside a signal of one of these widgets, which a
    // refresh on the spot could delete.
    content_ = std::make_unique<FormWidgets>(contentView(), *native_->area, [this] { scheduleRefresh(); });
    shownContent_ = contentView().get();
    if (hadFocus) focusFirstControl();
  }
  refreshToolbar();
  // New content starts in the area's top left corner and has to be moved to the bottom edge.
  layOut();
}

void LinuxFormWindow::focusFirstControl() {
  QWidget& root = content_->root();
  // The focus chain is a ring, so the search ends when it comes back to the root or leaves its
  // descendants. isVisibleTo() ignores whether the window itself is shown yet, which it is not on
  // the first refresh.
  for (QWidget* next = root.nextInFocusChain(); next != &root && root.isAncestorOf(next);
       next = next->nextInFocusChain())
    if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisibleTo(&root)) {
      next->setFocus(Qt::TabFocusReason);
      return;
    }
}

void LinuxFormWindow::stepTab(int step) {
  const auto& model = toolbar();
  if (!model || model->items().empty()) return;
  const auto& items = model->items();
  const auto count = std::ptrdiff_t(items.size());
  const auto at = std::find_if(items.begin(), items.end(), [&model](const Toolbar::Item& item) {
    return item.identifier == model->selectedItemIdentifier();
  });
  // Adding the count keeps the remainder from going negative. Of three tabs, a step of 1 from the
  // last gives (2 + 1 + 3) % 3 = 0, and a step of -1 from the first gives (0 - 1 + 3) % 3 = 2.
  // With no tab selected, either direction goes to the first.
  const std::ptrdiff_t index = at == items.end() ? 0 : ((at - items.begin()) + step + count) % count;
  model->click(items[std::size_t(index)].identifier);
  scheduleRefresh();
}

void LinuxFormWindow::refreshToolbar() {
  const auto& model = toolbar();
  QToolBar* bar = native_->toolbar;
  bar->setVisible(model != nullptr);
  if (!model) return;
  if (model.get() != shownToolbar_ || itemsOf(*model) != toolbarItems_) {
    // Deleting an action takes it off the bar; actions() returned a copy of the list, so the loop
    // is not disturbed.
    for (QAction* action : bar->actions()) delete action;
    for (const auto& item : model->items()) {
      QAction* action = bar->addAction(translated(item.label));
      action->setCheckable(true);
      if (const ImagePtr image = item.imageName.empty() ? nullptr : images_.imageNamed(item.imageName))
        action->setIcon(QIcon(pixmapOf(*image, QSize(kToolbarIconSize, kToolbarIconSize))));
      // The closure holds its own copies of the toolbar pointer and the identifier, and the
      // connection ends with the action when the buttons are made again.
      QObject::connect(action, &QAction::triggered, action, [this, model, identifier = item.identifier] {
        model->click(identifier);
        scheduleRefresh();
      });
    }
    // A tab, to assistive technology, and named by its label.
    for (QAction* action : bar->actions())
      if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
        button->setAccessibleName(action->text());
    shownToolbar_ = model.get();
    toolbarItems_ = itemsOf(*model);
  }
  const auto actions = bar->actions();
  for (qsizetype i = 0; i < actions.size() && i < qsizetype(model->items().size()); ++i) {
    const QSignalBlocker blocker(actions[i]);
    // Qt flips an action at each click, so clicking the selected tab would untick it; here the
    // model's selection is put back.
    actions[i]->setChecked(model->items()[std::size_t(i)].identifier == model->selectedItemIdentifier());
  }
}

void LinuxFormWindow::layOut() {
  // In an area 400 high, content 300 high sits at y = 100. As the area shrinks to 350 it moves to
  // 50, and where the area is the lower of the two, the top is cut off.
  if (content_) content_->root().move(0, native_->area->height() - content_->root().height());
}

QRect LinuxFormWindow::home() const { return rounded(screens_.toNative(frame())); }

void LinuxFormWindow::place() {
  if (!native_) return;
  QPropertyAnimation& animation = native_->animation;
  FormWidget* widget = &native_->widget;
  // A new frame may come during an animation; the next one then starts from wherever the window
  // has got to.
  animation.stop();
  if (!isFrameAnimated() || !widget->isVisible()) {
    settle();
    return;
  }
  // Where only the height changes, both ends share the top edge, and so
  // does every step between: the toolbar stays put while the content
  // slides with the bottom edge.
  widget->setMinimumSize(0, 0);
  // settle() had fixed both limits to one size, which would hold back every step of the animation.
  widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  animation.setStartValue(widget->geometry());
  animation.setEndValue(home());
  animation.start();
}

void LinuxFormWindow::settle() {
  // The window's size is the model's: the window manager offers no resizing.
  const QRect target = home();
  // The limits go first, since the old fixed size would clamp the new geometry.
  native_->widget.setFixedSize(target.size());
  native_->widget.setGeometry(target);
}

void LinuxFormWindow::show() {
  FormWidget& widget = native().widget;
  // A hidden window catches up before it appears, so it does not come up with old values; a
  // visible one waits for the timer.
  if (!widget.isVisible() && refreshTimer_.isActive()) refresh();
  widget.show();
  widget.raise();
}

void LinuxFormWindow::hide() {
  if (!native_) return;
  if (native_->animation.state() == QAbstractAnimation::Running) {
    // Stopping does not send finished, so the window is settled here, to be at its end frame when
    // shown again.
    native_->animation.stop();
    settle();
  }
  native_->widget.hide();
}

void LinuxFormWindow::adoptGeometry() {
  // Told also while the widgets are being made.
  if (!native_ || !native_->widget.isVisible() || native_->animation.state() == QAbstractAnimation::Running)
    return;
  const QRect at = native_->widget.geometry();
  // Our own placing is reported here as well; a geometry that matches the model needs nothing. The
  // steps of an animation were turned away above, as the model already holds the end frame.
  if (at == home()) return;
  // Set around setFrame() so that frameDidChange() does not place the window again.
  adopting_ = true;
  setFrame(screens_.fromNative(at));
  adopting_ = false;
}

}  // namespace sg
