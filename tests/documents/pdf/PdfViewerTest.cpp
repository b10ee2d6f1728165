/*
 * Drives the PDF viewer from outside: test PDFs are written into a temporary folder, opened
 * through the document controller or straight into a view, and then searched, selected from,
 * copied and put in edit mode with synthetic keys and mouse events. Searches end asynchronously,
 * so a test sets up its signal spy before it starts one and then lets the event loop run until the
 * finished signal comes. Text positions go from a page's character boxes to viewport points, which
 * is how a test aims the mouse at a given character. The fixture at the top holds the settings,
 * controller, alert bridge and folder that each test builds afresh.
 */
#include "documents/pdf/PdfViewEdit.h"

#include <functional>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <poppler-qt6.h>

#include "DocumentTestFakes.h"
#include "DocumentsTestSupport.h"
#include "PdfTestSupport.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/pdf/PdfDocument.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

// Members are built in the order written and destroyed in reverse, so the private settings are in
// place before the controller fixture exists and outlast it. Keep that order when adding a member.
struct PdfEnvironment {
    PrivateSettings settings;
    ControllerFixture fixture {
        { { DocumentTypes::kPdf, [] { return std::make_unique<PdfDocument>(); } } }
    };
    UiBridge::Installed bridge { std::make_shared<AnsweringBridge>(kAlertFirstButton) };
    TempDir dir;

    QString path(const QString& name) const
    {
        return QDir(QString::fromStdString(dir.path().string())).filePath(name);
    }
    // The PDF document the controller opened last, or null.
    static PdfDocument* openedPdf()
    {
        // A document of another class at the end of the list also gives null, through the cast, so
        // callers check the pointer before they use it.
        const QList<Document*> documents = DocumentController::shared().documents();
        return documents.isEmpty() ? nullptr : dynamic_cast<PdfDocument*>(documents.last());
    }
    // Writes the standard two-page file and opens it by the route a user's file takes. The window
    // gets a fixed size so that viewport positions do not hang on a default one. A failed open
    // returns null, hence the ASSERT_NE in the callers.
    PdfDocument* openTestPdf()
    {
        const QString file = path(u"paper.pdf"_s);
        writeTestPdf(file);
        DocumentController::shared().openFile(file, Encoding::DetectAutomatically);
        PdfDocument* document = openedPdf();
        if (document)
            document->window()->resize(700, 900);
        return document;
    }
};

// The character range of the word on the page, or an empty selection.
PdfViewEdit::Selection findWord(const PdfViewEdit& view, int page, const QString& word)
{
    // The characters' texts are joined and searched as one string, and the index found there is
    // used as a character index. That holds as long as each character adds exactly one UTF-16 unit
    // to the string.
    QString text;
    for (const PdfViewEdit::PageChar& c : view.pageChars(page))
        text += c.text;
    const int at = text.indexOf(word);
    // Both ends of a selection are inclusive, hence the - 1: on a page reading 日本語を勉強する, the word
    // 勉強 is found at 4 and gives 4 to 5.
    return at < 0 ? PdfViewEdit::Selection {}
                  : PdfViewEdit::Selection { page, at, int(at + word.size() - 1) };
}

} // namespace

TEST(PdfViewer, OpensThroughTheControllerWithItsPagesAndSearchHighlightsTheHits)
{
    PdfEnvironment environment;
    PdfDocument* document = environment.openTestPdf();
    ASSERT_NE(document, nullptr);
    PdfViewEdit* view = document->pdfView();
    ASSERT_EQ(view->pageCount(), 2);
    EXPECT_EQ(document->filePath(), environment.path(u"paper.pdf"_s));
    EXPECT_EQ(document->window()->title(), u"paper.pdf"_s);

    struct Case {
        QString text;
        QList<int> hitsPerPage;
    };
    const QList<Case> cases = {
        { u"勉強"_s, { 1, 0 } }, { u"dictionary"_s, { 1, 0 } }, // case-insensitive
        { u"べる"_s, { 0, 1 } }, { u"missing"_s, { 0, 0 } }, { QString(), { 0, 0 } }, // only clears
    };
    for (const Case& c : cases) {
        // Each case starts with one hit of another word on show. Without it, the cases that expect
        // no highlights would pass even if a search left the old ones standing.
        ASSERT_EQ(searchAndWait(*view, u"test"_s), 1);
        const int hits = searchAndWait(*view, c.text);
        // The search reports the total over all pages, while highlights() is asked page by page;
        // the two must agree.
        EXPECT_EQ(hits, c.hitsPerPage[0] + c.hitsPerPage[1]) << c.text.toStdString();
        for (int page = 0; page < 2; ++page)
            EXPECT_EQ(view->highlights(page).size(), c.hitsPerPage[page])
                << c.text.toStdString() << page;
    }

    // Typing into the field and pressing Return searches; clearing it clears the hits.
    QSignalSpy finished(view, &PdfViewEdit::searchFinished);
    document->searchField()->setText(u"勉強"_s);
    QTest::keyClick(document->searchField(), Qt::Key_Return);
    // wait() needs a signal emitted after it is called, so this also relies on the search ending
    // later, from the event loop, and not inside the key press.
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(view->highlights(0).size(), 1);
    document->searchField()->clear();
    // Checked without waiting: clearing the field has to drop the highlights at once.
    EXPECT_TRUE(view->highlights(0).isEmpty());
}

// Return in the field on the text already searched, and Ctrl+G, go on to the next hit in
// reading order, round to the first; Ctrl+Shift+G goes back.
TEST(PdfViewer, ReturnAndFindNextMoveThroughTheHits)
{
    PdfEnvironment environment;
    const QString file = environment.path(u"hits.pdf"_s);
    // Two hits on the first page and one on the second give the reading order {0, 0}, {0, 1}, {1,
    // 0}, where the first number is the page and the second the hit's index on that page. This
    // covers a step within a page, one across pages and the wrap at either end.
    writeTestPdf(file, { { u"勉強 one"_s, u"勉強 two"_s }, { u"勉強 three"_s } });
    DocumentController::shared().openFile(file, Encoding::DetectAutomatically);
    PdfDocument* document = PdfEnvironment::openedPdf();
    ASSERT_NE(document, nullptr);
    PdfViewEdit* view = document->pdfView();
    // Keyboard focus and window shortcuts work only in the active window, so the window is
    // activated before the field takes the focus.
    QApplication::setActiveWindow(document->window());
    QLineEdit* field = document->searchField();
    field->setFocus();
    using Hit = PdfViewEdit::SearchHit;

    QSignalSpy finished(view, &PdfViewEdit::searchFinished);
    field->setText(u"勉強"_s);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.first().first().toInt(), 3);
    // A finished search makes its first hit the current one, so the first Return below already
    // moves to the second.
    EXPECT_EQ(view->currentSearchHit(), (Hit { 0, 0 }));
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Hit reached;
    };
    // The steps build on each other, each starting at the hit the one before it reached. From {0,
    // 0}, Return goes to {0, 1} and Ctrl+G to {1, 0}; the next Ctrl+G wraps to {0, 0},
    // Ctrl+Shift+G wraps back to {1, 0}, and Return wraps forward again. Reordering the rows
    // changes what each must expect.
    const Step steps[] = {
        { Qt::Key_Return, Qt::NoModifier, { 0, 1 } },
        { Qt::Key_G, Qt::ControlModifier, { 1, 0 } },
        { Qt::Key_G, Qt::ControlModifier, { 0, 0 } },
        { Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier, { 1, 0 } },
        { Qt::Key_Return, Qt::NoModifier, { 0, 0 } },
    };
    for (const Step& step : steps) {
        // The shortcuts too are sent to the search field, since they have to work while the user
        // is still typing there.
        QTest::keyClick(field, step.key, step.modifiers);
        EXPECT_EQ(view->currentSearchHit(), step.reached)
            << step.reached.page << " " << step.reached.index;
    }
    EXPECT_EQ(finished.size(), 1) << "moving starts no new search";

    // Another text is a new search.
    field->setText(u"three"_s);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(finished.wait(10000));
    // The only "three" stands on the second page, so its index there is 0 again, although 勉強 had
    // two hits before it.
    EXPECT_EQ(view->currentSearchHit(), (Hit { 1, 0 }));
}

TEST(PdfViewer, AMouseDragSelectsThroughTheTextBoxesAndCopyCopiesIt)
{
    PdfEnvironment environment;
    PdfDocument* document = environment.openTestPdf();
    ASSERT_NE(document, nullptr);
    // The window is shown before any point is computed, because viewport positions depend on the
    // final layout.
    document->showWindows();
    PdfViewEdit* view = document->pdfView();
    const PdfViewEdit::Selection word = findWord(*view, 0, u"勉強"_s);
    ASSERT_FALSE(word.isEmpty()) << "the text layer lacks the word";
    const std::vector<PdfViewEdit::PageChar>& chars = view->pageChars(0);
    // Aiming at the centres of the first and last boxes puts both end characters inside the
    // selection, clear of the edges where a neighbour might be taken instead.
    const QPoint from = view->viewportPointOf(0, chars[word.first].box.center());
    const QPoint to = view->viewportPointOf(0, chars[word.last].box.center());

    // Mouse events go to the viewport, the widget whose coordinates viewportPointOf returns, while
    // the copy keys below go to the view itself.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view->viewport(), to);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(view->selectedText(), u"勉強"_s);
    // Emptied first, so that text left from an earlier copy cannot satisfy the check.
    QApplication::clipboard()->clear();
    QTest::keySequence(view, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), u"勉強"_s);
    keepGrab(document->window()->grab().toImage(), u"pdf-viewer-selection.png"_s);

    // A click without a drag leaves nothing selected.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, from);
    EXPECT_TRUE(view->selectedText().isEmpty());

    // Select all takes every page; the kanji that Qt wrote as radicals read as kanji.
    view->selectAll();
    EXPECT_TRUE(view->selectedText().contains(u"日本語を勉強する"_s));
    EXPECT_TRUE(view->selectedText().contains(u"食べる"_s));
}

TEST(PdfViewer, AFileThatIsNoPdfFailsTheLoadAndShowsTheAlertInsteadOfAnEmptyWindow)
{
    PdfEnvironment environment;
    struct Case {
        QString name;
        QByteArray bytes;
    };
    // Four ways to fail: bytes that are no PDF at all, a file of zero bytes, one that starts with
    // a proper header but stops inside its first object, and a path with nothing behind it.
    const QList<Case> cases = {
        { u"text.pdf"_s, "this is not a PDF" }, { u"empty.pdf"_s, "" },
        { u"cut.pdf"_s, "%PDF-1.4\n1 0 obj\n<<" },
        { u"absent.pdf"_s, QByteArray() }, // never written
    };
    for (const Case& c : cases) {
        // The log is shared by the whole run, so it is emptied for each case; the count of 1 below
        // then means one alert for this file alone.
        fakeLog().clear();
        const QString file = environment.path(c.name);
        if (c.name != u"absent.pdf"_s) {
            // The stream lives only in this block, so the bytes are flushed and the file closed
            // before the controller opens it.
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.bytes);
        }
        DocumentController::shared().openFile(file, Encoding::DetectAutomatically);
        deleteClosedDocuments();
        EXPECT_TRUE(DocumentController::shared().documents().isEmpty()) << c.name.toStdString();
        // An ASSERT rather than an EXPECT, since first() on an empty log must not be reached.
        ASSERT_EQ(fakeLog().size(), 1) << c.name.toStdString();
        EXPECT_TRUE(fakeLog().first().startsWith(u"alert "_s));
        EXPECT_TRUE(fakeLog().first().contains(c.name));
    }
}

TEST(PdfViewer, TheDocumentMachineryReadsPdfDataButCannotWriteIt)
{
    PdfEnvironment environment;
    const QString file = environment.path(u"paper.pdf"_s);
    writeTestPdf(file);
    // Here the test owns the document through the unique_ptr and calls makeWindowControllers()
    // itself before it asks for the view.
    std::unique_ptr<Document> document
        = DocumentController::shared().makeDocumentWithContentsOfFile(file, DocumentTypes::kPdf);
    ASSERT_NE(document, nullptr);
    document->makeWindowControllers();
    auto* pdf = dynamic_cast<PdfDocument*>(document.get());
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->pdfView()->pageCount(), 2);
    EXPECT_FALSE(pdf->dataOfType(DocumentTypes::kPdf).has_value());

    // This document has no window controllers, so readFromData has to fail cleanly without a view
    // to show anything in, and must leave a text in the error.
    PdfDocument broken;
    QString error;
    EXPECT_FALSE(broken.readFromData("no pdf", DocumentTypes::kPdf, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PdfViewer, ANewSearchOrDocumentCancelsTheSearchRunningInTheBackground)
{
    PdfEnvironment environment;
    // Enough pages that the worker is still busy when the next step comes.
    QList<QStringList> pages;
    // Pages 7, 17, ... 117 carry "dog", 12 of the 120, while all of them carry 勉強. Page 0 has no
    // "dog", so a highlight there after the second search could only come from the first one.
    for (int i = 0; i < 120; ++i)
        pages << QStringList { i % 10 == 7 ? u"勉強 dog"_s : u"勉強"_s };
    const QString longPdf = environment.path(u"long.pdf"_s);
    writeTestPdf(longPdf, pages);
    const QString paper = environment.path(u"paper.pdf"_s);
    writeTestPdf(paper);

    struct Case {
        const char* name;
        // The step takes the owning pointer by reference so that the closing case can destroy the
        // view in the middle of a search.
        std::function<void(std::unique_ptr<PdfViewEdit>&)> then;
        int finishedHits; // -1: no search ends
    };
    const QList<Case> cases = {
        { "a new search", [](auto& view) { view->search(u"DOG"_s); }, 12 },
        { "another document", [&](auto& view) { ASSERT_TRUE(view->loadFile(paper)); }, -1 },
        { "an empty search", [](auto& view) { view->search(QString()); }, -1 },
        // The destructor waits for the worker, which owns its copy of the document.
        { "the view closed", [](auto& view) { view.reset(); }, -1 },
    };
    for (const Case& c : cases) {
        auto view = std::make_unique<PdfViewEdit>();
        ASSERT_TRUE(view->loadFile(longPdf));
        // Created before the first search, so a result from the abandoned worker would be counted
        // as well.
        QSignalSpy finished(view.get(), &PdfViewEdit::searchFinished);
        view->search(u"勉強"_s);
        EXPECT_TRUE(view->isSearching());
        c.then(view);
        // For the closed view, getting here without a hang or crash is the whole check; nothing is
        // left to ask.
        if (!view)
            continue;
        if (c.finishedHits >= 0) {
            ASSERT_TRUE(finished.wait(10000)) << c.name;
        }
        // Whatever the first search found in the meantime never arrives.
        QTest::qWait(300);
        EXPECT_EQ(finished.size(), c.finishedHits >= 0 ? 1 : 0) << c.name;
        if (c.finishedHits >= 0) {
            // 12 means the result is the second search's; the first one would have reported 120.
            EXPECT_EQ(finished.first().first().toInt(), c.finishedHits) << c.name;
        }
        EXPECT_FALSE(view->isSearching()) << c.name;
        EXPECT_TRUE(view->highlights(0).isEmpty()) << c.name;
    }
}

TEST(PdfViewer, TheSearchReadsTheDocumentFromWhereTheViewReadIt)
{
    PdfEnvironment environment;
    const QString file = environment.path(u"paper.pdf"_s);
    writeTestPdf(file);
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    in.close();

    // Loaded from memory, the view has no file path, so the background search has to work from the
    // bytes.
    PdfViewEdit fromData;
    ASSERT_TRUE(fromData.loadData(bytes));
    EXPECT_EQ(searchAndWait(fromData, u"食べる"_s), 1);
    EXPECT_EQ(fromData.highlights(1).size(), 1);

    // A file replaced by another document since it was opened finds nothing rather than
    // highlighting the other document's places.
    PdfViewEdit fromFile;
    ASSERT_TRUE(fromFile.loadFile(file));
    // The new file also contains 勉強, so a search that simply reopened the path would report one
    // hit; the expected 0 shows that the change is noticed.
    QFile::remove(file);
    writeTestPdf(file, { { u"勉強"_s } });
    EXPECT_EQ(searchAndWait(fromFile, u"勉強"_s), 0);
}

TEST(PdfViewer, ADragFromOnePageToAnotherSelectsThePagesBetweenInPageOrder)
{
    PdfEnvironment environment;
    const QString file = environment.path(u"three.pdf"_s);
    writeTestPdf(file, { { u"日本語を勉強する"_s }, { u"中の頁"_s }, { u"食べる"_s } });
    PdfViewEdit view;
    view.resize(500, 760);
    view.show();
    ASSERT_TRUE(view.loadFile(file));
    view.setZoom(0.4); // every page in sight

    // The viewport centre of the first occurrence of a character on a page. Uses EXPECT because a
    // lambda that returns a value cannot hold an ASSERT; a character not found gives a null point
    // and the test goes on.
    const auto pointOf = [&](int page, const QString& character) {
        QString text;
        for (const PdfViewEdit::PageChar& c : view.pageChars(page))
            text += c.text;
        const qsizetype at = text.indexOf(character);
        EXPECT_GE(at, 0) << character.toStdString();
        return at < 0 ? QPoint()
                      : view.viewportPointOf(page, view.pageChars(page)[at].box.center());
    };
    struct Case {
        int fromPage;
        QString from;
        int toPage;
        QString to;
        QString text;
    };
    // Pages are joined by a line feed, and both end characters count. From 勉 on the first page to
    // べ on the third gives the rest of page 0, all of page 1 and the first two characters of page
    // 2. Dragging the other way must give the same text, not a reversed one.
    const QList<Case> cases = {
        { 0, u"勉"_s, 2, u"べ"_s, u"勉強する\n中の頁\n食べ"_s },
        { 2, u"べ"_s, 0, u"勉"_s, u"勉強する\n中の頁\n食べ"_s }, // dragged upwards
        { 0, u"勉"_s, 1, u"の"_s, u"勉強する\n中の"_s },
        { 1, u"の"_s, 2, u"食"_s, u"の頁\n食"_s },
        { 0, u"強"_s, 0, u"す"_s, u"強す"_s },
    };
    for (const Case& c : cases) {
        const QPoint from = pointOf(c.fromPage, c.from);
        const QPoint to = pointOf(c.toPage, c.to);
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view.viewport(), to);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
        EXPECT_EQ(view.selectedText(), c.text) << c.text.toStdString();
        QApplication::clipboard()->clear();
        QTest::keySequence(&view, QKeySequence::Copy);
        EXPECT_EQ(QApplication::clipboard()->text(), c.text);
        // Only the first case runs from page 0 to page 2, so one picture is kept.
        if (c.toPage == 2 && c.fromPage == 0)
            keepGrab(view.grab().toImage(), u"pdf-viewer-pages-selection.png"_s);
    }

    // Held below the view, the drag scrolls on and goes on selecting.
    view.setZoom(1.0);
    view.goToPage(0);
    const QPoint start = pointOf(0, u"勉"_s);
    // 60 pixels past the viewport's lower edge. The pointer moves there once and then stays still,
    // so the scrolling has to go on by itself while the event loop runs.
    const QPoint below(start.x(), view.viewport()->height() + 60);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(view.viewport(), below);
    QTRY_VERIFY_WITH_TIMEOUT(view.selection().endPage >= 1, 10000);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, below);
    // How far the drag got depends on timing, so only the start is checked: the rest of page 0 and
    // the line feed before the next page.
    EXPECT_TRUE(view.selectedText().startsWith(u"勉強する\n"_s));
}

TEST(PdfViewer, ThePointerIsATextBeamOverTextAndAnArrowElsewhere)
{
    PdfEnvironment environment;
    const QString file = environment.path(u"paper.pdf"_s);
    writeTestPdf(file);
    PdfViewEdit view;
    view.resize(600, 700);
    view.show();
    ASSERT_TRUE(view.loadFile(file));
    const PdfViewEdit::Selection word = findWord(view, 0, u"勉強"_s);
    ASSERT_FALSE(word.isEmpty());
    const QRectF box = view.pageChars(0)[word.first].box;

    struct Case {
        const char* where;
        QPoint point;
        Qt::CursorShape shape;
    };
    // The first three points are given in page coordinates, with y running downwards, and mapped
    // through the view; the last is already a viewport point, near the left edge. The point 8
    // units below the box shows that the beam ends with the text.
    const QList<Case> cases = {
        { "a kanji", view.viewportPointOf(0, box.center()), Qt::IBeamCursor },
        { "the page's blank corner", view.viewportPointOf(0, QPointF(5, 5)), Qt::ArrowCursor },
        { "just below the line", view.viewportPointOf(0, box.bottomLeft() + QPointF(1, 8)),
            Qt::ArrowCursor },
        { "the grey beside the page", QPoint(2, 200), Qt::ArrowCursor },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view.cursorShapeAt(c.point), c.shape) << c.where;
        // Moving the pointer there shapes it.
        QTest::mouseMove(view.viewport(), c.point);
        EXPECT_EQ(view.viewport()->cursor().shape(), c.shape) << c.where;
    }
}

TEST(PdfViewer, DeleteKeysAreSwallowedInEditModeOnly)
{
    PdfEnvironment environment;
    const QString file = environment.path(u"paper.pdf"_s);
    writeTestPdf(file);
    // The keys the view leaves to its window arrive here.
    class Window : public QWidget {
    public:
        QList<int> keys;

    protected:
        // Records the key without calling the base class. Qt passes a key event the child ignores
        // on to its parent, so an entry here means the view did not consume it.
        void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
    };
    Window window;
    auto* view = new PdfViewEdit(&window);
    ASSERT_TRUE(view->loadFile(file));
    // Puts an annotation on the first page, so that the delete keys have something they could
    // remove.
    ASSERT_TRUE(view->newAnnotation(8));

    struct Case {
        bool editMode;
        Qt::Key key;
        bool reachesWindow;
    };
    const QList<Case> cases = {
        { true, Qt::Key_Backspace, false },
        { true, Qt::Key_Delete, false },
        { true, Qt::Key_A, true },
        { false, Qt::Key_Backspace, true },
        { false, Qt::Key_Delete, true },
    };
    for (const Case& c : cases) {
        window.keys.clear();
        view->setEditMode(c.editMode);
        QTest::keyClick(view, c.key);
        // The left side is true only if the window received this one key and nothing else;
        // comparing it with the flag covers the swallowed and the passed keys in one line.
        EXPECT_EQ(window.keys == QList<int> { c.key }, c.reachesWindow)
            << c.editMode << " " << c.key;
    }
    EXPECT_EQ(view->annotationBounds(0).size(), 1) << "nothing was deleted";
}

TEST(PdfViewer, EditModeFramesTheAnnotationsOverThemOnRotatedPages)
{
    PdfEnvironment environment;
    // QRect::right() and bottom() name the last pixel inside, one less than left + width, while
    // QRectF gives the true edge. The + 1 evens that out: a QRect at 10 with width 100 has right()
    // 109, against 110.
    const auto near = [](const QRect& a, const QRectF& b, double slack) {
        return std::abs(a.left() - b.left()) <= slack && std::abs(a.top() - b.top()) <= slack
            && std::abs(a.right() + 1 - b.right()) <= slack
            && std::abs(a.bottom() + 1 - b.bottom()) <= slack;
    };
    // An annotation off every axis of symmetry, so a wrong turn shows.
    const QRectF annotation(30, 40, 100, 50);
    // Portrait and landscape both run, since a quarter turn swaps width and height and a mix-up of
    // the two could pass on one shape alone.
    for (const QSizeF media : { QSizeF(300, 500), QSizeF(500, 300) }) {
        for (const int rotation : { 0, 90, 180, 270 }) {
            const std::string name = std::to_string(int(media.width())) + "x"
                + std::to_string(int(media.height())) + " turned " + std::to_string(rotation);
            const QString file = environment.path(u"turned.pdf"_s);
            writeRotatedPdf(file, rotation, media, annotation);
            PdfViewEdit view;
            view.resize(700, 700);
            view.show();
            ASSERT_TRUE(view.loadFile(file)) << name;
            view.setZoom(1.2); // the whole page in sight
            // Taken before edit mode is switched on; the two pictures then differ only by what
            // edit mode draws. Both are converted to one pixel format so that equal colours
            // compare equal.
            const QImage plain
                = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            view.setEditMode(true);
            const QImage framed
                = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);

            ASSERT_EQ(view.annotationBounds(0).size(), 1) << name;
            const QRectF page = view.pageRect(0);
            const QRectF bounds = view.annotationBounds(0).first();
            // Annotation bounds are in unscaled page units, while the page rectangle is already in
            // viewport pixels, so only the bounds are multiplied by the zoom. At 1.2, bounds of
            // (30, 40) and 100 by 50 lie (36, 48) from the page's corner and measure 120 by 60.
            const QRectF expected(
                page.topLeft() + bounds.topLeft() * view.zoom(), bounds.size() * view.zoom());
            // Two independent measurements: the red pixels show where the page rendering put the
            // annotation, the changed pixels where edit mode put its frame. Both must meet the
            // computed rectangle, within a few pixels for rounding and line width.
            const QRect red = redBounds(plain);
            const QRect frame = markedBounds(
                plain, [&](int x, int y) { return plain.pixel(x, y) != framed.pixel(x, y); });
            ASSERT_FALSE(red.isEmpty()) << name << ": poppler drew no annotation";
            EXPECT_TRUE(near(red, expected, 3)) << name;
            EXPECT_TRUE(near(frame, expected, 2)) << name;
            if (rotation == 180 && media.width() < media.height())
                keepGrab(framed, u"pdf-edit-mode-turned.png"_s);
        }
    }
}
