/*
 * Checks how styled text, bytes with a table of runs giving start, font code, size, face and
 * colour, becomes a QTextDocument. Tests fill a handler run by run, convert it, and read back the
 * plain text and the format at single characters. The fixture's view supplies the font for runs
 * that bring none. Further tests cover the steps that work on a finished document, marker pairs
 * and file links, and the conversion of HTML.
 */
#include "documents/StyleConverter.h"

#include <filesystem>

#include <QDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "DocumentsTestSupport.h"
#include "documents/ExtTextView.h"
#include "documents/LinkedFiles.h"
#include "engine/styled/StyleTextHandler.h"
#include "gui/core/DefaultsColorsFonts.h"
#include "util/process/Defaults.h"

using namespace Qt::StringLiterals;

namespace {

// Colour channels have 16 bits, so 0xFFFF is full intensity.
constexpr RGBColor kRed { 0xFFFF, 0, 0 };
constexpr RGBColor kBlue { 0, 0, 0xFFFF };

// The format of the character at the position.
QTextCharFormat formatAt(const QTextDocument& document, int position)
{
    // QTextCursor takes only a non-const document; nothing is changed through it here.
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    // A cursor reports the format of the character before it, so character 0 is read with the
    // cursor at 1.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// Gives -1 when the text does not occur, which the file link tests use to tell that no arrow was
// made.
int positionOf(const QTextDocument& document, const QString& text)
{
    return static_cast<int>(document.toPlainText().indexOf(text));
}

TextStyle styleOf(int16_t font, RGBColor color = {}, int16_t size = 12, uint8_t face = 0)
{
    // The fields stand in another order than the parameters: face comes before size, and colour is
    // last.
    return { font, face, 0, size, color };
}

void addUtf16(CStyleTextHandler& handler, const QString& text, RGBColor color)
{
    // The length is in bytes, two for each UTF-16 unit. It has to be given, because a Latin letter
    // in UTF-16 contains a zero byte that would end a C string early.
    handler.AddText(reinterpret_cast<const char*>(text.utf16()), text.size() * 2,
        styleOf(kFontCodeUTF16, color));
}

// A view whose own font is 14-point DejaVu Sans.
struct ConverterTest : ::testing::Test {
    ConverterTest()
    {
        QFont font(u"DejaVu Sans"_s);
        font.setPointSizeF(14);
        view.setDefaultFont(font);
    }
    // Declared before the view, so the environment is set up first and taken down last.
    TextViewTestEnvironment environment;
    ExtTextView view;
};

TEST_F(ConverterTest, EachRunIsConvertedByItsFontCode)
{
    CStyleTextHandler handler(4096, 100);
    handler.AddText("caf\xC3\xA9 ", -1, styleOf(kFontCodeUTF8, kRed));
    handler.AddText("\xC6\xFC\xCB\xDC ", -1, styleOf(kFontCodeEUCJP, kBlue)); // 日本 in EUC-JP
    // Each U+0004 of the pair turns into a blank. With the blank that ends the run, two blanks
    // therefore follow the "n" in the result.
    addUtf16(handler, u"ねこ\u0004n\u0004 "_s, kRed);
    handler.AddText("<b>bold</b>", -1, styleOf(kFontCodeHtmlSecond));
    ASSERT_TRUE(handler.AddAttributedRecord(AttributedText(u" record "_s)));
    handler.AddText("\x8C\xA2", -1, styleOf(21, kBlue, 18, 1)); // 犬, a classic font number
    // The attributed record counts as a run of its own, next to the five added as text.
    ASSERT_EQ(handler.GetRunCount(), 6);

    const std::unique_ptr<QTextDocument> text = StyleConverter::convertScrap(&view, handler);
    EXPECT_EQ(text->toPlainText(), u"café 日本 ねこ n  bold record 犬"_s);
    // Converting takes the records out of the handler, so a second conversion would not find them.
    EXPECT_TRUE(handler.Records().isEmpty());

    EXPECT_EQ(formatAt(*text, 0).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(formatAt(*text, 0).font().family(), u"DejaVu Sans"_s); // the view's font
    EXPECT_EQ(formatAt(*text, positionOf(*text, u"日"_s)).foreground().color(), QColor(Qt::blue));
    const QTextCharFormat note = formatAt(*text, positionOf(*text, u"n "_s));
    EXPECT_TRUE(note.fontItalic());
    EXPECT_EQ(note.fontWeight(), QFont::Bold);
    // The view's font has 14 points, so 12 shows that the note does not simply take the view's
    // size.
    EXPECT_EQ(note.fontPointSize(), 12);
    EXPECT_EQ(formatAt(*text, positionOf(*text, u"bold"_s)).fontWeight(), QFont::Bold);
    const QTextCharFormat dog = formatAt(*text, positionOf(*text, u"犬"_s));
    EXPECT_EQ(dog.fontPointSize(), 18);
    EXPECT_EQ(dog.fontWeight(), QFont::Bold);
    EXPECT_EQ(dog.foreground().color(), QColor(Qt::blue));
}

TEST_F(ConverterTest, RunBoundariesAndMissingRecords)
{
    CStyleTextHandler empty(64, 10);
    EXPECT_TRUE(StyleConverter::convertScrap(&view, empty)->isEmpty());

    gTextSize = 17;
    // Two bytes for 犬 and four for " dog" make the 6 passed as length. Without a run table the
    // bytes are read as Shift-JIS.
    const char plain[] = "\x8C\xA2 dog";
    const std::unique_ptr<QTextDocument> unstyled
        = StyleConverter::convertStyledText(&view, plain, 6, nullptr, nullptr);
    EXPECT_EQ(unstyled->toPlainText(), u"犬 dog"_s);

    // Runs out of order give nothing for the one that ends before it starts.
    CStyleTextHandler handler(256, 10);
    handler.AddText("abc", -1, styleOf(kFontCodeUTF8));
    handler.AddText("def", -1, styleOf(kFontCodeLatin1));
    // This is the handler's own table, not a copy, so the changed starts also reach the
    // convertScrap call further down.
    StScrpRec& runs = const_cast<StScrpRec&>(handler.GetRuns());
    // A run ends where the next one starts. The first would cover 2 up to 1 and gives nothing; the
    // second covers 1 to the end of "abcdef", which is "bcdef".
    runs.runs()[0].scrpStartChar = 2;
    runs.runs()[1].scrpStartChar = 1;
    EXPECT_EQ(StyleConverter::convertStyledText(
                  &view, handler.GetText(), handler.GetLength(), &runs, &handler)
                  ->toPlainText(),
        u"bcdef"_s);
    // A table that points past the text reads nothing beyond it.
    runs.runs()[1].scrpStartChar = 1000;
    // With the second start at 1000, the first run goes from 2 to the end of the six bytes,
    // "cdef", and the second has nothing to read.
    EXPECT_EQ(StyleConverter::convertScrap(&view, handler)->toPlainText(), u"cdef"_s);

    // A record that is not there, and a record run without a handler.
    CStyleTextHandler records(256, 10);
    ASSERT_TRUE(records.AddAttributedRecord(AttributedText(u"first"_s)));
    char index[kRecordIndexSize];
    // A record run holds the number of its record instead of characters. Only record 0 exists, so
    // 1 lies just past the end and -1 before the beginning; both are left out and "first" remains.
    writeRecordIndex(1, index);
    records.AddText(index, kRecordIndexSize, styleOf(kFontCodeRecord));
    writeRecordIndex(-1, index);
    records.AddText(index, kRecordIndexSize, styleOf(kFontCodeRecord));
    EXPECT_EQ(StyleConverter::convertScrap(&view, records)->toPlainText(), u"first"_s);
    EXPECT_FALSE(
        StyleConverter::makeString(&view, index, kRecordIndexSize, records.GetRun(0), nullptr));
}

TEST_F(ConverterTest, DrawerModeSetsTheDrawerSize)
{
    CStyleTextHandler handler(256, 10);
    // The run's size, 24, differs from each drawer size below, so a drawer that kept it would be
    // noticed.
    handler.AddText("Helvetica", -1, styleOf(21, {}, 24));
    // A stored 0 or 20 falls back to 11 points, while 14 is used as it is.
    for (const auto& [stored, size] : { std::pair(0, 11), std::pair(20, 11), std::pair(14, 14) }) {
        defaultsSetIntegerForKey(stored, u"search:drawerTextSize"_s);
        const std::unique_ptr<QTextDocument> text = StyleConverter::convertStyledText(&view,
            handler.GetText(), handler.GetLength(), &handler.GetRuns(), &handler, TextPlace::Drawer);
        EXPECT_EQ(formatAt(*text, 0).fontPointSize(), size) << stored;
        // The same text as an article keeps its run's size.
        const std::unique_ptr<QTextDocument> article = StyleConverter::convertStyledText(
            &view, handler.GetText(), handler.GetLength(), &handler.GetRuns(), &handler);
        EXPECT_EQ(formatAt(*article, 0).fontPointSize(), 24) << stored;
    }
}

TEST_F(ConverterTest, MarkerPairsTakeTheNoteFormats)
{
    const auto converted = [this](const QString& text, int expectedPairs) {
        auto document = std::make_unique<QTextDocument>();
        QTextCursor(document.get()).insertText(text);
        // The document is changed in place; the return value is the number of complete pairs.
        EXPECT_EQ(StyleConverter::updateSPP(&view, *document), expectedPairs) << text.toStdString();
        return document;
    };
    // Markers become blanks one for one, so positions do not shift. The format covers the opening
    // blank at 1 and the "n" at 2.
    const auto green = converted(u"a\u0004n\u0004b"_s, 1);
    EXPECT_EQ(green->toPlainText(), u"a n b"_s);
    for (const int position : { 1, 2 }) {
        EXPECT_EQ(formatAt(*green, position).foreground().color(), QColor(0, 119, 0));
        EXPECT_EQ(formatAt(*green, position).fontWeight(), QFont::Bold);
    }
    EXPECT_NE(formatAt(*green, 3).fontWeight(), QFont::Bold); // the closing blank keeps its own

    // This piece, which contains a colon, is shown in blue italics instead of bold green.
    const auto blue = converted(u"\u0004see: x\u0004 y"_s, 1);
    EXPECT_EQ(blue->toPlainText(), u" see: x  y"_s);
    // Half of 119 is no whole 8-bit value, so the expected colour is built from fractions, which
    // QColor keeps in 16 bits.
    EXPECT_EQ(
        formatAt(*blue, 0).foreground().color(), QColor::fromRgbF(0, 119 / 510.0, 119 / 255.0));
    EXPECT_TRUE(formatAt(*blue, 0).fontItalic());
    EXPECT_NE(formatAt(*blue, 0).fontWeight(), QFont::Bold);

    EXPECT_EQ(converted(u"a\u0004b"_s, 0)->toPlainText(), u"a\u0004b"_s);
    // Five markers make two pairs; the last has no partner and stays in the text.
    EXPECT_EQ(converted(u"\u0004a\u0004 \u0004b: c\u0004 \u0004"_s, 2)->toPlainText(),
        u" a   b: c  \u0004"_s);
}

TEST_F(ConverterTest, HtmlTakesTheViewsFontAsItsStandardFont)
{
    QFont font(u"DejaVu Serif"_s);
    font.setPointSizeF(15.5);
    view.setDefaultFont(font);
    const std::unique_ptr<QTextDocument> html = StyleConverter::attributedStringWithHTML(&view,
        "<p>text <a href=\"more.html\">more</a> <img src=\"pic.png\"></p>", Encoding::UTF8,
        QUrl(u"file:///dicts/star/res/"_s));
    EXPECT_EQ(html->defaultFont().family(), u"DejaVu Serif"_s);
    // The fraction of 15.5 is dropped, not rounded up to 16.
    EXPECT_EQ(html->defaultFont().pointSize(), 15);
    const QTextCharFormat link = formatAt(*html, positionOf(*html, u"more"_s));
    // Relative names are resolved against the base address. Its closing slash matters: without it
    // "res" would count as a file name and be replaced by "more.html".
    EXPECT_EQ(link.anchorHref(), u"file:///dicts/star/res/more.html"_s);
    // An image occupies one character in the text, the object replacement character, whose format
    // carries the image's name.
    const QTextCharFormat image
        = formatAt(*html, positionOf(*html, QString(QChar::ObjectReplacementCharacter)));
    EXPECT_EQ(image.toImageFormat().name(), u"file:///dicts/star/res/pic.png"_s);
}

class FileLinks : public ::testing::Test {
protected:
    FileLinks()
    {
        std::filesystem::create_directories(folder());
        yomira::test::writeFile(folder() / "notes.txt", "notes");
        yomira::test::writeFile(folder() / "page.html", "<p>page</p>");
        yomira::test::writeFile(mDir.path() / "secret.txt", "secret");
        // The link's name lies inside the folder but its target outside, so a check of the name
        // alone would let it through.
        std::filesystem::create_symlink(mDir.path() / "secret.txt", folder() / "escape.txt");
    }
    std::filesystem::path folder() const { return mDir.path() / "TEXT"; }
    QString folderPath() const { return QString::fromStdString(folder().string()); }

    // The piece's text after the rule, and the link of the arrow when one was made.
    std::pair<QString, QString> linked(const QString& text) const
    {
        QTextDocument piece;
        QTextCursor(&piece).insertText(text);
        applyFileLinkRule(piece, folderPath());
        const int arrow = positionOf(piece, u"\u25B6"_s);
        return { piece.toPlainText(), arrow < 0 ? QString() : formatAt(piece, arrow).anchorHref() };
    }

    yomira::test::TempDir mDir;
};

TEST_F(FileLinks, NamedFilesInTheFolderBecomeArrows)
{
    // The marker and the name give way to the arrow and a blank. The blank that followed the name
    // stays, hence two before "here".
    const auto [text, link] = linked(u"see file:notes.txt here"_s);
    EXPECT_EQ(text, u"see \u25B6  here"_s);
    // The link holds the resolved path, which differs from the plain one when the temporary folder
    // is itself reached through a symbolic link.
    EXPECT_EQ(QUrl(link).toLocalFile(), QDir(folderPath()).canonicalPath() + u"/notes.txt"_s);

    // A name with ".html" is looked for whole.
    const auto [html, htmlLink] = linked(u"file:page.html end"_s);
    EXPECT_EQ(html, u"\u25B6  end"_s);
    EXPECT_TRUE(htmlLink.endsWith(u"/page.html"_s));

    // The secret file exists both behind "../" and behind the symbolic link, so these two are
    // refused for where they lead, not for being absent.
    for (const QString& unchanged :
        { u"a.txt then file:page.htm"_s, u"file:missing.txt"_s, u"file:../secret.txt"_s,
            u"file:escape.txt"_s, u"file:TEXT/notes.txt"_s, u"no marker notes.txt"_s }) {
        EXPECT_EQ(linked(unchanged), std::pair(unchanged, QString())) << unchanged.toStdString();
    }
    EXPECT_EQ(linkedTextFolderIn(QString::fromStdString(mDir.path().string())), folderPath());
    // The folder is looked for inside the one given, and TEXT has no TEXT of its own.
    EXPECT_FALSE(linkedTextFolderIn(folderPath()));
}

} // namespace
