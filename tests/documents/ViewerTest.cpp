#include "documents/viewer/FileController.h"
#include "documents/viewer/HTextView.h"
#include "documents/viewer/TextViewer.h"
#include "documents/viewer/ViewerView.h"

#include <array>
#include <functional>
#include <map>

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QScrollBar>
#include <QStringEncoder>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "DocumentTestFakes.h"
#include "DocumentsTestSupport.h"
#include "FakeMainWindowDocument.h"
#include "ViewerTestSupport.h"
#include "dictset/DictCenter.h"
#include "dictset/FakeDict.h"
#include "dictset/FakeUiBridge.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "engine/dict/CFileBlock.h"
#include "engine/prefs/PreferenceGlobals.h"
#include "formats/stardict/StarDictTestSupport.h"
#include "gui/core/WindowGrab.h"
#include "japanese/UserTextEncoding.h"
#include "study/jlpt/JLPT.h"
#include "study/jlpt/JLPTTestData.h"
#include "support/TestSupport.h"
#include "util/files/DataFolder.h"
#include "util/process/Defaults.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

// A controller of numbered lines "line 0", "line 1", ...
class NumberedLines : public HTextViewController {
public:
    explicit NumberedLines(int64_t count)
        : lines(count)
    {
    }
    int64_t lineCount() override { return lines; }
    int64_t fileLength() const override { return lines * 8; }
    QFont textFont() const override { return QFont(u"DejaVu Sans Mono"_s, 12); }
    ViewerText readLines(int64_t first, int64_t count) override
    {
        ViewerText text;
        for (int64_t i = first; i < std::min(first + count, lines); ++i)
            text.push_back({ u"line %1\n"_s.arg(i), {} });
        return text;
    }
    void performFindPanelAction(int) override { }

    int64_t lines;
};

struct ScrollFixture {
    explicit ScrollFixture(int64_t lines)
        : controller(lines)
    {
        view.setController(&controller);
        view.resize(300, 200);
        view.show();
    }
    TextViewTestEnvironment environment;
    NumberedLines controller;
    HTextView view;
};

TEST(HTextView, VisibleLinesAndWheelChunks)
{
    struct Rows {
        double height;
        double rowHeight;
        int64_t lines;
    };
    // A row at least 60 % visible counts.
    for (const Rows& c : std::vector<Rows> {
             { 170, 17, 10 }, { 170 - 10, 17, 9 }, { 6, 17, 0 }, { 16.2, 17, 1 }, { 15, 17, 0 } })
        EXPECT_EQ(HTextView::visibleLinesFor(c.height, 3, c.rowHeight), c.lines) << c.height;

    struct Chunks {
        double delta;
        std::vector<int64_t> steps;
    };
    for (const Chunks& c : std::vector<Chunks> { { 40, { 32, 4, 2, 1, 1 } }, { 0.5, { 1 } },
             { 1, { 1 } }, { -3, { 2, 1 } }, { 0, {} }, { 64, { 32, 16, 8, 4, 2, 1, 1 } } })
        EXPECT_EQ(HTextView::wheelChunks(c.delta), c.steps) << c.delta;
}

TEST(HTextView, ScrollingStaysInsideTheFile)
{
    ScrollFixture few(3);
    EXPECT_EQ(few.view.lineScroll(), 0);
    EXPECT_FALSE(few.view.scrollerEnabled());
    EXPECT_DOUBLE_EQ(few.view.scrollerValue(), 1.0);
    EXPECT_TRUE(few.view.document()->toPlainText().startsWith(u"line 0\nline 1\nline 2"_s));

    ScrollFixture many(1000);
    const int64_t visible = many.view.visibleLines();
    ASSERT_GT(visible, 3);
    EXPECT_TRUE(many.view.scrollerEnabled());
    EXPECT_TRUE(many.view.scroller()->isVisible());
    EXPECT_TRUE(many.view.rect().contains(many.view.scroller()->geometry()));
    many.view.scrollToLine(1000 - visible - 2);
    many.view.scrollByLines(3);
    // Only two more lines existed: the last line stands at the bottom.
    EXPECT_EQ(many.view.lineScroll(), 1000 - visible);
    EXPECT_DOUBLE_EQ(many.view.scrollerValue(), 1.0);
    EXPECT_TRUE(many.view.document()->toPlainText().endsWith(u"line 999"_s)
        || many.view.document()->toPlainText().endsWith(u"line 999\n"_s));

    many.view.scrollByLines(-5000);
    EXPECT_EQ(many.view.lineScroll(), 0);
    many.view.scrollToLine(500);
    EXPECT_EQ(many.view.lineScroll(), 500);
    // A line already on screen does not move the view.
    many.view.scrollToLine(500 + visible - 1);
    EXPECT_EQ(many.view.lineScroll(), 500);
    EXPECT_TRUE(many.view.document()->toPlainText().startsWith(u"line 500\n"_s));

    // A resize keeps the first visible line.
    many.view.resize(260, 240);
    EXPECT_EQ(many.view.lineScroll(), 500);

    // The scroll bar is a slider over the whole file.
    many.view.scroller()->setValue(100);
    EXPECT_EQ(many.view.lineScroll(), 100);
}

// A refresh of the same text (a resize, a refresh queued before a search's hit was selected)
// keeps the selection; another page drops it.
TEST(HTextView, ASelectionOutlivesARefreshOfTheSameText)
{
    ScrollFixture many(1000);
    many.view.scrollToLine(500);
    QTextCursor hit = many.view.document()->find(u"line 501"_s);
    ASSERT_FALSE(hit.isNull());
    many.view.setTextCursor(hit);
    many.view.refreshCurrentText();
    EXPECT_EQ(many.view.textCursor().selectedText(), u"line 501"_s);
    many.view.resize(320, 200);
    EXPECT_EQ(many.view.lineScroll(), 500);
    EXPECT_EQ(many.view.textCursor().selectedText(), u"line 501"_s);
    many.view.scrollByLines(1);
    EXPECT_FALSE(many.view.textCursor().hasSelection());
}

TEST(HTextView, WheelScrollsInLinesAndLeavesSidewaysGestures)
{
    ScrollFixture fixture(1000);
    // Wheel notches of 120, each scrolling the system's number of lines.
    const auto wheel = [&](QPointF lines) {
        const QPoint angle = (lines * 120 / QApplication::wheelScrollLines()).toPoint();
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), angle, Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(fixture.view.viewport(), &event);
    };
    wheel(QPointF(0, -40));
    EXPECT_EQ(fixture.view.lineScroll(), 40);
    wheel(QPointF(0, 3));
    EXPECT_EQ(fixture.view.lineScroll(), 37);
    wheel(QPointF(-30, 2));
    EXPECT_EQ(fixture.view.lineScroll(), 37);
}

struct ViewerFixture {
    ViewerFixture()
    {
        viewer.textView()->attachDocument(&main);
        viewer.resize(600, 300);
        viewer.show();
    }
    // Writes the file and loads it in UTF-8.
    void load(const std::string& name, const std::string& content)
    {
        const auto path = dir.file(name);
        writeFile(path, content);
        viewer.loadFile(QString::fromStdString(path.string()), Encoding::UTF8);
    }
    TextViewTestEnvironment environment;
    TempDir dir;
    FakeMainWindowDocument main;
    ViewerView viewer { nullptr };
};

TEST(ViewerView, LinesKeepTheirEndsAndHeadwordsBeforeTheColour)
{
    ViewerFixture fixture;
    fixture.load("notes.txt", "cat: a pet\r\n\r\nno separator here at all\nx:y\nlast line");
    const ViewerText text = fixture.viewer.readTextLines(0, 4);
    EXPECT_EQ(plainText(text), u"cat: a pet\n\nno separator here at all\nx:y\nlast line"_s);
    // Coloured: the text before a colon, else before the first blank among characters 1-80.
    std::vector<QString> coloured;
    for (const ViewerRun& run : text)
        if (run.format.hasProperty(QTextFormat::ForegroundBrush))
            coloured.push_back(run.text);
    EXPECT_EQ(coloured, (std::vector<QString> { u"cat"_s, u"no"_s, u"x"_s, u"last"_s }));
    // The page's last line loses its end.
    EXPECT_EQ(plainText(fixture.viewer.readTextLines(1, 1)), u"no separator here at all"_s);
    EXPECT_EQ(plainText(fixture.viewer.readTextLines(2, 5)), u"x:y\nlast line"_s);
}

TEST(ViewerView, DoubleClickLooksTheWordUp)
{
    ViewerFixture fixture;
    const ScopedGlobal find(gDoubleClickToFind, int16_t(1));
    fixture.load("words.txt", "ねこ 猫です\n");
    HTextView& view = *fixture.viewer.textView();
    QTextCursor cursor(view.document());
    cursor.setPosition(3);
    const QRect left = view.cursorRect(cursor);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, left.center() + QPoint(3, 0));
    EXPECT_EQ(fixture.main.calls, QStringList { u"searchWord:猫"_s });
}

// A line of a user's text that does not decode shows what does, a mark for each bad byte.
TEST(ViewerView, UndecodableLinesShowMarks)
{
    ViewerFixture fixture;
    fixture.load("bad.txt", "good\n\xFF\xFE bad\n");
    EXPECT_EQ(plainText(fixture.viewer.readTextLines(0, 2)), u"good\n\uFFFD\uFFFD bad"_s);
}

TEST(ViewerView, HexRows)
{
    ViewerFixture fixture;
    fixture.load("twenty.bin", std::string("0123456789\r\nABC\x01\xA5xyz", 20));
    fixture.viewer.setHexBytesPerLine(16);
    fixture.viewer.setTextMode(ViewerView::kHexMode);
    EXPECT_EQ(fixture.viewer.lineCount(), 2);
    const QStringList rows = plainText(fixture.viewer.readHexLines(0, 5)).split(u'\n');
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(
        rows[0], u"00000000: 30 31 32 33 34 35 36 37 38 39 0D 0A 41 42 43 01   0123456789¬¶ABC."_s);
    // The second row: 4 bytes, 12 gaps of three blanks, then 4 characters and 12 blanks.
    EXPECT_EQ(
        rows[1], u"00000010: A5 78 79 7A "_s + QString(36, u' ') + u"  •xyz"_s + QString(12, u' '));
    // Marks stand out in red.
    const ViewerText first = fixture.viewer.readHexLines(0, 1);
    const auto mark = std::find_if(
        first.begin(), first.end(), [](const ViewerRun& run) { return run.text == u"¬"_s; });
    ASSERT_NE(mark, first.end());
    EXPECT_NEAR(mark->format.foreground().color().red(), 230, 1);
}

TEST(ViewerView, SearchOnThePageThenOnwardThenFromTheTop)
{
    ViewerFixture fixture;
    std::string content;
    for (int i = 0; i < 300; ++i)
        content += (i == 2 || i == 150 || i == 151 ? "needle " : "hay ") + std::to_string(i) + "\n";
    fixture.load("hay.txt", content);
    HTextView& view = *fixture.viewer.textView();
    const auto selectedLine
        = [&] { return view.lineScroll() + view.textCursor().block().blockNumber(); };
    ASSERT_TRUE(searchViewer(fixture.viewer, u"needle"_s));
    // On the visible page: selected there, without scrolling.
    EXPECT_EQ(view.lineScroll(), 0);
    EXPECT_EQ(selectedLine(), 2);
    ASSERT_TRUE(searchViewer(fixture.viewer, u"needle"_s));
    EXPECT_EQ(view.lineScroll(), 150);
    EXPECT_EQ(view.textCursor().selectedText(), u"needle"_s);
    ASSERT_TRUE(searchViewer(fixture.viewer, u"needle"_s));
    EXPECT_EQ(selectedLine(), 151);
    // Found only above the page: wraps to the start.
    ASSERT_TRUE(searchViewer(fixture.viewer, u"needle"_s));
    EXPECT_EQ(selectedLine(), 2);

    EXPECT_FALSE(searchViewer(fixture.viewer, u"absent"_s));
    EXPECT_FALSE(searchViewer(fixture.viewer, u"食べる"_s));
    EXPECT_EQ(selectedLine(), 2);
}

// Hits only on the last page: from the second the search goes on from the top, to the first
// again on that page.
TEST(ViewerView, SearchFromTheTopReachesTheLastPage)
{
    ViewerFixture fixture;
    std::string content;
    for (int i = 0; i < 300; ++i)
        content += (i == 290 || i == 296 ? "needle " : "hay ") + std::to_string(i) + "\n";
    fixture.load("hay.txt", content);
    HTextView& view = *fixture.viewer.textView();
    ASSERT_GT(view.visibleLines(), 300 - 290);
    for (const int64_t line : { 290, 296, 290, 296 }) {
        ASSERT_TRUE(searchViewer(fixture.viewer, u"needle"_s)) << line;
        EXPECT_EQ(view.lineScroll() + view.textCursor().block().blockNumber(), line);
    }
}

TEST(ViewerView, InformationLineAndRefusals)
{
    ViewerFixture fixture;
    fixture.load("notes.txt", "a\nb\nc\n");
    fixture.main.setPage(1);
    EXPECT_EQ(fixture.viewer.showInfo(), u"Length=6 (6), line 1 of 3"_s);
    fixture.main.setPage(7);
    EXPECT_EQ(fixture.viewer.showInfo(), u"Length=6 (6), line 1 of 3"_s);
    fixture.main.setPage(2);
    EXPECT_EQ(fixture.viewer.showInfo(), QString());
    fixture.main.setPage(1);
    fixture.viewer.setTextMode(ViewerView::kHexMode);
    EXPECT_EQ(fixture.viewer.showInfo(), QString());
    fixture.viewer.setTextMode(ViewerView::kLinesMode);

    // A dictionary without its index leaves the content.
    FakeDict unindexed(
        { .path = fixture.dir.file("notes.txt").string(), .name = "notes", .indexed = false });
    fixture.viewer.setDict(&unindexed);
    EXPECT_EQ(fixture.viewer.statusField()->text(), u"Can not be shown in viewer"_s);
    EXPECT_EQ(fixture.viewer.lineCount(), 3);
    EXPECT_EQ(fixture.viewer.textMode(), ViewerView::kLinesMode);

    // Only an EPWING subbook is saved as text: no empty file for anything else.
    const auto saved = fixture.dir.file("saved.txt");
    EXPECT_EQ(fixture.viewer.saveAsText(QString::fromStdString(saved.string())), 0);
    EXPECT_FALSE(std::filesystem::exists(saved));

    // Missing files and folders show nothing.
    fixture.viewer.loadFile(QString::fromStdString(fixture.dir.file("missing").string()), 0);
    EXPECT_EQ(fixture.viewer.lineCount(), 0);
    fixture.viewer.loadFile(QString::fromStdString(fixture.dir.path().string()), 0);
    EXPECT_EQ(fixture.viewer.lineCount(), 0);
    EXPECT_TRUE(fixture.viewer.textView()->document()->toPlainText().isEmpty());
}

// A centre holding a small indexed StarDict dictionary and a dictionary without its index.
struct CenterFixture : ViewerDictionaryService {
    CenterFixture()
    {
        starPath = writeStarDict(data.file("star"), "words", numberedEntries(120));
        center.installStartDict(QString::fromStdString(starPath.string()));
        center.owner().AddDict(makeFakeDict(data.file("plain.txt").string(), "plain"));
        center.owner().AddDict(std::make_unique<FakeDict>(FakeDict::Description {
            .path = data.file("unready").string(), .name = "unready", .indexed = false }));
    }
    std::filesystem::path starPath;
};

TEST(FileController, PopupModesAndDictionaries)
{
    CenterFixture fixture;
    FileController viewer(&fixture.center);
    const QString words = QString::fromUtf8(fixture.center.getDict(0)->GetName());
    QStringList titles;
    for (int i = 0; i < viewer.dictPopup()->count(); ++i)
        titles << viewer.dictPopup()->itemText(i);
    // The dictionary without its index is not listed; the JLPT vocabulary comes last when the
    // program has one.
    QStringList listed { words, u"plain"_s };
    if (sharedJLPT().WordCount() > 0)
        listed << u"JLPT"_s;
    EXPECT_EQ(titles, listed);

    viewer.dictSelectionAction(words);
    EXPECT_EQ(defaultsObjectForKey(ViewerView::kLastDictKey).toString(), words);
    EXPECT_TRUE(viewer.dictModeEnabled());
    EXPECT_EQ(viewer.fileBlock().lineCount(), 120);
    EXPECT_FALSE(std::filesystem::exists(fixture.data.file("star/words.idxl")));
    // Mode 0 of a dictionary counts the index's lines, mode 1 the dictionary's entries.
    viewer.setTextMode(ViewerView::kEntriesMode);
    EXPECT_EQ(viewer.modePopup()->currentIndex(), 1);
    EXPECT_EQ(viewer.lineCount(), 120);
    EXPECT_TRUE(plainText(viewer.readTextLines(0, 2)).startsWith(u"w00000: text of w00000\n"_s));
    EXPECT_EQ(defaultsIntegerForKey(ViewerView::kTextModeKey), 1);

    // The stored mode and the last dictionary come back in a new viewer.
    FileController again(&fixture.center);
    EXPECT_EQ(again.modePopup()->currentIndex(), 1);
    again.loadLastDict();
    EXPECT_EQ(again.filePath(), QString::fromStdString(fixture.starPath.string()));
    EXPECT_EQ(again.dictPopup()->currentText(), words);

    // A dictionary whose file is missing leaves the content.
    auto* plain = fixture.center.getDictByShortName("plain");
    again.setDict(plain);
    EXPECT_EQ(again.filePath(), QString::fromStdString(fixture.starPath.string()));

    // In mode 0 a dictionary's lines are those of its index, not its entry count.
    writeFile(fixture.data.file("plain.txt"), "a\nb\nc\n");
    again.setTextMode(ViewerView::kLinesMode);
    again.setDict(plain);
    EXPECT_EQ(again.lineCount(), 3);
    again.setTextMode(ViewerView::kEntriesMode);
    EXPECT_EQ(again.lineCount(), plain->GetEntryCount());
}

// A dictionary's line that does not decode is one its index has out of place: it says so.
TEST(FileController, ADictionarysUndecodableLineSaysToReindex)
{
    CenterFixture fixture;
    writeFile(fixture.data.file("plain.txt"), "good\n\xFF\xFE bad\n");
    CZDict* plain = fixture.center.getDictByShortName("plain");
    plain->SetEncoding(Encoding::UTF8);
    FileController viewer(&fixture.center);
    viewer.setTextMode(ViewerView::kLinesMode);
    viewer.setDict(plain);
    EXPECT_EQ(plainText(viewer.readTextLines(0, 2)),
        u"good\nerror in line 2。Try to re-index dictionary."_s);
}

// The JLPT vocabulary, which the dictionary service does not list, opens in the viewer and is
// read by its word lines.
TEST(FileController, ShowsTheJLPTVocabularyByItsWordLines)
{
    CenterFixture fixture;
    const std::filesystem::path dataFile = writeJLPTTestFiles(fixture.data.path());
    // The one JLPT dictionary of the process is made on first use, here from the data folder.
    if (sharedJLPT().DataFilePath() != dataFile.string())
        GTEST_SKIP() << "the JLPT dictionary was made before this test";

    FileController viewer(&fixture.center);
    viewer.resize(720, 420);
    viewer.show();
    ASSERT_GE(viewer.dictPopup()->findText(u"JLPT"_s), 0);
    viewer.dictSelectionAction(u"jlpt"_s);
    EXPECT_EQ(viewer.filePath(), QString::fromStdString(dataFile.string()));
    EXPECT_TRUE(viewer.dictModeEnabled());
    EXPECT_EQ(viewer.fileBlock().lineCount(), 300);
    EXPECT_EQ(viewer.fileBlock().source(), CFileBlock::Source::StarDict);
    EXPECT_FALSE(std::filesystem::exists(fixture.data.file("JLPT.idxl")));

    viewer.setTextMode(ViewerView::kEntriesMode);
    EXPECT_EQ(viewer.lineCount(), 300);
    const ViewerText first = viewer.readTextLines(0, 3);
    EXPECT_EQ(
        plainText(first), jlptTestLine(0) + u'\n' + jlptTestLine(1) + u'\n' + jlptTestLine(2));
    // The word before the first TAB is the headword.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().text, u"食べる\t"_s);
    // The last page ends with the last word; nothing is read past it.
    EXPECT_EQ(
        plainText(viewer.readTextLines(298, 5)), jlptTestLine(298) + u'\n' + jlptTestLine(299));
    EXPECT_TRUE(viewer.readTextLines(300, 5).empty());

    viewer.textView()->scrollToLine(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    EXPECT_TRUE(viewer.textView()->document()->toPlainText().startsWith(jlptTestLine(0)));
    grabWhenAsked(viewer, u"jlpt-viewer"_s);

    // The search finds a word line below the page, as it is shown.
    ASSERT_TRUE(searchViewer(viewer, u"テ150ト\tテ150ト"_s));
    EXPECT_EQ(viewer.textView()->lineScroll(), 150);
    EXPECT_EQ(viewer.textView()->textCursor().selectedText(), u"テ150ト\tテ150ト"_s);
}

// A user's text too large for a text window opens in the viewer read as a text document of it
// would be: Windows Shift-JIS as CP932 (髙橋 and 山﨑 under the codes of the NEC-selected rows,
// which Shift_JIS X0213 reads as 郄 and 粼), whatever encoding the Open panel gave that does not
// read it, a line that does not decode with a mark for each bad byte. A search finds whole
// characters only: ャA holds the bytes of ア.
TEST(TextViewer, ALargeTextReadsAsATextDocumentWould)
{
    const TextViewTestEnvironment environment;
    const ControllerFixture controller(
        { { DocumentTypes::kTextViewer, [] { return std::make_unique<TextViewer>(nullptr); } } });
    const TempDir dir;
    const auto cp932 = [](const QString& text) {
        return encodeUserText(text, Encoding::DOSJapanese).value_or("(none)");
    };
    const QByteArray filler = cp932(u"子供が公園で遊んでいる。\r\n"_s);
    const auto large = [&](QByteArray start) {
        for (int i = 0; i < 100; ++i)
            start += filler;
        start += cp932(u"ャA\r\n"_s) + filler + cp932(u"ア\r\n"_s);
        while (start.size() <= DocumentController::kLargestTextDocument)
            start += filler;
        return start;
    };
    const struct {
        const char* name;
        QByteArray bytes;
        QString shown;
    } files[] = {
        { "names.txt",
            large("\xEE\xE0" + cp932(u"橋さんと山"_s) + "\xED\x95" + cp932(u"さん。\r\n"_s)),
            u"髙橋さんと山﨑さん。\n子供が公園で遊んでいる。"_s },
        { "bad-line.txt",
            large(cp932(u"髙橋さん。\r\n"_s) + "\x82\xFF" + cp932(u"壊れた行。\r\n"_s)),
            u"髙橋さん。\n\uFFFD\uFFFD壊れた行。"_s },
    };
    for (const auto& file : files) {
        writeFile(dir.file(file.name), file.bytes.toStdString());
        const QString path = QString::fromStdString(dir.file(file.name).string());
        for (const CFStringEncoding chosen :
            { Encoding::DetectAutomatically, Encoding::UTF8, Encoding::EUCJP }) {
            SCOPED_TRACE(std::string(file.name) + " " + std::to_string(chosen));
            DocumentController::shared().openFile(path, chosen);
            auto* viewer
                = dynamic_cast<TextViewer*>(DocumentController::shared().documents().value(0));
            ASSERT_NE(viewer, nullptr);
            FileController& shown = *viewer->fileViewer();
            EXPECT_EQ(plainText(shown.readTextLines(0, 2)), file.shown);
            EXPECT_TRUE(searchViewer(shown, u"ア"_s));
            EXPECT_EQ(plainText(shown.readTextLines(shown.textView()->lineScroll(), 1)), u"ア"_s);
            viewer->close();
            deleteClosedDocuments();
        }
    }
}

// A UTF-16 text too large for a text window shows its lines in the viewer, little- and
// big-endian, with a byte-order mark or known by its zero bytes: lines end at whole CR and LF
// units, the mark is no text, and a table of line starts that a scan of its bytes left beside
// it is not trusted.
TEST(TextViewer, ALargeUtf16TextShowsItsLines)
{
    const TextViewTestEnvironment environment;
    const ControllerFixture controller(
        { { DocumentTypes::kTextViewer, [] { return std::make_unique<TextViewer>(nullptr); } } });
    const TempDir dir;
    QString text = u"一行目 first\r\n二行目 second\n\n"_s;
    while (text.size() * 2 <= DocumentController::kLargestTextDocument)
        text += u"子供が公園で遊んでいる。 Children play.\r\n"_s;
    const struct {
        const char* name;
        QStringConverter::Encoding form;
        bool mark;
    } files[] = {
        { "little-endian-mark.txt", QStringConverter::Utf16LE, true },
        { "little-endian.txt", QStringConverter::Utf16LE, false },
        { "big-endian-mark.txt", QStringConverter::Utf16BE, true },
        { "big-endian.txt", QStringConverter::Utf16BE, false },
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        QStringEncoder encoder(file.form,
            file.mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        writeFile(dir.file(file.name), QByteArray(encoder.encode(text)).toStdString());
        const QString path = QString::fromStdString(dir.file(file.name).string());
        // What an earlier viewer left: the line starts of the file's bytes.
        CFileBlock bytes;
        bytes.setPath(path.toStdString(), Encoding::MacRoman);
        bytes.calcOffsets(nullptr, nullptr);
        ASSERT_GT(bytes.lineCount(), 3);

        DocumentController::shared().openFile(path, Encoding::DetectAutomatically);
        auto* viewer = dynamic_cast<TextViewer*>(DocumentController::shared().documents().value(0));
        ASSERT_NE(viewer, nullptr);
        FileController& shown = *viewer->fileViewer();
        EXPECT_EQ(plainText(shown.readTextLines(0, 3)),
            u"一行目 first\n二行目 second\n\n子供が公園で遊んでいる。 Children play."_s);
        EXPECT_EQ(plainText(shown.readTextLines(shown.lineCount() - 1, 1)),
            u"子供が公園で遊んでいる。 Children play."_s);
        viewer->close();
        deleteClosedDocuments();
    }
}

// A text too large for a text window, in one encoding: filler lines, and three lines holding
// the word, after an ideographic space (in UTF-16 a zero byte, as 一 has one).
struct LargeTextSearch {
    const char* name;
    CFStringEncoding encoding; // as the viewer reads the file
    bool mark; // the byte-order mark comes first
    std::function<QByteArray(const QString&)> encode;
    QString word;
    // The word's bytes on each of the three lines; empty: encode's.
    std::array<QByteArray, 3> wordCodes;
};

void PrintTo(const LargeTextSearch& text, std::ostream* out)
{
    *out << text.name;
}

struct LargeTextFile {
    std::filesystem::path path;
    std::array<int64_t, 3> hitLines;
};

// Written once per test program, in a folder of the program's own.
const LargeTextFile& largeTextFile(const LargeTextSearch& text)
{
    static const TempDir folder;
    static std::map<std::string, LargeTextFile> written;
    if (const auto found = written.find(text.name); found != written.end())
        return found->second;
    const QByteArray filler = text.encode(u"子供が公園で遊んでいる。 Children play.\r\n"_s);
    const int64_t between = DocumentController::kLargestTextDocument / 2 / filler.size();
    LargeTextFile file { folder.file(std::string(text.name) + ".txt"), {} };
    QByteArray bytes = text.mark ? text.encode(u"\uFEFF"_s) : QByteArray();
    int64_t lines = 0;
    const auto fill = [&](int64_t count) {
        for (int64_t i = 0; i < count; ++i)
            bytes += filler;
        lines += count;
    };
    const auto hit = [&](size_t index) {
        const QByteArray& code = text.wordCodes[index];
        file.hitLines[index] = lines++;
        bytes += text.encode(u"　その時、"_s) + (code.isEmpty() ? text.encode(text.word) : code)
            + text.encode(u"が来た。 Then they came.\r\n"_s);
    };
    // Below the first page, in the middle, at the end.
    fill(40);
    hit(0);
    fill(between);
    hit(1);
    fill(between);
    hit(2);
    writeFile(file.path, bytes.toStdString());
    return written[text.name] = file;
}

std::vector<LargeTextSearch> largeTextSearches()
{
    const auto form = [](QStringConverter::Encoding encoding) {
        return [encoding](const QString& text) -> QByteArray {
            return QStringEncoder(encoding).encode(text);
        };
    };
    const auto user = [](CFStringEncoding encoding) {
        return [encoding](const QString& text) {
            return encodeUserText(text, encoding).value_or("(none)");
        };
    };
    using Form = QStringConverter;
    // CP932 reads 髙 and 﨑 under their NEC-selected and IBM codes, ≒ under its JIS X 0208
    // and NEC row 13 codes, Ⅰ under its NEC row 13 and IBM codes, each pair as one character.
    const QByteArray necCodes = "\xEE\xE0\x8B\xB4\x87\x90\x87\x54\xED\x95";
    const QByteArray ibmCodes = "\xFB\xFC\x8B\xB4\x81\xE0\xFA\x4A\xFA\xB1";
    return {
        { "Utf16LittleEndianWithMark", Encoding::UTF16LE, true, form(Form::Utf16LE), u"髙橋一郎"_s,
            {} },
        { "Utf16LittleEndian", Encoding::UTF16LE, false, form(Form::Utf16LE), u"髙橋一郎"_s, {} },
        { "Utf16BigEndianWithMark", Encoding::UTF16BE, true, form(Form::Utf16BE), u"髙橋一郎"_s,
            {} },
        { "Utf16BigEndian", Encoding::UTF16BE, false, form(Form::Utf16BE), u"髙橋一郎"_s, {} },
        { "Utf8", Encoding::UTF8, false, form(Form::Utf8), u"髙橋一郎"_s, {} },
        { "EucJp", Encoding::EUCJP, false, user(Encoding::EUCJP), u"高橋一郎"_s, {} },
        { "WindowsShiftJis", Encoding::DOSJapanese, false, user(Encoding::DOSJapanese),
            u"髙橋≒Ⅰ﨑"_s, { necCodes, ibmCodes, necCodes } },
    };
}

class TextViewerSearch : public testing::TestWithParam<LargeTextSearch> { };

// Find Next in a large text goes from hit to hit, each scrolled to and selected: below the
// first page, in the middle, on the last line, then from the top again.
TEST_P(TextViewerSearch, FindNextVisitsEachLineHoldingTheWord)
{
    const LargeTextSearch& text = GetParam();
    const TextViewTestEnvironment environment;
    const ControllerFixture controller(
        { { DocumentTypes::kTextViewer, [] { return std::make_unique<TextViewer>(nullptr); } } });
    const QString path = QString::fromStdString(largeTextFile(text).path.string());
    DocumentController::shared().openFile(path, Encoding::DetectAutomatically);
    auto* viewer = dynamic_cast<TextViewer*>(DocumentController::shared().documents().value(0));
    ASSERT_NE(viewer, nullptr);
    FileController& shown = *viewer->fileViewer();
    HTextView& view = *shown.textView();
    ASSERT_EQ(shown.encoding(), text.encoding);
    const std::array<int64_t, 3> hits = largeTextFile(text).hitLines;
    ASSERT_GT(hits[0], view.visibleLines());
    ASSERT_EQ(hits[2], shown.lineCount() - 1);

    shown.searchLineEdit()->setText(text.word);
    const auto findNext = [&] {
        return waitForViewerSearch(
            shown, [&] { QTest::keySequence(&view, QKeySequence(QKeySequence::FindNext)); });
    };
    for (const int64_t line : { hits[0], hits[1], hits[2], hits[0] }) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(findNext());
        EXPECT_EQ(view.lineScroll() + view.textCursor().block().blockNumber(), line);
        EXPECT_EQ(view.textCursor().selectedText(), text.word);
    }
    EXPECT_EQ(view.lineScroll(), hits[0]);
    viewer->close();
    deleteClosedDocuments();
}

INSTANTIATE_TEST_SUITE_P(Encodings, TextViewerSearch, testing::ValuesIn(largeTextSearches()),
    [](const testing::TestParamInfo<LargeTextSearch>& info) { return info.param.name; });

TEST(TextViewer, DictionaryModeFollowsWhatIsShown)
{
    CenterFixture fixture;
    TextViewer document(&fixture.center);
    const auto notes = fixture.data.file("notes.txt");
    writeFile(notes, "a\nb\n");
    document.loadFile(QString::fromStdString(notes.string()), Encoding::UTF8);
    ASSERT_NE(document.fileViewer(), nullptr);
    EXPECT_FALSE(document.fileViewer()->dictModeEnabled());
    EXPECT_EQ(document.window()->title(), u"notes.txt"_s);
    EXPECT_EQ(document.typeName(), u"TextViewer"_s);

    document.setDict(fixture.center.getDict(0));
    EXPECT_TRUE(document.fileViewer()->dictModeEnabled());
    EXPECT_EQ(document.window()->title(), u"words.dict"_s);
    EXPECT_EQ(document.window()->frameAutosaveName(), u"TextViewer"_s);
}

} // namespace
