// The interlinear layout: words cut from the text, their columns and the rows' wrapping. Widths
// come from the text measure's estimate (0.6 of the point size per character).

#include "dictset/InterlinearLayout.h"

#include <algorithm>
#include <map>

#include <QStringList>

#include <gtest/gtest.h>

#include "support/QStringPrinters.h"
#include "util/text/TextMeasure.h"

namespace {

using namespace Qt::StringLiterals;

// Looks words up in a small table by the longest headword that begins the text.
class TableTranslator {
public:
    TableTranslator(std::initializer_list<std::pair<const QString, QString>> entries)
        : mEntries(entries)
    {
    }
    std::optional<QString> operator()(const QString& text, int* fitLength)
    {
        lookedUp.append(text);
        *fitLength = 0;
        for (qsizetype length = text.size(); length > 0; --length) {
            const auto entry = mEntries.find(text.left(length));
            if (entry != mEntries.end()) {
                *fitLength = static_cast<int>(length);
                return entry->first + u'\t' + entry->second;
            }
        }
        return std::nullopt;
    }
    QStringList lookedUp;

private:
    std::map<QString, QString> mEntries;
};

// The width of styled text as the layout measures it: run by run at each run's size.
double widthOf(const AttributedText& text)
{
    double width = 0;
    for (const AttributedText::Run& run : text.runs()) {
        width += measureText(
            text.text().mid(run.start, run.length), FontRole::Text, run.attributes.pointSize)
                     .width;
    }
    return width;
}

// The rows of the result: after its first CR, groups of reading, word and gloss rows, each
// without its CR.
struct Rows {
    AttributedText readingRow;
    AttributedText wordRow;
    AttributedText glossRow;
    QString reading;
    QString word;
    QString gloss;
    double width() const
    {
        return std::max({ widthOf(readingRow), widthOf(wordRow), widthOf(glossRow) });
    }
};
std::vector<Rows> rowsOf(const AttributedText& result)
{
    const QString& text = result.text();
    EXPECT_TRUE(text.startsWith(u'\r'));
    EXPECT_TRUE(text.endsWith(u'\r'));
    std::vector<AttributedText> lines;
    for (qsizetype start = 1; start < text.size();) {
        const qsizetype end = text.indexOf(u'\r', start);
        lines.push_back(result.mid(start, end - start));
        start = end + 1;
    }
    EXPECT_EQ(lines.size() % 3, 0u);
    std::vector<Rows> rows;
    for (size_t i = 0; i + 2 < lines.size(); i += 3) {
        rows.push_back({ lines[i], lines[i + 1], lines[i + 2], lines[i].text(), lines[i + 1].text(),
            lines[i + 2].text() });
    }
    return rows;
}

AttributedText layOut(const QString& text, int frameWidth, TableTranslator& table)
{
    return layOutInterlinear(
        text, frameWidth, [&](const QString& words, int* fit) { return table(words, fit); });
}

TEST(InterlinearLayout, OneKanjiGivesThreeRowsEachEndedByCr)
{
    TableTranslator table({ { u"猫"_s, u"ねこ\tcat"_s } });
    const AttributedText result = layOut(u"本"_s, 600, table);
    const std::vector<Rows> rows = rowsOf(result);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].reading.trimmed(), u"ほん"_s); // from the readings lookup
    EXPECT_EQ(rows[0].word.trimmed(), u"本"_s);
    EXPECT_EQ(rows[0].gloss.trimmed(), QString());
    EXPECT_EQ(table.lookedUp, QStringList { u"本"_s });

    // The attributes of each part.
    const InterlinearAttributes& attributes = interlinearAttributes();
    EXPECT_EQ(result.attributesAt(1), attributes.reading);
    EXPECT_EQ(result.attributesAt(result.text().indexOf(u'本')), attributes.word);
    EXPECT_EQ(attributes.word.pointSize, 14);
    EXPECT_EQ(attributes.reading.pointSize, 12);
    EXPECT_EQ(attributes.gloss.pointSize, 12);
    EXPECT_TRUE(attributes.reading.color && attributes.filler.color);
}

TEST(InterlinearLayout, WordsParticlesAndDelimitersMakeColumns)
{
    TableTranslator table({
        { u"日本語"_s, u"にほんご\tJapanese language"_s },
        { u"勉強する"_s, u"べんきょうする\tto study"_s }, { u"日本"_s, u"にほん\tJapan"_s },
        { u"ね"_s, u"ね\tsleep (one character)"_s }, { u"日"_s, u"ひ\t"_s }, // no gloss
    });
    struct Case {
        QString text;
        QString readings; // each row with its blanks simplified
        QString words;
        QString glosses;
    };
    const Case cases[] = {
        // を is a single character: not looked up, read by the readings lookup.
        { u"日本語を勉強する"_s, u"にほんご を べんきょうする"_s, u"日本語 を 勉強する"_s,
            u"Japanese language to study"_s },
        // The particle は ends the text here: a column of its own.
        { u"日本は"_s, u"にほん は"_s, u"日本は"_s, u"Japan"_s },
        // 」 ends the word and goes to every row; nothing follows it.
        { u"日本」"_s, u"にほん 」"_s, u"日本」"_s, u"Japan 」"_s },
        // A quote before the first word is kept, in all three rows.
        { u"「日本」"_s, u"「にほん 」"_s, u"「日本」"_s, u"「Japan 」"_s },
        // A kana entry of one character does not count: ね shows without gloss.
        { u"ねこ"_s, u"ね こ"_s, u"ねこ"_s, QString() },
        // An entry without gloss shows none.
        { u"日"_s, u"ひ"_s, u"日"_s, QString() },
    };
    for (const Case& c : cases) {
        const std::vector<Rows> rows = rowsOf(layOut(c.text, 600, table));
        ASSERT_EQ(rows.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(rows[0].reading.simplified(), c.readings) << c.text.toStdString();
        EXPECT_EQ(QString(rows[0].word).remove(u' '), QString(c.words).remove(u' '))
            << c.text.toStdString();
        EXPECT_EQ(rows[0].gloss.simplified(), c.glosses) << c.text.toStdString();
    }
}

TEST(InterlinearLayout, AParticleAfterTheKanjiOfAMatchJoinsTheWord)
{
    TableTranslator table({ { u"日本"_s, u"にほん\tJapan"_s } });
    const std::vector<Rows> rows = rowsOf(layOut(u"日本は美しい"_s, 600, table));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].reading.startsWith(u"にほんは "_s)) << rows[0].reading.toStdString();
    EXPECT_TRUE(rows[0].word.startsWith(u"日本は "_s)) << rows[0].word.toStdString();
    EXPECT_TRUE(rows[0].gloss.startsWith(u"Japan "_s)) << rows[0].gloss.toStdString();
}

TEST(InterlinearLayout, ColumnsStayAlignedAcrossTheRows)
{
    TableTranslator table({ { u"日本語"_s, u"にほんご\tJapanese language"_s } });
    const std::vector<Rows> rows = rowsOf(layOut(u"日本語を"_s, 600, table));
    ASSERT_EQ(rows.size(), 1u);
    // Every column is padded to the widest of its rows within 4 points (plus one blank at most):
    // を begins at the same place in the word row as its reading in the reading row.
    const auto startOf
        = [](const AttributedText& row) { return widthOf(row.mid(0, row.text().indexOf(u'を'))); };
    const double widest = measureText(u"Japanese language "_s, FontRole::Text, 12).width;
    const double blank = measureText(u" "_s, FontRole::Text, 14).width;
    for (const AttributedText* row : { &rows[0].readingRow, &rows[0].wordRow }) {
        EXPECT_GE(startOf(*row), widest - 5) << row->text().toStdString();
        EXPECT_LT(startOf(*row), widest + blank) << row->text().toStdString();
    }
}

TEST(InterlinearLayout, RowsFlushAfterTheWordThatPassesTheFrame)
{
    TableTranslator table({ { u"日本"_s, u"にほん\tJapan"_s } });
    const QString text = u"日本。日本。日本。日本。日本。日本。日本。日本。"_s;
    for (const int frameWidth : { 600, 230, 10 }) {
        std::vector<Rows> rows = rowsOf(layOut(text, frameWidth, table));
        // The last flush may come after one that the last word made.
        if (rows.size() > 1 && rows.back().word.isEmpty())
            rows.pop_back();
        qsizetype words = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const qsizetype inRow = rows[i].word.count(u"日本"_s);
            EXPECT_GE(inRow, 1) << frameWidth;
            words += inRow;
            // Flushed only once the widest row passed the frame less 70 points.
            if (i + 1 < rows.size()) {
                EXPECT_GT(rows[i].width() + 70, frameWidth) << frameWidth;
            }
            // No row passes the frame, unless a single word does on its own.
            if (inRow > 1) {
                EXPECT_LE(rows[i].width(), frameWidth) << frameWidth;
            }
            if (frameWidth == 10) {
                EXPECT_EQ(inRow, 1);
            }
        }
        EXPECT_EQ(words, 8) << frameWidth;
        if (frameWidth == 600) {
            EXPECT_EQ(rows.size(), 1u);
        } else {
            EXPECT_GT(rows.size(), 1u);
        }
    }
}

TEST(InterlinearLayout, LineBreaksFlushTheRowsAndShowNothing)
{
    TableTranslator table({ { u"日本"_s, u"にほん\tJapan"_s } });
    const std::vector<Rows> rows = rowsOf(layOut(u"日本\n日本\r\n"_s, 600, table));
    ASSERT_EQ(rows.size(), 3u); // two lines, then the final flush of empty rows
    EXPECT_EQ(rows[0].word.trimmed(), u"日本"_s);
    EXPECT_EQ(rows[1].word.trimmed(), u"日本"_s);
    EXPECT_EQ(rows[2].word, QString());
}

TEST(InterlinearLayout, AnHonorificOStaysWithTheKanjiAfterIt)
{
    TableTranslator table({ { u"お茶"_s, u"おちゃ\ttea"_s } });
    const std::vector<Rows> rows = rowsOf(layOut(u"これはお茶"_s, 600, table));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(table.lookedUp.contains(u"お茶"_s)) << table.lookedUp.join(u", ").toStdString();
    EXPECT_TRUE(rows[0].gloss.contains(u"tea"_s));
}

} // namespace
