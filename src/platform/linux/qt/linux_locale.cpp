// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/linux_locale.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include "platform/linux/qt/translations.h"
#include "platform/translatable.h"

namespace sg {

// Turns the clock's time, numbers and interface texts into what the user's system locale shows.
// The time pattern is worked out once here and then applied to the clock's current time, so
// "HH:mm:ss" becomes "HH:mm".
LinuxLocale::LinuxLocale(const ShiftedClock& clock)
    : clock_(clock), locale_(QLocale::system()), shortTimeFormat_(locale_.timeFormat(QLocale::ShortFormat)) {
  // Some locales' short format still shows seconds; a lock screen clock
  // that ticks every second is noise.
  shortTimeFormat_.remove(QRegularExpression(QStringLiteral("[:.]?s+(\\.z+)?")));
}

std::string LinuxLocale::shortTime() const {
  return locale_.toString(clock_.now().time(), shortTimeFormat_).toStdString();
}

std::string LinuxLocale::localizedInteger(int value) const {
  QLocale locale = locale_;
  // Set on a copy, as this method is const: in an English locale 1234 gives "1234", not "1,234".
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(value).toStdString();
}

namespace {
// Property-list dates count from 2001-01-01 UTC.
constexpr qint64 kSecondsFrom1970To2001 = 978307200;
}  // namespace

PlistDate LinuxLocale::currentDate() const {
  // Milliseconds since 1970 become seconds since 2001, fraction kept: 978307260500 gives 60.5.
  return {double(clock_.now().toMSecsSinceEpoch()) / 1000.0 - double(kSecondsFrom1970To2001)};
}

HourMinute LinuxLocale::hourMinuteOf(PlistDate date) const {
  // The cast drops the fraction before the epoch shift, and the result is read in the local time
  // zone.
  const QTime time =
      QDateTime::fromSecsSinceEpoch(qint64(date.seconds) + kSecondsFrom1970To2001).toLocalTime().time();
  return {time.hour(), time.minute()};
}

HourMinute LinuxLocale::currentHourMinute() const {
  const QTime now = clock_.now().time();
  return {now.hour(), now.minute()};
}

std::string LinuxLocale::translated(const std::string& english) const {
  // Qualified, since the member of the same name hides the free function.
  return sg::translated(english).toStdString();
}

std::string LinuxLocale::translated(const std::string& english, int count) const {
  // The count selects the plural form and replaces %n.
  return QCoreApplication::translate(kTextContext, english.c_str(), nullptr, count).toStdString();
}

}  // namespace sg
