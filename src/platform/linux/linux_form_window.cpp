/*
 * Shows a form window of the model as a Qt main window with a toolbar and a content area. Changes
 * in the model arrive through didChange(): a new frame moves the widget, at once or by animation,
 * while new content or toolbar items wait for a timer that gathers them into one refresh. The
 * other way, moves and resizes of the widget are written back to the model's frame. The adopting_
 * flag and the comparison with home() keep the two directions from chasing each other.
 */
#include "platform/linux/linux_form_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QSignalBlocker>
#include <QToolBar>
#include <cmath>

#include "platform/controls.h"
#include "platform/linux/form_widgets.h"
#include "platform/linux/linux_screens.h"
#include "platform/services/images.h"

namespace sg {

namespace {

constexpr int kFrameAnimationMs = 200;
constexpr int kToolbarIconSize = 32;

// Each of the four numbers is rounded by itself, halves away from zero: an x of 10.5 becomes 11,
// and -10.5 becomes -11.
QRect rounded(const QRectF& r) {
  return QRect(int(std::lround(r.x())), int(std::lround(r.y())), int(std::lround(r.width())),
               int(std::lround(r.height())));
}

// What the toolbar's buttons show, to tell when they must be made again.
std::vector<std::string> itemsOf(const Toolbar& toolbar) {
  std::vector<std::string> items;
  for (const auto& item : toolbar.items())
    items.push_back(item.identifier + '\n' + item.label + '\n' + item.imageName);
  return items;
}

}  // namespace

void FormWidget::closeEvent(QCloseEvent* event) {
  // The window manager's close button asks; the model decides.
  owner_.performClose();
  // If the model kept the window visible, Qt must not hide the widget behind its back.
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

// The content hangs on the area's bottom edge, so it must be moved with each new height.
void FormArea::resizeEvent(QResizeEvent*) { owner_.layOut(); }

LinuxFormWindow::LinuxFormWindow(Rect frame, LinuxScreens& screens, Images& images)
    : Window(frame, WindowStyle::form),
      screens_(screens),
      images_(images),
      widget_(std::make_unique<FormWidget>(*this)),
      area_(new FormArea(*this)),
      toolbar_(new QToolBar(widget_.get())),
      animation_(widget_.get(), "geometry") {
  widget_->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // The area was made without a parent; from here the main window owns and deletes it.
  widget_->setCentralWidget(area_);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolbar_->setIconSize(QSize(kToolbarIconSize, kToolbarIconSize));
  toolbar_->setMovable(false);
  // Nothing offers to hide it.
  toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
  toolbar_->hide();
  widget_->addToolBar(Qt::TopToolBarArea, toolbar_);
  refreshTimer_.setSingleShot(true);
  // With no delay and a single shot, several changes made in one turn of the event loop cost one
  // refresh.
  refreshTimer_.setInterval(0);
  QObject::connect(&refreshTimer_, &QTimer::timeout, [this] { refresh(); });
  animation_.setDuration(kFrameAnimationMs);
  animation_.setEasingCurve(QEasingCurve::InOutQuad);
  QObject::connect(&animation_, &QPropertyAnimation::finished, [this] { settle(); });
  refresh();
  settle();
}

LinuxFormWindow::~LinuxFormWindow() {
  animation_.stop();
  refreshTimer_.stop();
  // The form's widgets were built on area_, so they go while widget_ and its area still exist.
  content_.reset();
}

void LinuxFormWindow::didChange(WindowChange change) {
  switch (change) {
    case WindowChange::frame:
      // A frame that came from the widget itself is already in place; placing it again would work
      // against a move in progress.
      if (!adopting_) place();
      break;
    case WindowChange::content:
    case WindowChange::contentView:
    case WindowChange::toolbar:
      scheduleRefresh();
      break;
    case WindowChange::visibility:
      if (isVisible())
        show();
      else
        hide();
      break;
    case WindowChange::keyStatus:
      if (isKeyWindow() && isVisible()) widget_->activateWindow();
      break;
    case WindowChange::title:
      widget_->setWindowTitle(QString::fromStdString(title()));
      break;
    // The desktop's own look: levels, alpha, backgrounds and the lock
    // screen's animations are not for these windows.
    case WindowChange::level:
    case WindowChange::alpha:
    case WindowChange::background:
    case WindowChange::animation:
      break;
  }
}

void LinuxFormWindow::scheduleRefresh() {
  if (!refreshTimer_.isActive()) refreshTimer_.start();
}

// Updates the existing widgets where sync() can, and builds them anew when there are none, the
// content view is another one, or sync() answers false.
void LinuxFormWindow::refresh() {
  refreshTimer_.stop();
  if (!content_ || contentView().get() != shownContent_ || !content_->sync()) {
    // The old widgets go first, or both sets would stand in area_ while the new one is built.
    content_.reset();
    content_ = std::make_unique<FormWidgets>(contentView(), *area_, [this] { scheduleRefresh(); });
    shownContent_ = contentView().get();
  }
  refreshToolbar();
  layOut();
}

void LinuxFormWindow::refreshToolbar() {
  const auto& model = toolbar();
  toolbar_->setVisible(model != nullptr);
  if (!model) return;
  // Buttons are kept while the toolbar and its items' texts are unchanged; a changed selection
  // alone only moves the check mark below.
  if (model.get() != shownToolbar_ || itemsOf(*model) != toolbarItems_) {
    for (QAction* action : toolbar_->actions()) delete action;
    for (const auto& item : model->items()) {
      QAction* action = toolbar_->addAction(QString::fromStdString(item.label));
      action->setCheckable(true);
      if (const ImagePtr image = item.imageName.empty() ? nullptr : images_.imageNamed(item.imageName))
        action->setIcon(QIcon(pixmapOf(*image, QSize(kToolbarIconSize, kToolbarIconSize))));
      // The copied pointer keeps the toolbar's model alive as long as its button. Qt toggles the
      // clicked button by itself, so the refresh sets the check marks back to the model's
      // selection.
      QObject::connect(action, &QAction::triggered, action, [this, model, identifier = item.identifier] {
        model->click(identifier);
        scheduleRefresh();
      });
    }
    shownToolbar_ = model.get();
    toolbarItems_ = itemsOf(*model);
  }
  const auto actions = toolbar_->actions();
  for (qsizetype i = 0; i < actions.size() && i < qsizetype(model->items().size()); ++i) {
    const QSignalBlocker blocker(actions[i]);
    actions[i]->setChecked(model->items()[std::size_t(i)].identifier == model->selectedItemIdentifier());
  }
}

// Aligns the bottom edges: in an area 300 high, content 340 high sits at y -40 and loses its top,
// not its bottom. The area can be resized before there is any content.
void LinuxFormWindow::layOut() {
  if (content_) content_->root().move(0, area_->height() - content_->root().height());
}

QRect LinuxFormWindow::home() const { return rounded(screens_.toNative(frame())); }

void LinuxFormWindow::place() {
  // Stopped first, so that a new animation starts from where the window is now.
  animation_.stop();
  if (!isFrameAnimated() || !widget_->isVisible()) {
    settle();
    return;
  }
  // Where only the height changes, both ends share the top edge, and so
  // does every step between: the toolbar stays put while the content
  // slides with the bottom edge.
  widget_->setMinimumSize(0, 0);
  // The fixed size that settle() set would hold back every step of the animation; settle() sets it
  // again at the end.
  widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  animation_.setStartValue(widget_->geometry());
  animation_.setEndValue(home());
  animation_.start();
}

void LinuxFormWindow::settle() {
  // The window's size is the model's: the window manager offers no resizing.
  const QRect target = home();
  // The size limits change before the geometry, or the old ones would clamp the new size.
  widget_->setFixedSize(target.size());
  widget_->setGeometry(target);
}

void LinuxFormWindow::show() {
  // A waiting refresh is done now, so that the window does not come up with old content.
  if (!widget_->isVisible() && refreshTimer_.isActive()) refresh();
  widget_->show();
  widget_->raise();
}

void LinuxFormWindow::hide() {
  // A stopped animation does not emit finished, so the final frame is set by hand.
  if (animation_.state() == QAbstractAnimation::Running) {
    animation_.stop();
    settle();
  }
  widget_->hide();
}

void LinuxFormWindow::adoptGeometry() {
  // The steps of our own animation are not the user's moves and must not reach the model.
  if (!widget_->isVisible() || animation_.state() == QAbstractAnimation::Running) return;
  const QRect at = widget_->geometry();
  if (at == home()) return;
  adopting_ = true;
  setFrame(screens_.fromNative(at));
  adopting_ = false;
}

}  // namespace sg
