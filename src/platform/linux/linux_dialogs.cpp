/*
 * Shows message boxes without blocking the caller: each box is opened, deletes itself when closed,
 * and reports a click through a callback. An alert blocks the whole application's windows, a sheet
 * only the window it belongs to.
 */
#include "platform/linux/linux_dialogs.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/linux/linux_window.h"

namespace sg {

namespace {
// Return codes count up from here in the order of the titles: the first button gives 1000, the
// third 1002.
constexpr int kFirstButton = 1000;

QMessageBox* makeBox(QWidget* parent, const std::string& message) {
  auto* box = new QMessageBox(parent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowTitle(QStringLiteral("Stillgate"));
  box->setText(QString::fromStdString(message));
  box->setIcon(QMessageBox::NoIcon);
  return box;
}
}  // namespace

void LinuxDialogs::alert(const std::string& message) {
  auto* box = makeBox(nullptr, message);
  box->setStandardButtons(QMessageBox::Ok);
  box->setWindowModality(Qt::ApplicationModal);
  box->open();
}

void LinuxDialogs::sheet(Window& window, const std::string& message, const std::vector<std::string>& buttons,
                         std::function<void(int returnCode)> done) {
  // A window of another kind gives null here, and the box then has no parent.
  auto* native = dynamic_cast<LinuxWindow*>(&window);
  auto* box = makeBox(native ? &native->widget() : nullptr, message);
  std::vector<QAbstractButton*> added;
  for (const auto& title : buttons) {
    auto* button = box->addButton(QString::fromStdString(title), QMessageBox::ActionRole);
    added.push_back(button);
  }
  if (!added.empty()) box->setDefaultButton(static_cast<QPushButton*>(added.front()));
  box->setWindowModality(Qt::WindowModal);
  // The list holds plain pointers to buttons the box owns; with the box as context, the connection
  // ends before they can dangle.
  QObject::connect(box, &QMessageBox::buttonClicked, box, [added, done](QAbstractButton* clicked) {
    for (std::size_t i = 0; i < added.size(); ++i)
      if (added[i] == clicked) done(kFirstButton + int(i));
  });
  box->open();
}

}  // namespace sg
