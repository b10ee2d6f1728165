// The kanji page's forms of a kanji: its HTML card and its reading lists, and the file of the
// readings of every kanji.

#include "kanji/KanjiDict.h"

#include <array>
#include <cstdio>

#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>

#include "japanese/SjisConversions.h"
#include "kanji/KanjiEntrySplit.h"
#include "kanji/KanjiEntryText.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjidicFormat.h"
#include "util/files/DataFolder.h"
#include "util/files/FileManagerUtils.h"
#include "util/text/HtmlEscaping.h"

Q_LOGGING_CATEGORY(lcKanjiCard, "yomira.kanji.card")

namespace {

constexpr std::string_view kCardTableStart
    = "<table width=\"100%\"border=\"1\" cellspacing=\"3\" cellpadding=\"8\"><tr>";
// Closes the cell opened before the radical, the row and the table. HtmlCard keeps room for it
// when it cuts a long card.
constexpr std::string_view kCardEnd = "</td></tr></table>";
constexpr int64_t kRadicalTextLimit = 1000;
constexpr const char* kKanwaFileName = "kanwaDict.txt";

// The variants of the multiradical table come first, converted to Shift-JIS like the rest of the
// card. Without them the radical's two-byte code is written high byte first: 0x88EA becomes the
// bytes 0x88 and 0xEA.
std::string radicalText(int32_t kanji)
{
    if (const std::optional<std::string> variants = multiradText(multiradTable(), kanji)) {
        std::array<char, kRadicalTextLimit + 1> buffer {};
        return stringToSjisBuffer(QString::fromStdString(*variants), buffer.data(),
            static_cast<int64_t>(buffer.size()));
    }
    const uint16_t code = kanjiRadicalCode(kanji);
    return { static_cast<char>(code >> 8), static_cast<char>(code & 0xFF) };
}

// The readings of the segment: its blanks and commas separate them.
QStringList readingsOf(const char* segment)
{
    if (!segment)
        return {};
    QString text = decoded(segment);
    // Blanks become commas and a doubled comma becomes one, so "a, b" turns into "a,,b", then
    // "a,b", and gives two readings. No reading can therefore contain a blank, which
    // CreateKanaDict relies on.
    text.replace(QLatin1Char(' '), QLatin1Char(','));
    text.replace(QStringLiteral(",,"), QStringLiteral(","));
    return text.split(QLatin1Char(','));
}

} // namespace

// Builds the card in Shift-JIS, cuts it to the capacity and returns the kanji's code, or -1 with
// an empty card when there is no entry. The code passes through int16_t, so 0x88EA comes back as
// -30486: callers must compare with -1, not test for a negative number.
int32_t TKanjiDict::HtmlCard(int32_t kanji, std::string& card, bool withKanjiCell, size_t capacity)
{
    card.clear();
    KanjiLineBuffer buffer;
    // The range is checked before the line is read; the table lookups with k below depend on it.
    char* line = kanji >= 0 && kanji < mEntryCount ? readEntryLine(*this, kanji, buffer) : nullptr;
    if (!line)
        return -1;
    const auto k = static_cast<size_t>(kanji);
    card = kCardTableStart;
    if (withKanjiCell) {
        card += "<td><font size=\"7\" color=\"#aa0000\" >";
        card.append(line, 2);
        card += "</font></td>";
    }
    card += "<td> <b>radical: </b>";
    card += radicalText(kanji);
    char number[64];
    std::snprintf(number, sizeof number, "  <b>strokes:</b> %d", kStrokes[k]);
    card += number;
    // A grade of 0 is left out of the card.
    if (kGrade[k] > 0) {
        std::snprintf(number, sizeof number, " <b>grade: </b> %d ", kGrade[k]);
        card += number;
    }
    card += "<br>";

    const EntrySplit split = splitEntry(*this, kanji, line, false);
    // The escaped text is a temporary that lives only until the call returns.
    if (split.on)
        appendReadingList(card, escapedAttribute(split.on).c_str());
    if (split.kun)
        appendKunReadings(card, escapedAttribute(split.kun).c_str());
    if (split.names)
        appendNameReadings(card, escapedAttribute(split.names).c_str());
    if (split.meaning) {
        card += "<b>meaning: </b>";
        card += escapedAttribute(split.meaning);
        card += "<br>";
    }
    // The closing tags always fit: the body gives way, at a character boundary.
    const size_t room = capacity > kCardEnd.size() ? capacity - kCardEnd.size() - 1 : 0;
    // The closing tags take 18 bytes and one more stays free: a capacity of 1000 leaves 981 for
    // the body.
    card.resize(sjisPrefixLength(card, room));
    card += kCardEnd;

    const QString text = decoded(card);
    if (text.isEmpty())
        qCDebug(lcKanjiCard, "NULL: %s", card.c_str());
    else
        qCDebug(lcKanjiCard, "-> %s", qUtf8Printable(text));
    return static_cast<int16_t>(kSjisCode[k]);
}

std::string TKanjiDict::HtmlCardString(int32_t kanji)
{
    // HtmlCard clears the card first, so a kanji without an entry gives an empty string.
    std::string card;
    HtmlCard(kanji, card, true);
    return card;
}

std::optional<QStringList> TKanjiDict::ReadingList(int32_t kanji)
{
    KanjiLineBuffer buffer;
    char* line = kanji >= 0 && kanji < mEntryCount ? readEntryLine(*this, kanji, buffer) : nullptr;
    if (!line)
        return std::nullopt;
    const EntrySplit split = splitEntry(*this, kanji, line, false);
    // The on readings come before the kun readings, and name readings are left out. A missing
    // segment adds nothing, so an entry without either gives an empty list, not nullopt.
    return readingsOf(split.on) + readingsOf(split.kun);
}

std::optional<QList<QStringList>> TKanjiDict::CreateKanaDict()
{
    const QString path = QString::fromStdString(dataFolderPath(kKanwaFileName));
    // The file is built only when it is absent; later calls read it as it stands, even if the
    // dictionary has changed.
    if (!QFile::exists(path)) {
        // QSaveFile puts the file in place only at commit, so a failed write leaves no partial
        // file for later calls to accept.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return std::nullopt;
        int oneReading = 0, twoReadings = 0;
        for (int32_t kanji = 0; kanji < mEntryCount; ++kanji) {
            // A kanji without an entry still gets its line, so that the line's position stays the
            // kanji's number.
            const QStringList readings = ReadingList(kanji).value_or(QStringList());
            oneReading += readings.size() == 1;
            twoReadings += readings.size() == 2;
            QString line = QString(QChar(kUnicode[static_cast<size_t>(kanji)])) + u':';
            for (const QString& reading : readings)
                line += u' ' + reading;
            file.write((line + u'\r').toUtf8());
        }
        qCDebug(lcKanjiCard, "KanjiDict::CreateKanaDict: n1 =%d n2 =%d ", oneReading, twoReadings);
        if (!file.commit())
            return std::nullopt;
    }
    // A newly written file is read back too, so both paths return lists parsed in the same way.
    std::optional<QString> read = readUtf8File(path);
    if (!read)
        return std::nullopt;
    QString& text = *read;
    // One element per line; a kanji without readings gets an empty list.
    if (text.endsWith(u'\r'))
        text.chop(1);
    QList<QStringList> lines;
    for (const QString& line : text.split(u'\r')) {
        // In "X: a b" the first blank is at 2, and the rest, "a b", splits into two readings. A
        // line "X:" has no blank and gives the empty list.
        const qsizetype blank = line.indexOf(u' ');
        lines.append(blank < 0 ? QStringList() : line.mid(blank + 1).split(u' '));
    }
    return lines;
}
