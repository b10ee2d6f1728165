// The components picture inside a kanji's entry, and the kana and verb tables of the Kanji
// menu, without a window.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include "engine/styled/StyleTextHandler.h"
#include "japanese/EncodingConversion.h"
#include "kanji/KanjiResources.h"
#include "mainwindow/KanjiEntryPicture.h"
#include "mainwindow/KanjiReferenceTables.h"
#include "support/QStringPrinters.h"

using namespace Qt::StringLiterals;

namespace {

// Checks two ways of putting a picture into an entry held in a QTextDocument, and two tables
// written into a CStyleTextHandler. The picture cases compare plain text, where Qt gives an inline
// image as one object replacement character, kept here as kImage; imagesIn() then makes sure that
// a picture stands behind it. The table cases read the handler back through textOf(), so they
// compare Unicode text whose lines end with CR.
constexpr QChar kImage = QChar::ObjectReplacementCharacter;

QImage picture()
{
    QImage image(41, 21, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size has undefined pixels until it is filled.
    image.fill(Qt::black);
    return image;
}

// The images of the document, which must be among its resources.
int imagesIn(const QTextDocument& text)
{
    int images = 0;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // An image is a fragment whose character format is an image format; for ordinary text
            // the conversion gives an invalid one, which is passed over.
            const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
            if (image.isValid()) {
                ++images;
                // The format holds only the image's name. Without a resource of that name in the
                // document there would be nothing to draw, though the character in the text would
                // still be there.
                EXPECT_FALSE(
                    text.resource(QTextDocument::ImageResource, QUrl(image.name())).isNull());
            }
        }
    }
    return images;
}

TEST(KanjiEntryPicture, TheLabelAndPictureTakeTheFirstTabOrTheStart)
{
    // With a tab, placeComponentsPicture() puts label and picture in its place, while
    // insertComponentsLine() keeps the tab and ends the line after the picture. Only the first tab
    // counts: the one before "ON" stays. Without a tab both work at the start, and the first of
    // them puts the picture ahead of the label.
    const struct {
        QString entry;
        QString placed; // placeComponentsPicture
        QString lined; // insertComponentsLine
    } cases[] = {
        { u"kanji: 食"_s, kImage + u" components:  kanji: 食"_s,
            kImage + u"components:  \n\nkanji: 食"_s },
        { u"食\tstrokes 9\tON"_s, u"食 components:  "_s + kImage + u"strokes 9\tON"_s,
            u"食\tcomponents:  "_s + kImage + u"\nstrokes 9\tON"_s },
    };
    for (const auto& c : cases) {
        QTextDocument placed(c.entry);
        placeComponentsPicture(placed, picture());
        EXPECT_EQ(placed.toPlainText(), c.placed);
        EXPECT_EQ(imagesIn(placed), 1);
        QTextDocument lined(c.entry);
        insertComponentsLine(lined, picture());
        EXPECT_EQ(lined.toPlainText(), c.lined);
        EXPECT_EQ(imagesIn(lined), 1);
        // Without a picture the entry stays as it is.
        QTextDocument plain(c.entry);
        // Both functions run on the same document, so a change by either would show in the
        // comparison.
        placeComponentsPicture(plain, QImage());
        insertComponentsLine(plain, QImage());
        EXPECT_EQ(plain.toPlainText(), c.entry);
    }
}

// Decodes exactly GetLength() bytes as Shift JIS X 0213. Bytes that can't be decoded give an empty
// string, so the comparisons fail instead of reading a missing value.
QString textOf(const CStyleTextHandler& table)
{
    return createCFStringFromBytes(table.GetText(), table.GetLength(), Encoding::ShiftJISX0213)
        .value_or(QString());
}

TEST(KanjiReferenceTables, TheKanaChartShowsTwiceAndAShortOneNotAtAll)
{
    // Opened as binary so that the bytes and line ends arrive unchanged. A missing file simply
    // reads as empty, which leads to the skip below.
    std::ifstream file(kanjiResourcePath("hiragana.txt"), std::ios::binary);
    const std::string chart { std::istreambuf_iterator<char>(file), {} };
    if (chart.empty())
        GTEST_SKIP() << "the generated \"hiragana.txt\" is missing: build yomira_kanji_data";
    // The test cuts the chart to 49 bytes further down, so it has to be longer than that for the
    // cut to mean anything.
    ASSERT_GE(chart.size(), 50u);

    CStyleTextHandler table(kKanjiPageTextBytes, kKanjiPageTextRuns);
    ASSERT_TRUE(appendKanaTable(chart, table));
    const QString text = textOf(table);
    EXPECT_TRUE(text.startsWith(u"HIRAGANA\rあ　い　う　え　お\r"_s)) << text.toStdString();
    // The text from this heading on is the second showing, made from the same hiragana chart with
    // its kana turned into katakana.
    const qsizetype katakana = text.indexOf(u"KATAKANA\r"_s);
    ASSERT_GT(katakana, 0);
    EXPECT_TRUE(text.mid(katakana).contains(u"ア　イ　ウ　エ　オ\r"_s));
    EXPECT_TRUE(text.mid(katakana).contains(u"キャ"_s));
    // One hiragana left after the heading would mean that part of the chart was not converted.
    EXPECT_FALSE(text.mid(katakana).contains(u"あ"_s));

    CStyleTextHandler shortTable(kKanjiPageTextBytes, kKanjiPageTextRuns);
    // A chart of 49 bytes is refused, and the table stays empty instead of keeping a heading or
    // half a chart.
    EXPECT_FALSE(appendKanaTable(chart.substr(0, 49), shortTable));
    EXPECT_EQ(shortTable.GetLength(), 0);
}

TEST(KanjiReferenceTables, TheVerbTableHasAColumnAVerbAndALineAForm)
{
    CStyleTextHandler table(kKanjiPageTextBytes, kKanjiPageTextRuns);
    appendVerbConjugationTable(table);
    // Splitting at CR keeps empty parts, so the text after the last CR counts as a line too.
    const QStringList lines = textOf(table).split(u'\r');
    // Stops here if the table is too short, since the lines below are taken by index.
    ASSERT_GT(lines.size(), 10);
    EXPECT_TRUE(lines[0].startsWith(u"Group 1"_s)) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(u"Description"_s));
    EXPECT_TRUE(lines[0].contains(u"Group 2"_s));
    EXPECT_TRUE(lines[1].startsWith(u"かく"_s)) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(u"たべる"_s));
    EXPECT_TRUE(textOf(table).contains(u"たべます"_s));
    EXPECT_TRUE(textOf(table).contains(u"Group 1(す)"_s));
    EXPECT_TRUE(textOf(table).contains(u"Group 1(う)"_s));
    // Two empty lines part the three blocks.
    EXPECT_EQ(lines.count(QString()), 3); // the two, and after the last CR
}

} // namespace
