#pragma once
// Qt's own words on screen (the dialogs' 确定 and 取消, the browser's
// right-click menu) in the user's language: Qt's translations of its base
// and of the browser engine, as Debian ships them (qt6-translations-l10n).

#include <QLocale>
#include <QString>
#include <QTranslator>
#include <memory>
#include <vector>

// The language Qt's words are shown in: the locale's, or Simplified Chinese
// when none is set (the C or POSIX locale), since every other word of the
// program is Chinese.
QLocale translationLocale(const QLocale& system);

// The translations of `locale` installed into the application while this
// lives.
class QtTranslations {
public:
    explicit QtTranslations(const QLocale& locale);
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // The files of a Chinese locale that were not found (empty for other
    // languages, which Qt may simply not have).
    const QStringList& missing() const { return missing_; }

private:
    std::vector<std::unique_ptr<QTranslator>> installed_;
    QStringList missing_;
};

// The warning for a Chinese locale without Qt's translations, plain ASCII
// like the missing font's.
const char* missingTranslationsWarning();
