// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>

#include "platform/linux/desktop/resource_locator.h"
#include "platform/translatable.h"

namespace sg {

// Loads two catalogues for the current locale and installs them into the application, where
// translated() looks texts up through Qt. The data folders are tried in order and the first that
// loads ends the search. The translators are members, so the texts stay translated only while this
// object lives.
Translations::Translations(const ResourceLocator& resources) {
  const QLocale locale;
  for (const auto& root : resources.roots())
    if (ours_.load(locale, QStringLiteral("stillgate"), QStringLiteral("_"),
                   QString::fromStdString(root + "/translations"))) {
      QCoreApplication::installTranslator(&ours_);
      break;
    }
  if (qt_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&qt_);
}

Translations::~Translations() {
  QCoreApplication::removeTranslator(&qt_);
  QCoreApplication::removeTranslator(&ours_);
}

QString translated(const std::string& english) {
  if (english.empty()) return {};
  const QByteArray source = QByteArray::fromStdString(english);
  QString exact = QCoreApplication::translate(kTextContext, source.constData());
  // Qt gives back the source text when it finds no translation, so an unchanged text means going
  // on to try its number.
  if (exact != QString::fromUtf8(source)) return exact;
  static const QRegularExpression number(QStringLiteral("\\d+"));
  const QRegularExpressionMatch found = number.match(exact);
  bool whole = false;
  // Captured digits too large for an int clear whole, and "05" reads as 5, which is written "5";
  // both texts are returned as they are.
  const int n = found.captured().toInt(&whole);
  // A number written otherwise than Qt writes "%n" would not come back as
  // it was.
  if (!found.hasMatch() || !whole || QString::number(n) != found.captured()) return exact;
  QString withN = exact;
  withN.replace(found.capturedStart(), found.capturedLength(), QStringLiteral("%n"));
  // "Wait 5 of 7" is looked up as "Wait %n of 7" with n = 5. Without a catalogue entry Qt still
  // puts 5 back for %n, which restores the English text.
  return QCoreApplication::translate(kTextContext, withN.toUtf8().constData(), nullptr, n);
}

}  // namespace sg
