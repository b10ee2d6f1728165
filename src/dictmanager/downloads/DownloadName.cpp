/*
 * Reduces a suggested name to one that can stand as a single path component.
 */
#include "dictmanager/downloads/DownloadName.h"

#include <QFileInfo>

QString suggestedBaseName(const QString& suggestedName)
{
    QString name = suggestedName;
    // Backslashes become slashes first, so "a\b.dz" also yields "b.dz".
    name.replace(u'\\', u'/');
    name = name.section(u'/', -1);
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return name.trimmed();
}

QString storedDownloadName(const QString& suggestedName)
{
    QString name = suggestedBaseName(suggestedName);
    if (name.isEmpty() || name == u"." || name == u"..")
        return QStringLiteral("download");
    // Removes the three characters of ".gz" in either case.
    if (name.endsWith(QLatin1String(".dz.gz"), Qt::CaseInsensitive))
        name.chop(3);
    return name;
}

bool isInDownloadWrapper(const QString& path)
{
    const QFileInfo file(path);
    // The suffix test is case-sensitive and looks at the direct parent folder.
    return QFileInfo(file.path()).suffix() == QLatin1String("download")
        && !file.fileName().isEmpty();
}
