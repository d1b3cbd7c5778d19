// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/linux_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "platform/linux/qt/linux_form_window.h"
#include "platform/linux/qt/translations.h"
#include "platform/linux/x11/linux_window.h"

namespace sg {

namespace {
// The return code of a sheet's first button; the others count up from it, so the third of three
// gives 1002.
constexpr int kFirstButton = 1000;

QMessageBox* makeBox(QWidget* parent, const std::string& message) {
  auto* box = new QMessageBox(parent);
  // open() returns at once, so no caller is left to own the box; it deletes itself when closed.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowTitle(QStringLiteral("Stillgate"));
  box->setText(translated(message));
  box->setIcon(QMessageBox::NoIcon);
  return box;
}

// Null for a window of another kind, which gives a dialog without a parent.
QWidget* nativeWidget(Window& window) {
  if (auto* form = dynamic_cast<LinuxFormWindow*>(&window)) return &form->widget();
  if (auto* scene = dynamic_cast<LinuxWindow*>(&window)) return &scene->widget();
  return nullptr;
}
}  // namespace

void LinuxDialogs::alert(const std::string& message) {
  auto* box = makeBox(nullptr, message);
  box->setStandardButtons(QMessageBox::Ok);
  // Without a parent there is no single window to block, so the alert blocks input to all of the
  // program's windows.
  box->setWindowModality(Qt::ApplicationModal);
  box->open();
}

void LinuxDialogs::sheet(Window& window, const std::string& message, const std::vector<std::string>& buttons,
                         std::function<void(int returnCode)> done) {
  auto* box = makeBox(nativeWidget(window), message);
  std::vector<QAbstractButton*> added;
  for (const auto& title : buttons) {
    auto* button = box->addButton(translated(title), QMessageBox::ActionRole);
    added.push_back(button);
  }
  // The first title is the one Return presses. The cast holds because addButton() with a text
  // makes a QPushButton.
  if (!added.empty()) box->setDefaultButton(static_cast<QPushButton*>(added.front()));
  box->setWindowModality(Qt::WindowModal);
  QObject::connect(box, &QMessageBox::buttonClicked, box, [added, done](QAbstractButton* clicked) {
    // Buttons are matched by pointer, so two with the same title still give different codes. A
    // button that is not in the list calls nothing.
    for (std::size_t i = 0; i < added.size(); ++i)
      if (added[i] == clicked) done(kFirstButton + int(i));
  });
  box->open();
}

void LinuxDialogs::openPanel(Window& window, const std::string& message,
                             std::function<void(int result, const std::string& url)> done) {
  const QString folder = folder_.empty() ? QDir::homePath() : QString::fromStdString(folder_);
  auto* dialog = new QFileDialog(nativeWidget(window), translated(message), folder);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // Our own dialog rather than the desktop portal's: the same everywhere,
  // and reachable by the tests over the accessibility bus.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  // The option above is set first, as Qt asks: the layout used below is that of Qt's own widget
  // dialog.
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setWindowModality(Qt::WindowModal);
  // Also in the dialog, below its rows: not every window manager shows a
  // title.
  if (auto* rows = qobject_cast<QGridLayout*>(dialog->layout())) {
    auto* label = new QLabel(translated(message), dialog);
    label->setWordWrap(true);
    // The row count is one past the last row, so the label gets a new row across the full width.
    rows->addWidget(label, rows->rowCount(), 0, 1, rows->columnCount());
  }
  // finished is sent for accepting and for cancelling alike, so done gets an answer either way.
  // The closure holds this object, which must therefore outlive the dialog.
  QObject::connect(dialog, &QFileDialog::finished, dialog, [this, dialog, done](int result) {
    const QStringList files = dialog->selectedFiles();
    if (result != QDialog::Accepted || files.isEmpty()) {
      done(0, "");
      return;
    }
    folder_ = QFileInfo(files.front()).absolutePath().toStdString();
    // Encoded in full: the workspace reads URLs strictly, which takes no
    // bare space.
    done(1, QUrl::fromLocalFile(files.front()).toString(QUrl::FullyEncoded).toStdString());
  });
  dialog->open();
}

}  // namespace sg
