/*
 * Picks a writable download folder and words sizes and remaining times for display. The folder is
 * kept in a static behind a mutex and tested again on each call; the text functions keep no state.
 */
#include "gui/core/Downloads.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool isWritableFolder(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isDir() && info.isWritable();
}

QString findDownloadsFolder()
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (isWritableFolder(downloads))
        return downloads;
    const QString home = QDir::homePath();
    if (isWritableFolder(home))
        return home;
    return QDir(home).filePath(QStringLiteral("Desktop"));
}

} // namespace

QString downloadsFolder()
{
    static std::mutex mutex;
    static QString kept;
    std::lock_guard lock(mutex);
    // The kept path starts empty, which isWritableFolder() refuses, so the first call searches as
    // well.
    if (!isWritableFolder(kept))
        kept = findDownloadsFolder();
    return kept;
}

QString byteSizeString(int64_t bytes)
{
    const double n = static_cast<double>(bytes);
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes <= 1048575)
        return QStringLiteral("%1 KB").arg(n / 1024, 0, 'f', 1);
    if (bytes <= 1073741823)
        return QStringLiteral("%1 MB").arg(n / 1048576, 0, 'f', 2);
    return QStringLiteral("%1 GB").arg(n / 1073741824.0, 0, 'f', 2);
}

QString timeLeftText(double seconds)
{
    // Written as a negation so that NaN, which fails the comparison, also gives the empty text.
    if (!(seconds >= 1))
        return QString();
    // The cap keeps an infinite or huge value within int64_t, since converting one out of range is
    // undefined.
    const int64_t whole = static_cast<int64_t>(std::min(seconds, 9.0e15));
    struct Unit {
        int64_t seconds;
        const char* name;
    };
    static constexpr Unit kUnits[]
        = { { 1, "second" }, { 60, "minute" }, { 3600, "hour" }, { 86400, "day" } };
    const Unit* unit = &kUnits[0];
    for (const Unit& candidate : kUnits) {
        // The units ascend, so the last one that fits wins: 5400 ends at hour, and 5400 / 3600 = 1
        // gives "1 hour left".
        if (whole >= candidate.seconds)
            unit = &candidate;
    }
    const int64_t n = whole / unit->seconds;
    return QStringLiteral("%1 %2%3 left")
        .arg(n)
        .arg(QLatin1String(unit->name), n == 1 ? QString() : QStringLiteral("s"));
}
