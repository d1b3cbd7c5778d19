// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/linux_text_measurement.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace sg {

// Measures text in the same font the painter draws it with: widthOf and the painter both go
// through fontFor, so a change of family or size there moves the two together. A size of zero or
// less becomes 13 pixels; 0.4 rounds to 0 and is raised to 1, as Qt takes no pixel size below one.
QFont fontFor(const Font& font) {
  QFont qfont;
  const QString family = QString::fromStdString(font.family);
  if (!family.isEmpty() && QFontDatabase::hasFamily(family)) {
    qfont.setFamily(family);
  } else {
    qfont.setStyleHint(QFont::SansSerif);
    qfont.setFamilies(
        {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Sans Serif")});
  }
  // Our points are pixels at a scale of one.
  qfont.setPixelSize(std::max(1, int(std::lround(font.size > 0 ? font.size : 13))));
  return qfont;
}

double LinuxTextMeasurement::widthOf(const std::string& text, const Font& font) const {
  return QFontMetricsF(fontFor(font)).horizontalAdvance(QString::fromStdString(text));
}

}  // namespace sg
