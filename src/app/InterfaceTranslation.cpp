#include "app/InterfaceTranslation.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "util/files/FileManagerUtils.h"

bool loadInterfaceTranslations(const QLocale& locale, QTranslator& own, QTranslator& qt)
{
    const QString folder = resourcesPath() + QStringLiteral("translations");
    if (!own.load(locale, QStringLiteral("yomira"), QStringLiteral("_"), folder))
        return false;
    // Missing when Debian's Qt translations are not installed: Qt's texts then stay English.
    (void)qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return true;
}
