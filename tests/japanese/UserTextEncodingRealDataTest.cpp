#include "japanese/UserTextEncoding.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>
#include <zlib.h>

#include "japanese/TextConverter.h"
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
// too, but for texts too short or too rare to tell.
TEST(UserTextEncodingRealData, JapaneseTextReadsInItsEncoding)
{
    YOMIRA_REQUIRE_REAL_DATA(path, "edict");
    QFile file(QString::fromStdString(path.string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<MarkedText> edict = decodeMarkingBadBytes(file.readAll(), Encoding::EUCJP);
    ASSERT_TRUE(edict);
    QStringList entries;
    for (const QString& line : edict->text.split(u'\n', Qt::SkipEmptyParts).mid(1))
        entries.append(line.section(u'/', 0, 0).trimmed());
    ASSERT_GT(entries.size(), 100'000);

    const struct {
        CFStringEncoding encoding;
        QByteArray bad;
    } encodings[] = { { Encoding::DOSJapanese, "\x82\xFF" }, { Encoding::EUCJP, "\xFF" } };
    for (const auto& e : encodings) {
        int texts = 0;
        int readWhole = 0;
        int readWithBadByte = 0;
        forEachText(entries, 200, [&](const QStringList& lines) {
            QByteArray bytes;
            QByteArray withBadByte;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const std::optional<QByteArray> line = encodeUserText(lines[i] + u'\n', e.encoding);
                if (!line)
                    return;
                bytes += *line;
                withBadByte += (i == lines.size() / 2 ? e.bad : QByteArray()) + *line;
            }
            ++texts;
            readWhole += userTextEncoding(bytes, Encoding::DetectAutomatically) == e.encoding;
            readWithBadByte += encodingOfMostOfText(withBadByte) == e.encoding;
        });
        SCOPED_TRACE(e.encoding);
        EXPECT_GT(texts, 1000);
        EXPECT_EQ(readWhole, texts);
        EXPECT_GE(readWithBadByte * 100, texts * 97) << readWithBadByte << " of " << texts;
    }
}
