/*
 * Decides whether a text may be sent as a word and tells the user why not. refusalReason asks
 * lookupWord itself, so the two cannot disagree on what passes. An accepted text comes back
 * unchanged, with delimiters at its ends kept.
 */
#include "plugin/LookupWord.h"

#include <algorithm>

#include <QCoreApplication>

namespace {

// The application answers for short selections only; the limits keep sentences out.
constexpr qsizetype kMaxUnits = 31;
constexpr qsizetype kMinBytes = 2;
constexpr qsizetype kMaxBytes = 63;
constexpr char16_t kCombiningAcuteAccent = 0x0301;

} // namespace

bool IsUDelimiter(char16_t unit)
{
    return unit <= 0x002F || (unit >= 0x003A && unit <= 0x0040)
        || (unit >= 0x005B && unit <= 0x0060) || (unit >= 0x007B && unit <= 0x007E)
        || unit == kCombiningAcuteAccent;
}

std::optional<QString> lookupWord(const QString& text)
{
    if (text.isEmpty() || text.size() > kMaxUnits)
        return std::nullopt;
    // One unit outside the class is enough: "a-b" passes and "--" does not.
    if (std::all_of(
            text.cbegin(), text.cend(), [](QChar unit) { return IsUDelimiter(unit.unicode()); }))
        return std::nullopt;
    // Units do not settle the bytes: 21 kana make 63 bytes and pass, 22 make 66 and fail. A lone
    // ASCII letter is one byte and fails, a lone kanji is three and passes.
    const qsizetype bytes = text.toUtf8().size();
    if (bytes < kMinBytes || bytes > kMaxBytes)
        return std::nullopt;
    return text;
}

QString refusalReason(const QString& text, WordSource source)
{
    if (lookupWord(text))
        return {};
    if (text.isEmpty() && source == WordSource::Given)
        return QCoreApplication::translate("YomiraLookup", "the word given is empty");
    if (text.isEmpty())
        return QCoreApplication::translate("YomiraLookup",
            "nothing is selected: select a word, or give it as the argument or with --stdin");
    return QCoreApplication::translate("YomiraLookup",
        "the selection is no word to look up: it must hold a letter and be at most %1 "
        "characters (%2 bytes) long")
        .arg(kMaxUnits)
        .arg(kMaxBytes);
}

QString searchTitle(const QString& word)
{
    return QCoreApplication::translate("YomiraLookup", "Search in Yomira: %1").arg(word);
}
