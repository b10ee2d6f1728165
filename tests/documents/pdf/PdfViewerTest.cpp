#include "documents/pdf/PdfViewEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTest>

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
        const QList<Document*> documents = DocumentController::shared().documents();
        return documents.isEmpty() ? nullptr : dynamic_cast<PdfDocument*>(documents.last());
    }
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
    QString text;
    for (const PdfViewEdit::PageChar& c : view.pageChars(page))
        text += c.text;
    const int at = text.indexOf(word);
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
        view->search(u"test"_s);
        view->search(c.text);
        for (int page = 0; page < 2; ++page)
            EXPECT_EQ(view->highlights(page).size(), c.hitsPerPage[page])
                << c.text.toStdString() << page;
    }

    // Typing into the field and pressing Return searches; clearing it clears the hits.
    document->searchField()->setText(u"勉強"_s);
    QTest::keyClick(document->searchField(), Qt::Key_Return);
    EXPECT_EQ(view->highlights(0).size(), 1);
    document->searchField()->clear();
    EXPECT_TRUE(view->highlights(0).isEmpty());
}

TEST(PdfViewer, AMouseDragSelectsThroughTheTextBoxesAndCopyCopiesIt)
{
    PdfEnvironment environment;
    PdfDocument* document = environment.openTestPdf();
    ASSERT_NE(document, nullptr);
    document->showWindows();
    PdfViewEdit* view = document->pdfView();
    const PdfViewEdit::Selection word = findWord(*view, 0, u"勉強"_s);
    ASSERT_FALSE(word.isEmpty()) << "the text layer lacks the word";
    const std::vector<PdfViewEdit::PageChar>& chars = view->pageChars(0);
    const QPoint from = view->viewportPointOf(0, chars[word.first].box.center());
    const QPoint to = view->viewportPointOf(0, chars[word.last].box.center());

    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view->viewport(), to);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(view->selectedText(), u"勉強"_s);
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
    const QList<Case> cases = {
        { u"text.pdf"_s, "this is not a PDF" }, { u"empty.pdf"_s, "" },
        { u"cut.pdf"_s, "%PDF-1.4\n1 0 obj\n<<" },
        { u"absent.pdf"_s, QByteArray() }, // never written
    };
    for (const Case& c : cases) {
        fakeLog().clear();
        const QString file = environment.path(c.name);
        if (c.name != u"absent.pdf"_s) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.bytes);
        }
        DocumentController::shared().openFile(file, Encoding::DetectAutomatically);
        deleteClosedDocuments();
        EXPECT_TRUE(DocumentController::shared().documents().isEmpty()) << c.name.toStdString();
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
    std::unique_ptr<Document> document
        = DocumentController::shared().makeDocumentWithContentsOfFile(file, DocumentTypes::kPdf);
    ASSERT_NE(document, nullptr);
    document->makeWindowControllers();
    auto* pdf = dynamic_cast<PdfDocument*>(document.get());
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->pdfView()->pageCount(), 2);
    EXPECT_FALSE(pdf->dataOfType(DocumentTypes::kPdf).has_value());

    PdfDocument broken;
    QString error;
    EXPECT_FALSE(broken.readFromData("no pdf", DocumentTypes::kPdf, &error));
    EXPECT_FALSE(error.isEmpty());
}
