/*
 * Tests the RTF reader and writer on characters, run formats and alignment. Round trips build a
 * document with fill(), write it, read it back and compare the describe() texts of both. The
 * writer's output is also checked for exact pieces of RTF. The reader's tests are tables of RTF
 * and expected text run through expectReads(), which needs each read to succeed; data that must be
 * refused has a test of its own.
 */
#include "documents/RtfReader.h"
#include "documents/RtfWriter.h"

#include <string>
#include <utility>
#include <vector>

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include "support/QStringPrinters.h"

using namespace Qt::StringLiterals;

namespace {

// A run's format, built up: Style().bold().size(14).
struct Style {
    // Holds just the properties that were set, so Style() alone is a run without any format.
    QTextCharFormat format;

    Style& bold() { return set(QTextFormat::FontWeight, QFont::Bold); }
    Style& italic() { return set(QTextFormat::FontItalic, true); }
    Style& underline() { return set(QTextFormat::FontUnderline, true); }
    Style& strikeOut() { return set(QTextFormat::FontStrikeOut, true); }
    Style& size(double points) { return set(QTextFormat::FontPointSize, points); }
    Style& color(const QColor& color) { return set(QTextFormat::ForegroundBrush, QBrush(color)); }
    Style& family(const QString& family)
    {
        // Qt keeps the families of a run as a list, even for a single name.
        return set(QTextFormat::FontFamilies, QStringList { family });
    }

private:
    // Returns the object itself so that calls can be chained. In Style().bold() the result refers
    // to a temporary, which lives long enough to be copied into the Paragraphs table.
    Style& set(int property, const QVariant& value)
    {
        format.setProperty(property, value);
        return *this;
    }
};

using Paragraphs = std::vector<std::vector<std::pair<QString, Style>>>;

// Expects an empty document. An empty inner list gives an empty paragraph.
void fill(QTextDocument& document, const Paragraphs& paragraphs)
{
    QTextCursor cursor(&document);
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        // A new document already has one block, so the first paragraph uses it; inserting a block
        // there would put an empty line on top.
        if (i > 0)
            cursor.insertBlock();
        // The format is passed each time, so a plain run after a bold one does not take over the
        // bold.
        for (const auto& [text, style] : paragraphs[i])
            cursor.insertText(text, style.format);
    }
}

// The document's paragraphs, one a line, with each run's format in brackets before its text
// and an alignment other than left in angle brackets: "<center>[b i 14pt #ff0000 Serif]text".
QString describe(const QTextDocument& document)
{
    QStringList paragraphs;
    // Goes through the blocks in order, without regard to tables or frames.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString paragraph;
        switch (block.blockFormat().alignment() & Qt::AlignHorizontal_Mask) {
        case Qt::AlignHCenter:
            paragraph = u"<center>"_s;
            break;
        case Qt::AlignRight:
            paragraph = u"<right>"_s;
            break;
        case Qt::AlignJustify:
            paragraph = u"<justify>"_s;
            break;
        default:
            break;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            QStringList parts;
            // Medium is 500 and bold 700, so a run of normal weight gets no mark, whether the
            // weight was set or not.
            if (format.fontWeight() > QFont::Medium)
                parts << u"b"_s;
            if (format.fontItalic())
                parts << u"i"_s;
            if (format.fontUnderline())
                parts << u"u"_s;
            if (format.fontStrikeOut())
                parts << u"s"_s;
            // Tests whether the property is set, since a size or colour that comes from defaults
            // is not part of the run's format.
            if (format.hasProperty(QTextFormat::FontPointSize))
                parts << QString::number(format.fontPointSize()) + u"pt"_s;
            if (format.hasProperty(QTextFormat::ForegroundBrush))
                parts << format.foreground().color().name();
            if (!format.fontFamilies().toStringList().isEmpty())
                parts << format.fontFamilies().toStringList().first();
            if (!parts.isEmpty())
                paragraph += u'[' + parts.join(u' ') + u']';
            paragraph += it.fragment().text();
        }
        paragraphs << paragraph;
    }
    return paragraphs.join(u'\n');
}

// Describes the document even when reading fails, so a caller that needs success must pass ok and
// look at it.
QString read(const QByteArray& rtf, bool* ok = nullptr)
{
    QTextDocument document;
    const bool read = readRtf(rtf, document);
    if (ok)
        *ok = read;
    return describe(document);
}

struct RoundTripCase {
    const char* name;
    Paragraphs paragraphs;
};

// Each case is written, read into a new document and compared by description, so the test does not
// depend on how the writer spells a format.
TEST(RtfRoundTripTest, WritingThenReadingKeepsTextAndFormats)
{
    const QColor red(255, 0, 0);
    const QColor teal(0, 128, 128);
    const std::vector<RoundTripCase> cases {
        { "plain ASCII", { { { u"Hello, world."_s, Style() } } } },
        { "characters RTF escapes", { { { u"{braces} and \\back\\slashes\\"_s, Style() } } } },
        { "Japanese in bold",
            { { { u"辞書を"_s, Style() }, { u"引く"_s, Style().bold() },
                { u"。ｶﾀｶﾅと～"_s, Style() } } } },
        { "Russian in red italics",
            { { { u"Привет, "_s, Style().italic().color(red) },
                { u"мир"_s, Style().color(teal) } } } },
        { "characters outside the BMP", { { { u"𠮷野家 😀 𩸽"_s, Style().size(18) } } } },
        { "digits and question marks after escapes", { { { u"あ5？?é1"_s, Style() } } } },
        { "paragraphs with an empty one",
            { { { u"first"_s, Style() } }, {}, { { u"third"_s, Style().underline() } } } },
        { "line breaks and tabs in a paragraph",
            { { { u"a\tb"_s, Style() }, { u"\u2028c"_s, Style().strikeOut() } } } },
        { "spaces at the edges of runs",
            { { { u"  lead"_s, Style().bold() }, { u" mid "_s, Style() },
                { u"trail  "_s, Style().italic() } } } },
        { "half-point and large sizes",
            { { { u"small"_s, Style().size(10.5) }, { u"big"_s, Style().size(72) } } } },
        { "font families, one with a non-ASCII name",
            { { { u"serif"_s, Style().family(u"DejaVu Serif"_s) },
                { u"明朝"_s, Style().family(u"ＭＳ 明朝"_s) },
                { u"mixed"_s,
                    Style().bold().italic().size(14).color(teal).family(u"DejaVu Serif"_s) } } } },
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument original;
        fill(original, c.paragraphs);
        const QByteArray rtf = writeRtf(original);
        QTextDocument copy;
        QString error;
        ASSERT_TRUE(readRtf(rtf, copy, &error)) << error.toStdString();
        // On failure the written RTF is printed, which shows whether the writer or the reader lost
        // something.
        EXPECT_EQ(describe(copy), describe(original)) << rtf.toStdString();
    }
}

TEST(RtfRoundTripTest, KeepsParagraphAlignments)
{
    QTextDocument original;
    QTextCursor cursor(&original);
    // Two centred paragraphs in a row show that the alignment carries on, and the left one after
    // them that it is taken back.
    const Qt::Alignment alignments[]
        = { Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignRight, Qt::AlignJustify };
    for (size_t i = 0; i < std::size(alignments); ++i) {
        if (i > 0)
            cursor.insertBlock();
        // A new block takes the format of the one before it, so each paragraph gets a fresh format
        // with its own alignment.
        QTextBlockFormat format;
        format.setAlignment(alignments[i]);
        cursor.setBlockFormat(format);
        cursor.insertText(u"paragraph"_s);
    }
    QTextDocument copy;
    ASSERT_TRUE(readRtf(writeRtf(original), copy));
    EXPECT_EQ(describe(copy),
        u"<center>paragraph\n<center>paragraph\nparagraph\n<right>paragraph\n<justify>paragraph"_s);
}

// Here the RTF itself is checked, which a round trip cannot do: a mistake shared by reader and
// writer would cancel out there.
TEST(RtfWriterTest, WritesHeaderTablesAndEscapes)
{
    QTextDocument document;
    // Set so that the name of font 0 in the font table does not depend on the machine.
    document.setDefaultFont(QFont(u"DejaVu Sans"_s));
    fill(document,
        { { { u"日я𠮷～{\\}"_s, Style() }, { u"red"_s, Style().color(QColor(255, 0, 0)) },
            { u"blue"_s, Style().bold().size(14).color(QColor(0, 0, 255)) },
            { u"red again"_s, Style().italic().color(QColor(255, 0, 0)) } } });
    const std::string rtf = writeRtf(document).toStdString();
    // A search that may start only at position 0 finds the text just when the output begins with
    // it.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0", 0), 0u) << rtf;
    for (const char* expected : {
             "{\\fonttbl{\\f0\\fnil\\fcharset0 DejaVu Sans;}}",
             "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}",
             // 日 U+65E5, я U+044F, 𠮷 U+D842 U+DFB7, ～ U+FF5E
             "\\u26085?\\u1103?\\u-10174?\\u-8265?\\u-162?\\{\\\\\\}",
             "{\\cf1 red}{\\b\\fs28\\cf2 blue}{\\i\\cf1 red again}",
         })
        EXPECT_NE(rtf.find(expected), std::string::npos) << expected << " in " << rtf;
    EXPECT_EQ(rtf.back(), '\n');
}

struct ReadCase {
    const char* name;
    QByteArray rtf;
    QString expected;
};

// For data that the reader must accept, damaged or not. Besides the text, each case needs a
// successful result.
void expectReads(const std::vector<ReadCase>& cases)
{
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as false and is filled by read() in the next line, so it may be checked only
        // after that.
        bool ok = false;
        EXPECT_EQ(read(c.rtf, &ok), c.expected) << c.rtf.toStdString();
        EXPECT_TRUE(ok);
    }
}

// The code page comes from the current font's \cpg or \fcharset if it has one, else from \ansicpg,
// else it is 1252.
TEST(RtfReaderTest, DecodesBytesInTheCodePageOfTheDocumentOrFont)
{
    // A two-byte character may be split between an escape and plain text, so the reader has to
    // hold the first byte back: \'83 and the letter A, 0x41, form ア, and \'83 with an escaped
    // backslash, 0x5C, forms ソ. A first byte with nothing after it becomes U+FFFD. In the case
    // with character sets, \deff0 selects the Japanese font for decoding, yet the first run shows
    // no family, since no \f chose one.
    expectReads({
        { "cp1251", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2, \'ec\'e8\'f0})",
            u"Привет, мир"_s },
        { "cp932 two-byte characters", R"({\rtf1\ansi\ansicpg932 \'93\'fa\'96\'7b\'8c\'ea})",
            u"日本語"_s },
        { "cp932 trail bytes written as text and as escaped backslash",
            R"({\rtf1\ansi\ansicpg932 \'83A\'83\\\'95\\})", u"アソ表"_s },
        { "cp1252 by default", R"({\rtf1\ansi caf\'e9 \'80})", u"café €"_s },
        { "an unknown code page reads as cp1252", R"({\rtf1\ansi\ansicpg99999 \'e9})", u"é"_s },
        { "font character sets over the document's code page",
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 MS Mincho;}"
            "{\\f1\\fswiss\\fcharset204 Arial;}{\\f2\\fnil\\fcharset0 Times;}}"
            "\\'82\\'a0{\\f1 \\'c4\\'e0}{\\f2 \\'e9}}",
            u"あ[Arial]Да[Times]é"_s },
        { "a font's code page", R"({\rtf1{\fonttbl\f0\cpg1251 Cyr;\f1 Plain;}\f1\'e9\f0\'e9})",
            u"[Plain]é[Cyr]й"_s },
        { "a byte the code page lacks and a character cut off",
            R"({\rtf1\ansicpg932 \'82\'a0\'ff\'b0\'82})", u"あ\uFFFDｰ\uFFFD"_s },
    });
}

TEST(RtfReaderTest, ReadsUnicodeEscapesWithTheirFallbacks)
{
    expectReads({
        { "one fallback character", R"({\rtf1 \u26085?\u26412?})", u"日本"_s },
        { "negative values and surrogate pairs", R"({\rtf1 \u-10174?\u-8265? \u-162?})",
            u"𠮷 ～"_s },
        { "two escaped fallback bytes", R"({\rtf1 \uc2\u26085\'93\'fa x})", u"日 x"_s },
        { "no fallback", R"({\rtf1 \uc0\u26085 \u26412 x})", u"日本x"_s },
        { "a control word counts as a fallback", R"({\rtf1 \u26085\emdash x})", u"日x"_s },
        { "the skip count belongs to its group", R"({\rtf1 {\uc2 \u26085??}\u26412??})",
            u"日本?"_s },
        { "a brace ends the fallback", R"({\rtf1\uc3 {\u26085?}x})", u"日x"_s },
        { "a lone surrogate", R"({\rtf1 a\u-10174?b})", u"a\uFFFDb"_s },
        { "a value out of range", R"({\rtf1 a\u99999999999?b})", u"ab"_s },
        { "Unicode in a font name",
            R"({\rtf1{\fonttbl{\f0 \u-211?\u-205? \u26126?\u26397?;}}{\f0 x}})",
            u"[ＭＳ 明朝]x"_s },
    });
}

// Brackets show where a format begins but not where it ends, so "[b i 20pt]ab" is the expected
// text although \plain made the b plain.
TEST(RtfReaderTest, ReadsStructureAndFormats)
{
    expectReads({
        { "paragraphs, lines and special characters",
            R"({\rtf1 a\par b\line c\tab d\emdash\~\lquote q\rquote\par})",
            u"a\nb\u2028c\td\u2014\u00A0\u2018q\u2019\n"_s },
        { "escaped braces and backslash", R"({\rtf1 \{x\}\\})", u"{x}\\"_s },
        { "groups restore the format", R"({\rtf1 {\b bold {\i both}} plain\b0  x})",
            u"[b]bold [b i]both plain x"_s },
        { "plain resets the character format", R"({\rtf1\b\i\fs40 a\plain b})", u"[b i 20pt]ab"_s },
        { "switches with a zero parameter", R"({\rtf1\b a\b0 b\ul c\ulnone d\i e\i0 f})",
            u"[b]ab[u]cd[i]ef"_s },
        { "colour table with the automatic colour first",
            R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue300;}\cf1 r\cf2 b\cf0 a\cf9 o})",
            u"[#ff0000]r[#0000ff]bao"_s },
        { "sizes in half points", R"({\rtf1\fs21 a\fs0 b})", u"[10.5pt]ab"_s },
        { "destinations that are passed over",
            "{\\rtf1{\\fonttbl{\\f0 Times{\\*\\panose 02020603050405020304};}}"
            "{\\*\\generator Writer 1.0;}{\\info{\\title T}{\\author A}}"
            "{\\stylesheet{\\s0 Normal;}}{\\header H}{\\pict\\pngblip 89504e47}"
            "{\\*\\unknown x}{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt link}} text}",
            u"link text"_s },
        { "binary data holding braces", "{\\rtf1{\\pict\\bin4 }}{\\}x}", u"x"_s },
        { "line ends and NUL bytes are not text", QByteArray("{\\rtf1 a\r\nb\0c}", 14), u"abc"_s },
        { "alignment of the paragraph's text",
            R"({\rtf1\pard\qc Title\par{\qr right}\par\pard body\par\qj\par})",
            u"<center>Title\n<right>right\nbody\n<justify>\n"_s },
        { "leading white space", " \r\n{\\rtf1 x}", u"x"_s },
    });
}

// Damaged data still counts as read: the reader returns true and keeps the text it could make out.
TEST(RtfReaderTest, ReadsWhatDamagedDataHolds)
{
    QByteArray longWord = "{\\rtf1 \\" + QByteArray(100000, 'x') + "1 y}";
    // 400 nested groups must still be read, while the test of refused data expects 100000 to fail,
    // so the reader's limit has to lie between them.
    QByteArray deep = "{\\rtf1 " + QByteArray(400, '{') + "x" + QByteArray(400, '}') + "}";
    // Numbers too large are capped or ignored: the size ends at 1638 points, and a colour of -5
    // changes nothing. A \bin count beyond the end of the data takes all that is left, so "bcd" is
    // lost. An escape with bad digits loses only its backslash and quote, which keeps "zz".
    expectReads({
        { "missing closing braces", "{\\rtf1 {\\b abc", u"[b]abc"_s },
        { "data after the document", "{\\rtf1 abc}}} trailing {\\b x}", u"abc"_s },
        { "a \\u cut off", "{\\rtf1 x\\u", u"x"_s },
        { "a \\u without a number", "{\\rtf1 x\\u-y}", u"x-y"_s },
        { "a hex escape cut off", "{\\rtf1 x\\'4", u"x"_s },
        { "a hex escape with bad digits", "{\\rtf1 x\\'zz}", u"xzz"_s },
        { "a backslash at the end", "{\\rtf1 x\\", u"x"_s },
        { "huge numbers", "{\\rtf1\\fs99999999999999999999 a\\cf-5 b\\uc99999999999 c}",
            u"[1638pt]abc"_s },
        { "binary data longer than the file", "{\\rtf1 a\\bin999999999 bcd}", u"a"_s },
        { "a very long control word", longWord, u"y"_s },
        { "deep but bounded nesting", deep, u"x"_s },
    });
}

TEST(RtfReaderTest, RefusesDataItCannotReadAndKeepsTheDocument)
{
    // The first four lack the {\rtf opening. The last one has it and fails only at depth, so the
    // reader cannot rely on the opening alone before it changes the document.
    const std::vector<std::pair<const char*, QByteArray>> cases {
        { "empty", QByteArray() },
        { "plain text", "Hello, {world}" },
        { "HTML", "<html><body>x</body></html>" },
        { "flat RTFD", QByteArray("rtfd\0\0\0\0\3\0\0\0", 12) },
        { "nesting without end", "{\\rtf1 " + QByteArray(100000, '{') + "x" },
    };
    for (const auto& [name, data] : cases) {
        SCOPED_TRACE(name);
        // The text put in beforehand shows whether a failed read cleared the document or left part
        // of its result there.
        QTextDocument document(u"kept"_s);
        QString error;
        EXPECT_FALSE(readRtf(data, document, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(document.toPlainText(), u"kept"_s);
    }
}

TEST(RtfReaderTest, ReplacesTheDocumentAndLeavesItUnmodified)
{
    QTextDocument document(u"old text"_s);
    // Set by hand, so the flag can only be false afterwards if readRtf cleared it.
    document.setModified(true);
    ASSERT_TRUE(readRtf("{\\rtf1 new}", document));
    EXPECT_EQ(document.toPlainText(), u"new"_s);
    EXPECT_FALSE(document.isModified());
    // Reading leaves no undo step, so undo cannot bring back the old text.
    EXPECT_FALSE(document.isUndoAvailable());
}

} // namespace
