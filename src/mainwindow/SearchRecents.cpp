/*
 * Two functions that work only on their arguments and keep no state. One formats a line for
 * display; the other leaves the caller's list alone and builds a new one from back to front, then
 * derives the word's index and both flags from the result.
 */
#include "mainwindow/SearchRecents.h"

#include <algorithm>

#include <QCoreApplication>

#include "util/text/CStrings.h"

namespace {

bool isOnlySeparators(const QString& item)
{
    const QByteArray bytes = item.toUtf8();
    return std::all_of(bytes.begin(), bytes.end(),
        [](char byte) { return isSeparatorChar(static_cast<uint8_t>(byte)); });
}

} // namespace

QString searchInfoText(int64_t entries, double seconds)
{
    const QString word = entries == 1 ? QCoreApplication::translate("Yomira", "word")
                                      : QCoreApplication::translate("Yomira", "words");
    // The limit is tested before rounding, so 0.996 prints as 1.00 while 1.25 gets one decimal.
    const QString time = QString::number(seconds, 'f', seconds < 1.0 ? 2 : 1);
    return QStringLiteral("%1 %2, %3 s ").arg(entries).arg(word, time);
}

std::optional<RecentsUpdate> updateRecents(const QStringList& recents, const QString& word)
{
    if (word.isEmpty() || !word.isValidUtf16())
        return std::nullopt;
    RecentsUpdate update;
    bool present = false;
    // From the end, so that of equal items the one nearest the end stays.
    for (qsizetype item = recents.size() - 1; item >= 0; --item) {
        const QString& text = recents.at(item);
        if (text.isEmpty() || isOnlySeparators(text))
            continue;
        if (text == word) {
            if (present)
                continue;
            present = true;
        }
        update.recents.prepend(text);
    }
    if (!present)
        update.recents.prepend(word);
    // The word is in the list by now, so the index cannot be -1. {"b", "a", "b"} with "b" gives
    // {"a", "b"} and index 1: checked, back disabled.
    update.wordItem = static_cast<int>(update.recents.indexOf(word));
    update.checked = update.wordItem > 0;
    update.backEnabled = update.wordItem < update.recents.size() - 1;
    return update;
}
