// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTranslator>
#include <string>

namespace sg {

class ResourceLocator;

// Our texts and Qt's own in the user's language, as the locale's languages
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) name it: our catalogue from the
// first data folder that has one, Qt's from its installation. Installed
// into the application while this lives; English where none is found.
class Translations {
 public:
  explicit Translations(const ResourceLocator& resources);
  ~Translations();
  Translations(const Translations&) = delete;
  Translations& operator=(const Translations&) = delete;

 private:
  QTranslator ours_;
  QTranslator qt_;
};

// A text of the core, written in English, as the user reads it. A text that
// is not in the catalogue as it is but carries a number is looked for with
// "%n" in place of its first number, in the plural form of that number.
QString translated(const std::string& english);

}  // namespace sg
