// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/form_widgets.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>
#include <QTimeEdit>
#include <cmath>

#include "platform/controls.h"
#include "platform/linux/qt/linux_events.h"
#include "platform/linux/qt/linux_images.h"
#include "platform/linux/qt/translations.h"

namespace sg {

namespace {

// Property-list dates count from 2001-01-01 UTC.
constexpr qint64 kSecondsFrom1970To2001 = 978307200;

using Show = std::function<bool()>;
using Changed = std::function<void()>;

// Pairs a widget with the closure that brings it up to date with its view. The closure goes into
// the Binding, so it lives as long as the form and may keep state between calls, as the ones for
// images do. It returns false when the widget no longer suits the view, and sync() then gives up.
struct Made {
  QWidget* widget;
  Show show;
};

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The name given for assistive technology, else the control's title, else
// the text it shows: a name is given where the title alone is ambiguous,
// as with a row of buttons repeated for another purpose. Ours are
// translated; a text shown as it is stays so.
void name(QWidget& widget, const View& view, const std::string& title, const std::string& shown = {},
          bool shownAsItIs = false) {
  const std::string& chosen = !view.accessibleName().empty() ? view.accessibleName()
                              : !title.empty()               ? title
                                                             : shown;
  // Compares addresses, not texts: a name or title that happens to read the same as the shown text
  // is still translated.
  const QString wanted = shownAsItIs && &chosen == &shown ? text(chosen) : translated(chosen);
  if (widget.accessibleName() != wanted) widget.setAccessibleName(wanted);
}

// Qt takes both directions in one value, so each case also centers vertically; without that flag a
// text would lose its vertical centering.
Qt::Alignment alignmentOf(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case TextAlignment::center:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case TextAlignment::left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// The desktop's font in the view's family and size, which fontconfig
// replaces where the family is missing.
void applyFont(QWidget& widget, const Font& font) {
  // Starts from the application's font rather than the widget's current one, so a view that gives
  // up its family or size gets the desktop's back instead of keeping the last one applied.
  QFont wanted = QApplication::font(&widget);
  if (!font.family.empty()) wanted.setFamilies({text(font.family)});
  if (font.size > 0) wanted.setPixelSize(int(std::lround(font.size)));
  if (widget.font() != wanted) widget.setFont(wanted);
}

// Where the image goes in a frame of that size, as the view's scaling fits it.
QSize fitted(const Image& image, ImageScaling scaling, QSize frame) {
  const QSize natural(int(std::lround(image.size().width)), int(std::lround(image.size().height)));
  switch (scaling) {
    case ImageScaling::none:
      return natural;
    case ImageScaling::axesIndependently:
      return frame;
    // With a 32 by 32 frame, a 16 by 8 image stays as it is here and becomes 32 by 16 under
    // proportionallyUpOrDown; a 64 by 32 image becomes 32 by 16 under both.
    case ImageScaling::proportionallyDown:
      if (natural.width() <= frame.width() && natural.height() <= frame.height()) return natural;
      break;
    case ImageScaling::proportionallyUpOrDown:
      break;
  }
  return natural.scaled(frame, Qt::KeepAspectRatio);
}

QTime localTimeOf(PlistDate date) {
  // The floor takes a fraction before 2001 to the earlier second: -0.5 becomes -1, where a plain
  // cast would give 0. A date of 0 seconds is midnight UTC, which reads as 01:00 one hour east of
  // it.
  const qint64 seconds = qint64(std::floor(date.seconds)) + kSecondsFrom1970To2001;
  return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime().time();
}

PlistDate todayAt(QTime time) {
  // The seconds are left out, so they are zero, and the day is today in local time. Only the time
  // of day comes back out of localTimeOf().
  const QDateTime at(QDate::currentDate(), QTime(time.hour(), time.minute()));
  return {double(at.toSecsSinceEpoch() - kSecondsFrom1970To2001)};
}

// Text the user types in; selectable text is only read and copied.
bool typedIn(const TextField& field) {
  // make() picks between a line edit and a label by this test, and the show closures of both
  // repeat it, so a field that becomes editable or stops being so gets a new widget.
  return field.isEditable() && !dynamic_cast<const SelectableText*>(&field);
}

// A line edit that tells its key releases, by our key codes: a field may
// tell Return from the keypad's Enter.
class FieldEdit : public QLineEdit {
 public:
  FieldEdit(QWidget* parent, std::function<void(const Event&)> released)
      : QLineEdit(parent), released_(std::move(released)) {}

 protected:
  void keyReleaseEvent(QKeyEvent* event) override {
    // The line edit handles the release first, so the observer sees the widget as the key left it.
    QLineEdit::keyReleaseEvent(event);
    // A held key repeats as pairs of release and press; only the release that ends the hold is
    // told.
    if (event->isAutoRepeat()) return;
    // A modifier's release translates to nothing and a media key to a system-defined event, so
    // neither gets past this test.
    if (const auto key = LinuxEvents::translate(*event); key && key->type == Event::keyUp) released_(*key);
  }

 private:
  std::function<void(const Event&)> released_;
};

// A check box, or a push button that stays in: either flips at a click.
Made switchButton(CheckBox& box, QAbstractButton* widget, const Changed& changed) {
  // A check box is checkable already; a push button stays in only with this.
  widget->setCheckable(true);
  // Connected to clicked, which setChecked() does not emit, so only a click gets here and not the
  // show closure below. Qt has flipped the widget by then, but the view's state is what counts.
  QObject::connect(widget, &QAbstractButton::clicked, widget, [&box, changed] {
    box.performClick();
    changed();
  });
  return {widget, [&box, widget] {
            if (widget->text() != translated(box.title())) widget->setText(translated(box.title()));
            const QSignalBlocker blocker(widget);
            // Puts back the view's state, which undoes Qt's own flip where the view did not take
            // the click.
            widget->setChecked(box.state());
            widget->setEnabled(box.isEnabled());
            name(*widget, box, box.title());
            return true;
          }};
}

Made radioGroup(RadioGroup& radio, QWidget* parent, const Changed& changed) {
  auto* widget = new QWidget(parent);
  const Size size = radio.frame().size;
  // The direction is chosen once, from the frame's shape at this moment: 200 by 20 makes a row, 20
  // by 60 a column, and a square a row.
  auto* layout =
      new QBoxLayout(size.width >= size.height ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, widget);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* group = new QButtonGroup(widget);
  for (std::size_t i = 0; i < radio.cells().size(); ++i) {
    auto* cell = new QRadioButton(translated(radio.cells()[i]), widget);
    layout->addWidget(cell);
    // The cell's index is its id, so idClicked hands over the index the view expects and the show
    // closure finds the title again by it. Without an id of our own, Qt would give negative ones.
    group->addButton(cell, int(i));
  }
  QObject::connect(group, &QButtonGroup::idClicked, widget, [&radio, changed](int index) {
    radio.performClick(index);
    changed();
  });
  return {widget, [&radio, widget, group] {
            const auto cells = group->buttons();
            // Titles can change in place, but another number of cells needs new buttons, so the
            // whole form is made again. The test also keeps the lookups below within the cells.
            if (std::size_t(cells.size()) != radio.cells().size()) return false;
            for (QAbstractButton* cell : cells) {
              const int index = group->id(cell);
              const QString title = translated(radio.cells()[std::size_t(index)]);
              if (cell->text() != title) cell->setText(title);
              const QSignalBlocker blocker(cell);
              // The group is exclusive: Qt ignores unchecking the button that is checked, and
              // checking another one clears it. The order of the cells in this loop therefore does
              // not matter.
              cell->setChecked(index == radio.selectedCell());
            }
            widget->setEnabled(radio.isEnabled());
            name(*widget, radio, {});
            return true;
          }};
}

Made popUpButton(PopUpButton& popUp, QWidget* parent, const Changed& changed) {
  auto* widget = new QComboBox(parent);
  // activated is sent only for the user's choice, also when the same entry is chosen again;
  // setCurrentIndex() does not send it.
  QObject::connect(widget, &QComboBox::activated, widget, [&popUp, changed](int index) {
    popUp.choose(index);
    changed();
  });
  return {widget, [&popUp, widget] {
            const auto& items = popUp.items();
            const QSignalBlocker blocker(widget);
            // The entries are made again only where their number or a translated title differs,
            // which leaves an unchanged list and its current entry alone.
            bool same = widget->count() == int(items.size());
            for (int i = 0; same && i < widget->count(); ++i)
              same = widget->itemText(i) == translated(items[std::size_t(i)]->title());
            if (!same) {
              // Clearing also loses the current entry; it is set again further down.
              widget->clear();
              // A separator takes up a row of its own, so row i is always items[i]. The choice
              // handed to the view and the enabling below both count on that.
              for (const auto& item : items)
                if (item->isSeparator())
                  widget->insertSeparator(widget->count());
                else
                  widget->addItem(translated(item->title()));
            }
            // A combo box has no call to disable a single entry, but its default model does.
            // Separators are passed over, since Qt keeps them disabled itself and they must stay
            // so.
            if (auto* entries = qobject_cast<QStandardItemModel*>(widget->model()))
              for (std::size_t i = 0; i < items.size(); ++i) {
                QStandardItem* entry = entries->item(int(i));
                if (entry && !items[i]->isSeparator() && entry->isEnabled() != items[i]->isEnabled())
                  entry->setEnabled(items[i]->isEnabled());
              }
            if (widget->currentIndex() != popUp.indexOfSelectedItem())
              widget->setCurrentIndex(popUp.indexOfSelectedItem());
            widget->setEnabled(popUp.isEnabled());
            // On Linux, Qt names a combo box by its entry; what it is for
            // goes in the description.
            const QString description = translated(popUp.accessibleName());
            if (widget->accessibleDescription() != description) widget->setAccessibleDescription(description);
            name(*widget, popUp, {});
            return true;
          }};
}

Made slider(Slider& slider, QWidget* parent, const Changed& changed) {
  auto* widget = new QSlider(Qt::Horizontal, parent);
  // A drag is one change, taken where the knob is let go.
  widget->setTracking(false);
  // Unlike a click, valueChanged is also sent when the program sets the value, so the show closure
  // has to block it.
  QObject::connect(widget, &QSlider::valueChanged, widget, [&slider, changed](int value) {
    slider.slideTo(value);
    changed();
  });
  return {widget, [&slider, widget] {
            // Covers the range too: narrowing it can clamp the value and send valueChanged, which
            // would write the clamped value into the view.
            const QSignalBlocker blocker(widget);
            // The range goes before the value, because setValue() clamps to the range in force:
            // with 0 to 10 still set, a value of 50 meant for 0 to 100 would end up as 10.
            if (widget->minimum() != slider.minValue() || widget->maximum() != slider.maxValue())
              widget->setRange(slider.minValue(), slider.maxValue());
            widget->setValue(slider.intValue());
            widget->setEnabled(slider.isEnabled());
            name(*widget, slider, {});
            return true;
          }};
}

Made datePicker(DatePicker& picker, QWidget* parent, const Changed& changed) {
  auto* widget = new QTimeEdit(parent);
  // Hours and minutes in the locale's way; some short formats still show
  // seconds, which the picker does not keep.
  QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
  // Takes away the seconds with the separator before them and any fraction after: "HH:mm:ss"
  // becomes "HH:mm", and "h:mm:ss AP" becomes "h:mm AP".
  format.remove(QRegularExpression(QStringLiteral("[:.]?s+(\\.z+)?")));
  widget->setDisplayFormat(format);
  // Sent for each step or typed part that changes the time, not only at the end of the editing.
  QObject::connect(widget, &QTimeEdit::timeChanged, widget, [&picker, changed](QTime time) {
    picker.pick(todayAt(time));
    changed();
  });
  return {widget, [&picker, widget] {
            const QTime wanted = localTimeOf(picker.dateValue());
            const QTime shown = widget->time();
            // Only hours and minutes are compared: a stored 09:30:45 agrees with a shown 09:30:00,
            // and the widget is left alone while the user may be editing it.
            if (shown.hour() != wanted.hour() || shown.minute() != wanted.minute()) {
              // Without this, showing a date would count as picking one, and todayAt() would
              // replace the view's day with today.
              const QSignalBlocker blocker(widget);
              widget->setTime(QTime(wanted.hour(), wanted.minute()));
            }
            widget->setEnabled(picker.isEnabled());
            name(*widget, picker, {});
            return true;
          }};
}

Made lineEdit(TextField& field, QWidget* parent, const Changed& changed) {
  // A typed character changes the text at the press, so the field's string is up to date when its
  // keyUp() comes with the release.
  auto* widget = new FieldEdit(parent, [&field, changed](const Event& event) {
    field.keyUp(event);
    changed();
  });
  // Any change that is not ours is the user's: typing, or assistive
  // technology setting the text.
  QObject::connect(widget, &QLineEdit::textChanged, widget, [&field, changed](const QString& value) {
    field.setStringValue(value.toStdString());
    changed();
  });
  // Sent at the press of Return or Enter, so the action runs before the field's keyUp() for that
  // same key.
  QObject::connect(widget, &QLineEdit::returnPressed, widget, [&field, changed] {
    field.performAction();
    changed();
  });
  return {widget, [&field, widget] {
            // Set only when it differs: setting moves the cursor to the end.
            if (widget->text() != text(field.stringValue())) {
              // Keeps the view's own value from coming back through textChanged as if the user had
              // typed it.
              const QSignalBlocker blocker(widget);
              widget->setText(text(field.stringValue()));
            }
            widget->setEchoMode(field.isSecure() ? QLineEdit::Password : QLineEdit::Normal);
            // Set only when it differs: setting repaints.
            if (widget->alignment() != alignmentOf(field.alignment()))
              widget->setAlignment(alignmentOf(field.alignment()));
            applyFont(*widget, field.font());
            widget->setEnabled(field.isEnabled());
            name(*widget, field, {});
            return typedIn(field);
          }};
}

Made label(TextField& field, QWidget* parent) {
  auto* widget = new QLabel(parent);
  // Otherwise Qt guesses the format, and a text that looks like markup would be drawn as rich
  // text.
  widget->setTextFormat(Qt::PlainText);
  if (dynamic_cast<SelectableText*>(&field))
    widget->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  return {widget, [&field, widget] {
            const bool asItIs = field.isVerbatim() || dynamic_cast<SelectableText*>(&field);
            const QString shown = asItIs ? text(field.stringValue()) : translated(field.stringValue());
            if (widget->text() != shown) widget->setText(shown);
            applyFont(*widget, field.font());
            widget->setAlignment(alignmentOf(field.alignment()));
            // Wrapped where the frame has room for more than one line.
            widget->setWordWrap(field.frame().size.height >= 2 * widget->fontMetrics().height());
            widget->setEnabled(field.isEnabled());
            name(*widget, field, {}, field.stringValue(), asItIs);
            // False once the field takes typing, so that the next widgets made have a line edit
            // here.
            return !typedIn(field);
          }};
}

Made button(Button& button, QWidget* parent, const Changed& changed) {
  auto* widget = new QPushButton(parent);
  QObject::connect(widget, &QPushButton::clicked, widget, [&button, changed] {
    button.performClick();
    changed();
  });
  // The closure remembers the image it last showed and compares pointers, so the icon is drawn
  // again only when the view holds another image object. It starts from null, as the new button
  // has no icon.
  return {widget, [&button, widget, shown = ImagePtr()]() mutable {
            if (widget->text() != translated(button.title())) widget->setText(translated(button.title()));
            if (button.image() != shown) {
              shown = button.image();
              // The icon has the image's own size rather than the style's; with the image gone the
              // size is invalid and the icon empty.
              const QSize size =
                  shown ? QSize(int(std::lround(shown->size().width)), int(std::lround(shown->size().height)))
                        : QSize();
              widget->setIcon(shown ? QIcon(pixmapOf(*shown, size)) : QIcon());
              widget->setIconSize(size);
            }
            widget->setFlat(!button.isBordered());
            name(*widget, button, button.title());
            return true;
          }};
}

Made imageView(ImageView& view, QWidget* parent) {
  auto* widget = new QLabel(parent);
  widget->setAlignment(Qt::AlignCenter);
  // The image is drawn again when either the object or its fitted size changes. sync() sets the
  // widget's geometry before it calls this, so the size read here is already that of the view's
  // present frame.
  return {widget, [&view, widget, shown = ImagePtr(), shownSize = QSize()]() mutable {
            const QSize size =
                view.image() ? fitted(*view.image(), view.imageScaling(), widget->size()) : QSize();
            if (view.image() != shown || size != shownSize) {
              shown = view.image();
              shownSize = size;
              widget->setPixmap(shown ? pixmapOf(*shown, size) : QPixmap());
            }
            name(*widget, view, {});
            return true;
          }};
}

// Any view that is none of the kinds make() knows ends up here: it draws nothing of its own but
// still holds its children's widgets at their places.
Made container(View& view, QWidget* parent) {
  auto* widget = new QWidget(parent);
  return {widget, [&view, widget] {
            name(*widget, view, {});
            return true;
          }};
}

// The most particular kind first: a toggle button is a check box, selectable
// text is a text field.
Made make(View& view, QWidget* parent, const Changed& changed) {
  if (auto* toggle = dynamic_cast<ToggleButton*>(&view))
    return switchButton(*toggle, new QPushButton(parent), changed);
  if (auto* box = dynamic_cast<CheckBox*>(&view)) return switchButton(*box, new QCheckBox(parent), changed);
  if (auto* radio = dynamic_cast<RadioGroup*>(&view)) return radioGroup(*radio, parent, changed);
  if (auto* popUp = dynamic_cast<PopUpButton*>(&view)) return popUpButton(*popUp, parent, changed);
  if (auto* bar = dynamic_cast<Slider*>(&view)) return slider(*bar, parent, changed);
  if (auto* picker = dynamic_cast<DatePicker*>(&view)) return datePicker(*picker, parent, changed);
  // Must come after the kinds above have been ruled out and splits one view class over two
  // widgets, by whether the user types in it.
  if (auto* field = dynamic_cast<TextField*>(&view))
    return typedIn(*field) ? lineEdit(*field, parent, changed) : label(*field, parent);
  if (auto* push = dynamic_cast<Button*>(&view)) return button(*push, parent, changed);
  if (auto* image = dynamic_cast<ImageView*>(&view)) return imageView(*image, parent);
  return container(view, parent);
}

// Views are told apart by address, so sync() notices a child added, removed, replaced or moved in
// the order. The bindings keep the old children alive, so a new view cannot turn up at an old
// one's address.
std::vector<const View*> childrenOf(const View& view) {
  std::vector<const View*> children;
  for (const auto& child : view.subviews()) children.push_back(child.get());
  return children;
}

// The view's frame within its superview's widget, whose y grows downward.
QRect placement(const View& view) {
  // The frame's origin is where the anchor point lies, so the anchor's share of the size is taken
  // off first. A 100 by 30 frame at (60, 35) with anchor (0.5, 0.5) has its lower left corner at
  // (10, 20); in a superview 200 high its top is at 200 - 20 - 30 = 150. The root has no superview
  // and measures against its own height, but sync() uses only its size.
  const Rect f = view.frame();
  const Point anchor = view.anchorPoint();
  const double left = f.origin.x - anchor.x * f.size.width;
  const double bottom = f.origin.y - anchor.y * f.size.height;
  const double height = view.superview() ? view.superview()->frame().size.height : f.size.height;
  return {int(std::lround(left)), int(std::lround(height - bottom - f.size.height)),
          int(std::lround(f.size.width)), int(std::lround(f.size.height))};
}

}  // namespace

QPixmap pixmapOf(const Image& image, QSize size) {
  // A cast from null gives null, so an image without data and one with data of another kind both
  // end in the null pixmap.
  const auto* data = dynamic_cast<const LinuxImageData*>(image.data().get());
  if (!data || size.isEmpty()) return {};
  return QPixmap::fromImage(data->rasterAt(size));
}

FormWidgets::FormWidgets(const ViewPtr& root, QWidget& parent, std::function<void()> userChanged)
    : userChanged_(std::move(userChanged)), root_(build(root, &parent)) {
  sync();
}

FormWidgets::~FormWidgets() = default;

QWidget* FormWidgets::build(const ViewPtr& view, QWidget* parent) {
  Made made = make(*view, parent, userChanged_);
  // Pushed before the children are built, so the first binding is the root's, as sync() relies on,
  // and a parent is always brought up to date before what it contains. The binding does not own
  // the widget: its parent widget does, and root_ owns the topmost.
  bindings_.push_back({view, made.widget, std::move(made.show), childrenOf(*view)});
  for (const auto& child : view->subviews()) build(child, made.widget);
  return made.widget;
}

// Stops at the first view that no longer fits, with those before it already updated and the rest
// stale. After false the caller has to make a new FormWidgets, as LinuxFormWindow::refresh() does.
bool FormWidgets::sync() {
  for (const Binding& binding : bindings_) {
    const View& view = *binding.view;
    if (childrenOf(view) != binding.children) return false;
    // The root keeps its position, which belongs to the owner; setGeometry() would move it at each
    // sync.
    if (&view == bindings_.front().view.get())
      binding.widget->resize(placement(view).size());
    else
      binding.widget->setGeometry(placement(view));
    if (!binding.show()) return false;
    // Hidden views are kept up to date as well, so they are right when they appear. The explicit
    // call is also needed for new widgets, since Qt does not show a child added to a parent that
    // is already visible.
    binding.widget->setVisible(!view.isHidden());
  }
  return true;
}

}  // namespace sg
