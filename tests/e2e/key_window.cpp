// SPDX-License-Identifier: GPL-3.0-or-later
// A window of the desktop that prints each key it gets, a line each: the
// tests show with it that keys reach it while unlocked, and none while
// locked.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cstdio>

namespace {

class KeyWindow : public QWidget {
 protected:
  void keyPressEvent(QKeyEvent* event) override {
    std::printf("key %s\n", event->text().toUtf8().constData());
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  KeyWindow window;
  window.setWindowTitle(QStringLiteral("key window"));
  window.resize(200, 100);
  window.show();
  return QApplication::exec();
}
