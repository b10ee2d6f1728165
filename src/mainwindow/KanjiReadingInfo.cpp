/*
 * Keeps the one global table of reading counts and fills it from a file in a single copy. Loading
 * first looks at entry 0, so a filled table is not read again until it is cleared. The file is
 * read and measured before the table is touched, so a failed read leaves the old contents in
 * place.
 */
#include "mainwindow/KanjiReadingInfo.h"

#include <cstring>

#include <QFile>
#include <QLoggingCategory>

#include "kanji/KanjiResources.h"

Q_LOGGING_CATEGORY(lcKanjiReadingInfo, "yomira.mainwindow.kanjilists")

std::array<KanjiReadingInfo, kKanjiReadingInfoCount> gKanjiReadingInfo {};

bool kanjiReadingInfoLoaded()
{
    // The Jouyou bit alone does not count: a first byte of 0x80 gives 0 ON and 0 KUN readings and
    // the table reads as not loaded.
    const KanjiReadingInfo first = gKanjiReadingInfo[0];
    return first.onCount() != 0 || first.kunCount() != 0;
}

bool loadKanjiReadingInfo(const QString& path)
{
    if (kanjiReadingInfoLoaded())
        return true;
    QFile file(path);
    // One byte more than the table tells a longer file from a whole one.
    const QByteArray bytes
        = file.open(QIODevice::ReadOnly) ? file.read(kKanjiReadingInfoCount + 1) : QByteArray();
    // A file that cannot be opened gives an empty array and so ends here too.
    if (bytes.size() != kKanjiReadingInfoCount) {
        qCWarning(lcKanjiReadingInfo).noquote()
            << "the kanji reading information" << path << "is missing or not"
            << kKanjiReadingInfoCount << "bytes long";
        return false;
    }
    static_assert(sizeof(KanjiReadingInfo) == 1);
    std::memcpy(gKanjiReadingInfo.data(), bytes.constData(), kKanjiReadingInfoCount);
    return kanjiReadingInfoLoaded();
}

bool loadKanjiReadingInfo()
{
    return loadKanjiReadingInfo(QString::fromStdString(kanjiResourcePath("kanji-reading-info")));
}

void clearKanjiReadingInfo()
{
    gKanjiReadingInfo.fill(KanjiReadingInfo {});
}
