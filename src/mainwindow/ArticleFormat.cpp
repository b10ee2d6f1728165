/*
 * Prepares the text around dictionary entries and recolours parts of a finished document. The
 * header functions and titleLine return plain strings with carriage returns, which insertText
 * turns into paragraphs; searchKey turns a query into the bytes a dictionary is searched with. The
 * two colouring functions search a raw-text copy whose indexes serve as cursor positions. They
 * only merge formats and never change characters, so those positions hold through the whole loop.
 */
#include "mainwindow/ArticleFormat.h"

#include <algorithm>

#include <vector>

#include <QTextCursor>
#include <QTextDocument>

#include "engine/dict/Dict.h"
#include "engine/prefs/EngineGlobals.h"
#include "japanese/EncodingConversion.h"
#include "japanese/KanjiKana.h"
#include "japanese/ResultMarks.h"
#include "japanese/Transliteration.h"
#include "util/text/UniChars.h"

using namespace Qt::StringLiterals;

namespace ArticleFormat {

namespace {

// The largest length one byte can state; with that byte in front, such a key fills SearchKey
// exactly.
constexpr int kLongestKey = 255;
constexpr char16_t kFirstSenseNumber = 0x2460; // ①
constexpr char16_t kLastSenseNumber = 0x2473; // ⑳

// The position before the last whole character of text[0, end).
qsizetype previousCharacterBoundary(const QString& text, qsizetype end)
{
    // A surrogate pair is dropped whole: for one letter followed by a pair, end 3 gives 1, not 2.
    // The end must be at least 1, which searchKey ensures by calling only with a non-empty rest.
    if (end >= 2 && text.at(end - 1).isLowSurrogate() && text.at(end - 2).isHighSurrogate())
        return end - 2;
    return end - 1;
}

} // namespace

QChar commonWordMark()
{
    const ResultMarkTable& marks = gResultMarks();
    for (int entry = 0; entry < marks.count; ++entry) {
        if (marks.entries[entry].id == 8)
            return QChar(static_cast<char16_t>(marks.entries[entry].character));
    }
    return QChar();
}

// The containment test is by substring, so hiragana か counts as present in the readings "火 かじ" and
// is not added again.
QString readingHeader(const QString& query, const QString& hiragana, const QString& readings)
{
    QString header;
    if (hiragana.isEmpty())
        header = readings;
    else if (readings.isEmpty())
        header = query + u"  "_s + hiragana;
    else if (readings.contains(hiragana))
        header = readings;
    else
        header = readings + u" \u25FC\uFE0E "_s + hiragana;
    return header.isEmpty() ? header : header + u"\r\r"_s;
}

QString readingHeaderFor(const QString& query)
{
    // Tested first, so a query without kanji costs neither a transliteration nor a readings
    // look-up.
    if (!gKanaSpelling || !containsKanji(query))
        return {};
    // A failed transliteration counts as empty hiragana, which leaves the readings alone as the
    // header.
    return readingHeader(query, hiraganaTransliteration(query).value_or(QString()),
        formatReadings(loadedKanjiKanaDictionary(), query, true, u" \u2022 "_s));
}

std::optional<SearchKey> searchKey(const QString& query, CFStringEncoding encoding)
{
    // Room for the longest conversion of any prefix that may still fit.
    std::vector<char> bytes(static_cast<size_t>(query.size()) * 4 + 8);
    QString rest = query;
    int64_t length = 0;
    // Converts the whole rest and drops one character from its end until the bytes fit. 200 kanji
    // of 2 bytes each make 400 bytes; after 73 cuts, 127 kanji remain in 254 bytes.
    while (!rest.isEmpty()) {
        int64_t converted = 0;
        length = fromUnicode(
            rest, bytes.data(), static_cast<int64_t>(bytes.size()), encoding, &converted);
        if (length <= kLongestKey)
            break;
        rest.truncate(previousCharacterBoundary(rest, rest.size()));
        // Forgets the oversized length, so a rest cut down to nothing ends with 0 and not with the
        // last attempt's value.
        length = 0;
    }
    // Also catches an empty query, which never enters the loop.
    if (length < 2)
        return std::nullopt;
    // Starts as all zeros, so a key shorter than 255 bytes is followed by a zero byte.
    SearchKey key {};
    key[0] = static_cast<unsigned char>(length);
    std::copy_n(bytes.begin(), length, key.begin() + 1);
    return key;
}

QString titleLine(const CDict& dict, int64_t count, int64_t total)
{
    const DictKindCode kind = dict.GetKind();
    const char* suffix = kind == DictKind::JMdict ? "                    " : "\r";
    char text[256] = {};
    formatEntryCount(count, total, dict.GetName(), text, sizeof text, suffix);
    QString line = QString::fromUtf8(text);
    // The two characters removed are the carriage return of the suffix and the one before it.
    if (kind == DictKind::Mjrd && line.size() >= 2) {
        line.chop(2);
        line += u"   "_s;
    }
    return line;
}

void insertText(QTextCursor& cursor, const QString& text, const QTextCharFormat& format)
{
    QString paragraphs = text;
    // The pair is replaced first; the other way round, each "\r\n" would become two line ends.
    paragraphs.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    cursor.insertText(paragraphs, format);
}

int colourEdictMarks(QTextDocument& document, const QFont& font)
{
    QFont bold = font;
    bold.setBold(true);
    QTextCharFormat format;
    format.setForeground(kSenseColor);
    // Only properties set explicitly on the font enter the format, so the merge leaves the others
    // of the marked text as they were.
    format.setFont(bold, QTextCharFormat::FontPropertiesSpecifiedOnly);
    const QChar mark = commonWordMark();
    const QString text = document.toRawText();
    int coloured = 0;
    for (qsizetype position = 0; position < text.size(); ++position) {
        const char16_t unit = text.at(position).unicode();
        const bool senseNumber = unit >= kFirstSenseNumber && unit <= kLastSenseNumber;
        // With no mark in the table only the sense numbers qualify. Both kinds are a single UTF-16
        // unit, so a selection of one position covers them.
        if (!senseNumber && (mark.isNull() || unit != mark.unicode()))
            continue;
        QTextCursor cursor(&document);
        cursor.setPosition(static_cast<int>(position));
        cursor.setPosition(static_cast<int>(position) + 1, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
        ++coloured;
    }
    return coloured;
}

int colourHits(QTextDocument& document, int from, const QString& query, const QColor& color)
{
    // An empty query would match everywhere, and the loop below, advancing by its size of 0, would
    // never end.
    if (query.isEmpty())
        return 0;
    QTextCharFormat format;
    format.setForeground(color);
    const QString text = document.toRawText();
    int coloured = 0;
    // The search resumes after the whole hit, so hits do not overlap: "aa" in "aaaa" counts 2, not
    // 3.
    for (qsizetype position = text.indexOf(query, from, Qt::CaseInsensitive); position >= 0;
         position = text.indexOf(query, position + query.size(), Qt::CaseInsensitive)) {
        QTextCursor cursor(&document);
        cursor.setPosition(static_cast<int>(position));
        cursor.setPosition(static_cast<int>(position + query.size()), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
        ++coloured;
    }
    return coloured;
}

} // namespace ArticleFormat
