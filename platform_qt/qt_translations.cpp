/*
 * Loads Qt's own translation catalogues for a locale and keeps them installed for the lifetime of
 * one object, noting which Chinese ones could not be had.
 */
#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

QLocale translationLocale(const QLocale& system)
{
    if (system.language() == QLocale::C)
        return QLocale(QLocale::Chinese, QLocale::China);
    return system;
}

QtTranslations::QtTranslations(const QLocale& locale)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* catalogue : {"qtbase", "qtwebengine"}) {
        auto translator = std::make_unique<QTranslator>();
        // Installing does not pass ownership to the application, so installed_ keeps the
        // translator alive; one that fails to load or install is freed at the end of this turn.
        // For zh_CN the first missing entry ends in "/qtbase_zh_CN.qm".
        if (translator->load(locale, QString::fromLatin1(catalogue), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator.get()))
            installed_.push_back(std::move(translator));
        else if (locale.language() == QLocale::Chinese)
            missing_ << folder + QLatin1Char('/') + QLatin1String(catalogue) + QLatin1Char('_') + locale.name() +
                            QStringLiteral(".qm");
    }
}

QtTranslations::~QtTranslations()
{
    for (const auto& translator : installed_)
        QCoreApplication::removeTranslator(translator.get());
}

const char* missingTranslationsWarning()
{
    return "Qt's Chinese translations are not installed: dialog buttons and the browser's menu will be in English. "
           "Install them: sudo apt-get install qt6-translations-l10n";
}
