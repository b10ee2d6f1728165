/*
 * Renames a file to a name beside it and logs whether that worked.
 */
#include "browser/bookmarks/UnreadableFile.h"

#include <QFile>

bool keepUnreadableFileAside(const QString& path, const QLoggingCategory& category)
{
    const QString bad = path + QStringLiteral(".bad");
    // QFile::rename does not overwrite, so an earlier .bad file has to go first; one such copy is
    // kept per path.
    QFile::remove(bad);
    if (QFile::rename(path, bad)) {
        qCWarning(category).noquote() << path << "could not be read; kept as" << bad;
        return true;
    }
    qCWarning(category).noquote() << path << "could not be read nor kept as" << bad;
    return false;
}
