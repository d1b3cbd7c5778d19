#include "platform/linux/linux_locale.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace sg {

std::string LinuxLocale::shortTime() const {
  // Some locales' short format still shows seconds; a lock screen clock
  // that ticks every second is noise.
  QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
  format.remove(QRegularExpression(QStringLiteral("[:.]?s+(\\.z+)?")));
  return QLocale::system().toString(QTime::currentTime(), format).toStdString();
}

std::string LinuxLocale::localizedInteger(int value) const {
  QLocale locale = QLocale::system();
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(value).toStdString();
}

HourMinute LinuxLocale::currentHourMinute() const {
  const QTime now = QTime::currentTime();
  return {now.hour(), now.minute()};
}

}  // namespace sg
