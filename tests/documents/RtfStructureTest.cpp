/*
 * Reads small RTF documents and compares what the result shows with text written by hand, then
 * writes each one and reads it again to see that it shows the same. Both tests take their
 * documents from fixtures() and turn them into text with describeRichText. The first one fixes
 * what the reader makes of the RTF; the second compares copy and original only, so it relies on
 * the first for the reader's own correctness.
 */
#include "documents/RtfReader.h"
#include "documents/RtfWriter.h"

#include <QImage>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "RichTextDescription.h"
#include "support/QStringPrinters.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

// The colour a JPEG shows, which its compression may shift a little.
QString firstPixel(const QByteArray& file)
{
    return QImage::fromData(file).pixelColor(0, 0).name();
}

// The hex digits of the data in lines, as word processors write them.
QByteArray hexLines(const QByteArray& data)
{
    QByteArray hex = data.toHex();
    // The step is 65 because each inserted line end takes a place too: line ends go to 64, 129,
    // 194, which leaves 64 digits a line. Data that ends just at a limit gets no line end after
    // it.
    for (qsizetype i = 64; i < hex.size(); i += 65)
        hex.insert(i, '\n');
    return hex;
}

// A failed read is reported but does not stop the function, since gtest's ASSERT macros cannot be
// used where a value is returned. The document is described in either case.
QString readStructure(const QByteArray& rtf)
{
    QTextDocument document;
    QString error;
    EXPECT_TRUE(readRtf(rtf, document, &error)) << error.toStdString();
    return describeRichText(document);
}

// One document for both tests; expected is the text of describeRichText for it.
struct Fixture {
    const char* name;
    QByteArray rtf;
    QString expected;
};

// Small documents written by a word processor's rules: headers, the colour table, paragraph
// properties after \pard, tables row by row, pictures in \shppict with a metafile fallback.
std::vector<Fixture> fixtures()
{
    // The brace opened here is closed by each fixture, except the one that is cut off on purpose.
    // The empty first entry of the colour table is number 0, so red is 1, yellow 2 and green 3:
    // \highlight2 is expected as #ffff00 and \clcbpat3 as #00ff00.
    const QByteArray header = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New "
                              "Roman;}}\n{\\colortbl;\\red255\\green0\\blue0;\\red255\\green255"
                              "\\blue0;\\red0\\green255\\blue0;}\n";
    // The picture is 4x2 pixels, but \picwgoal600 and \pichgoal300 ask for 600 by 300 twips, which
    // is 40x20 pixels.
    const QByteArray png = pictureFile("PNG", { 4, 2 }, Qt::red);
    // With no size asked for, the scales apply to the 8x8 pixels: 50 percent gives a width of 4,
    // 200 percent a height of 16.
    const QByteArray jpeg = pictureFile("JPEG", { 8, 8 }, Qt::blue);
    // Taken from the encoded file and not from Qt::blue, so the expected text holds whatever the
    // compression did to the colour.
    const QString jpegColor = firstPixel(jpeg);
    // \cellx gives the right edge of a cell, so widths are differences: from \trleft-108 to 2000
    // is 2108, from 2000 to 4000 is 2000. Rows that end cells at different places share the
    // columns of all edges: 1000, 2000 and 3000 make three columns, and the cell from 1000 to 3000
    // spans two of them. A line of \brdrw10 is expected as 15, one whole pixel. A \par at the end
    // of a document leaves an empty paragraph, hence the final line end in many expected texts.
    return {
        { "indents and spacing",
            header + "\\pard\\li720\\ri360\\fi-360\\sb120\\sa240 Hanging\\par\n\\pard plain}",
            u"<li720 ri360 fi-360 sb120 sa240>Hanging\nplain"_s },
        { "tab stops of each kind",
            header + "\\pard\\tx1440\\tqr\\tx5760\\tqc\\tx3600\\tqdec\\tx7200 a\\tab b\\par}",
            u"<tabs=L1440,R5760,C3600,D7200>a\tb\n"_s },
        { "highlight, shading and paragraph background",
            header
                + "\\pard\\cbpat2 {\\highlight2 marked} {\\chcbpat3 shaded} "
                  "{\\highlight0 none}\\par\\pard\\plain x}",
            u"<bg=#ffff00>[bg=#ffff00]marked [bg=#00ff00]shaded none\nx"_s },
        { "a table with borders, shading and two paragraphs in a cell",
            header
                + "\\pard before\\par\n"
                  "\\trowd\\trgaph108\\trleft-108\\clbrdrt\\brdrs\\brdrw10 "
                  "\\clbrdrl\\brdrs\\brdrw10 "
                  "\\clbrdrb\\brdrdb\\brdrw30\\brdrcf1 \\clbrdrr\\brdrs\\brdrw10 \\cellx2000"
                  "\\clcbpat3\\cellx4000\n"
                  "\\pard\\intbl {\\b Head}\\cell\\pard\\intbl\\qc 1\\cell\\row\n"
                  "\\trowd\\trgaph108\\trleft-108\\cellx2000\\cellx4000\n"
                  "\\pard\\intbl a\\par b\\cell\\pard\\intbl c\\cell\\row\n"
                  "\\pard after\\par}",
            u"before\n"
            "table 2x2 widths=2108,2000 padding=108\n"
            "  cell 0,0 span 1x1 borders=15,15,30,15: [b]Head\n"
            "  cell 0,1 span 1x1 borders=0,0,0,0 bg=#00ff00: <center>1\n"
            "  cell 1,0 span 1x1 borders=0,0,0,0: a | b\n"
            "  cell 1,1 span 1x1 borders=0,0,0,0: c\n"
            "after\n"_s },
        { "rows cut differently span columns; cells merged down a column",
            header
                + "\\trowd\\clvmgf\\cellx1000\\cellx2000\\cellx3000\n"
                  "\\pard\\intbl tall\\cell wide\\cell x\\cell\\row\n"
                  "\\trowd\\clvmrg\\cellx1000\\cellx3000\n"
                  "\\pard\\intbl\\cell y\\cell\\row}",
            // A text document keeps a paragraph before a table.
            u"\ntable 2x3 widths=1000,1000,1000 padding=0\n"
            "  cell 0,0 span 2x1 borders=0,0,0,0: tall\n"
            "  cell 0,1 span 1x1 borders=0,0,0,0: wide\n"
            "  cell 0,2 span 1x1 borders=0,0,0,0: x\n"
            "  cell 1,1 span 1x2 borders=0,0,0,0: y\n"_s },
        { "a row cut off at the end keeps its cells",
            header + "\\trowd\\cellx1500\\cellx3000\\pard\\intbl one\\cell two",
            u"\ntable 1x2 widths=1500,1500 padding=0\n"
            "  cell 0,0 span 1x1 borders=0,0,0,0: one\n"
            "  cell 0,1 span 1x1 borders=0,0,0,0: two\n"_s },
        { "a PNG picture at the size asked for, its metafile copy passed over",
            header
                + "\\pard a{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\pngblip"
                  "\\picw4\\pich2\\picwgoal600\\pichgoal300\n"
                + hexLines(png) + "}}{\\nonshppict{\\pict\\wmetafile8\\picw4\\pich2 0100}}b\\par}",
            u"a{picture 40x20 of 4x2 #ff0000}b\n"_s },
        { "a JPEG picture scaled, in binary data",
            header + "\\pard {\\pict\\jpegblip\\picscalex50\\picscaley200\\bin"
                + QByteArray::number(jpeg.size()) + " " + jpeg + "}\\par}",
            u"{picture 4x16 of 8x8 "_s + jpegColor + u"}\n"_s },
        { "pictures that cannot be shown are passed over, the text kept",
            header
                + "\\pard a{\\pict\\wmetafile8\\picwgoal100 0102}b{\\pict\\pngblip 89504e47}"
                  "c{\\pict\\emfblip "
                + hexLines(png) + "}d}",
            u"abcd"_s },
    };
}

TEST(RtfStructureTest, ReadsParagraphFormatsTablesAndPictures)
{
    for (const Fixture& fixture : fixtures()) {
        SCOPED_TRACE(fixture.name);
        EXPECT_EQ(readStructure(fixture.rtf), fixture.expected);
    }
}

// Descriptions are compared and not the RTF, since the writer need not use the same control words
// as the fixture.
TEST(RtfStructureTest, WrittenAndReadAgainTheDocumentShowsTheSame)
{
    for (const Fixture& fixture : fixtures()) {
        SCOPED_TRACE(fixture.name);
        QTextDocument original;
        // A document that cannot be read leaves nothing to compare, so the test stops here and
        // later fixtures are not tried.
        ASSERT_TRUE(readRtf(fixture.rtf, original));
        const QByteArray written = writeRtf(original);
        QTextDocument copy;
        QString error;
        ASSERT_TRUE(readRtf(written, copy, &error)) << error.toStdString();
        EXPECT_EQ(describeRichText(copy), describeRichText(original)) << written.toStdString();
    }
}

} // namespace
