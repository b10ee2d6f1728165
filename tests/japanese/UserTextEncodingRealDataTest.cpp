#include "japanese/UserTextEncoding.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>
#include <zlib.h>

#include "japanese/TextConverter.h"
#include "japanese/Transliteration.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

namespace {

// Texts of 1 to 40 lines taken across the whole list, the same ones on every run.
template <typename Use> void forEachText(const QStringList& lines, int perLength, Use use)
{
    for (const int length : { 1, 2, 3, 5, 10, 40 }) {
        const qsizetype step = (lines.size() - length) / perLength;
        for (qsizetype first = 0; step > 0 && first + length <= lines.size(); first += step)
            use(lines.mid(first, length));
    }
}

QStringList russianGlosses(const std::filesystem::path& dictionary)
{
    gzFile file = gzopen(dictionary.c_str(), "rb");
    if (!file)
        return {};
    QByteArray text;
    char buffer[64 * 1024];
    for (int read; (read = gzread(file, buffer, sizeof buffer)) > 0;)
        text.append(buffer, read);
    gzclose(file);
    QStringList glosses;
    for (const QString& line : QString::fromUtf8(text).split(u'\n')) {
        if (line.contains(QChar(0x0430)) || line.contains(QChar(0x043E)))
            glosses.append(line.trimmed());
    }
    return glosses;
}

// EDICT's headwords with their readings ("猫 [ねこ]"), in the order of the file.
QStringList edictEntries(const std::filesystem::path& edict)
{
    QFile file(QString::fromStdString(edict.string()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::optional<MarkedText> text = decodeMarkingBadBytes(file.readAll(), Encoding::EUCJP);
    if (!text)
        return {};
    QStringList entries;
    for (const QString& line : text->text.split(u'\n', Qt::SkipEmptyParts).mid(1))
        entries.append(line.section(u'/', 0, 0).trimmed());
    return entries;
}

// The entry's reading in half-width katakana: ﾈｺ for "猫 [ねこ]", ﾃｽﾄ for "テスト".
QString halfWidthReading(const QString& entry)
{
    const qsizetype open = entry.indexOf(u'[');
    const QString reading = open < 0 ? entry : entry.sliced(open + 1).section(u']', 0, 0);
    return Henkan::stringToHalfwidth(Henkan::stringHiraganaToKatakana(reading));
}

} // namespace

// Real Russian glosses in each Cyrillic code page, from one line to many, read as their letters
// with Auto detect, though many read in a Japanese encoding whole; the Japanese encodings'
// leniency to a few bad bytes never takes one of them. Windows and Mac Cyrillic are the same
// bytes but for я and ё, and Mac Cyrillic's я is Windows Cyrillic's Я: a line that starts with
// it and holds no other reads either way.
TEST(UserTextEncodingRealData, RussianTextReadsAsItsLetters)
{
    YOMIRA_REQUIRE_REAL_DATA(path, "freedict-eng-rus.dict.dz");
    const QStringList glosses = russianGlosses(path);
    ASSERT_GT(glosses.size(), 1000);
    int texts = 0;
    int caseOfOneLetter = 0;
    for (const CFStringEncoding encoding :
        { Encoding::WindowsCyrillic, Encoding::MacCyrillic, Encoding::KOI8R }) {
        forEachText(glosses, 200, [&](const QStringList& lines) {
            const QString text = lines.join(u'\n') + u'\n';
            const std::optional<QByteArray> bytes = encodeCompletely(text, encoding);
            if (!bytes)
                return;
            ++texts;
            const std::optional<CFStringEncoding> found
                = userTextEncoding(*bytes, Encoding::DetectAutomatically);
            ASSERT_TRUE(found);
            const QString read = decodeUserText(*bytes, *found).value_or(QString());
            EXPECT_EQ(read.toLower(), text.toLower())
                << encoding << " read as " << *found << ": " << lines.join(u'|').toStdString();
            caseOfOneLetter += read != text;
            const std::optional<CFStringEncoding> most = encodingOfMostOfText(*bytes);
            EXPECT_TRUE(!most || decodeUserText(*bytes, *most))
                << encoding << " read as " << *most << ": " << lines.join(u'|').toStdString();
        });
    }
    EXPECT_GT(texts, 2000);
    EXPECT_LE(caseOfOneLetter * 200, texts) << caseOfOneLetter;
}

// EDICT's headwords and readings in Windows Shift-JIS and EUC-JP read whole in their encoding,
// though Russian is looked for in what reads whole; with a bad byte at the start of one line
// too, but for texts too short or too rare to tell. So do they with every other line the
// reading of its entry in half-width katakana, as old texts and lists hold them: half-width
// katakana are what Cyrillic read as Shift-JIS gives too, but lines of them among everyday
// Japanese do not make the text Russian, nor does a Shift-JIS reading of half-width katakana
// beat an EUC-JP reading that leaves a byte unread.
TEST(UserTextEncodingRealData, JapaneseTextReadsInItsEncoding)
{
    YOMIRA_REQUIRE_REAL_DATA(path, "edict");
    const QStringList entries = edictEntries(path);
    ASSERT_GT(entries.size(), 100'000);

    const struct {
        CFStringEncoding encoding;
        QByteArray bad;
        bool halfWidthLines;
    } cases[] = {
        { Encoding::DOSJapanese, "\x82\xFF", false },
        { Encoding::EUCJP, "\xFF", false },
        { Encoding::DOSJapanese, "\x81\x7F", true },
        { Encoding::EUCJP, "\xA1 ", true },
    };
    for (const auto& c : cases) {
        int texts = 0;
        int readWhole = 0;
        int mostWithBadByte = 0;
        int readWithBadByte = 0;
        forEachText(entries, 200, [&](const QStringList& lines) {
            QByteArray bytes;
            QByteArray withBadByte;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QString line
                    = c.halfWidthLines && i % 2 == 1 ? halfWidthReading(lines[i]) : lines[i];
                const std::optional<QByteArray> encoded = encodeUserText(line + u'\n', c.encoding);
                if (!encoded)
                    return;
                bytes += *encoded;
                withBadByte += (i == lines.size() / 2 ? c.bad : QByteArray()) + *encoded;
            }
            ++texts;
            readWhole += userTextEncoding(bytes, Encoding::DetectAutomatically) == c.encoding;
            mostWithBadByte += encodingOfMostOfText(withBadByte) == c.encoding;
            readWithBadByte
                += userTextEncoding(withBadByte, Encoding::DetectAutomatically) == c.encoding;
        });
        SCOPED_TRACE(c.encoding);
        SCOPED_TRACE(c.halfWidthLines ? "half-width lines" : "EDICT's lines");
        EXPECT_GT(texts, 1000);
        EXPECT_EQ(readWhole, texts);
        EXPECT_GE(mostWithBadByte * 100, texts * 97) << mostWithBadByte << " of " << texts;
        EXPECT_GE(readWithBadByte * 100, texts * 97) << readWithBadByte << " of " << texts;
    }
}
