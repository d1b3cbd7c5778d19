#include "platform/linux/linux_locale.h"

#include <QLocale>
#include <QTime>

namespace sg {

std::string LinuxLocale::shortTime() const {
  return QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat).toStdString();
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
