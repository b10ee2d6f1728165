#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPolygonF>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <poppler-annotation.h>
#include <poppler-qt6.h>

#include "DocumentTestFakes.h"
#include "DocumentsTestSupport.h"
#include "PdfTestSupport.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/TextDocument.h"
#include "documents/pdf/PdfDocument.h"
#include "documents/pdf/PdfPrinting.h"
#include "documents/pdf/PdfViewEdit.h"
#include "engine/gui/ProgressJob.h"
#include "engine/gui/ProgressWindow.h"
#include "support/GuiStallWatch.h"
#include "util/process/CancelToken.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

struct SavingEnvironment {
    explicit SavingEnvironment(int answer = kAlertFirstButton)
        : bridge(std::make_shared<AnsweringBridge>(answer))
    {
    }
    PrivateSettings settings;
    ControllerFixture fixture { {
        { DocumentTypes::kUtf8,
            [] { return std::make_unique<TextDocument>(DocumentTypes::kUtf8); } },
    } };
    UiBridge::Installed bridge;
    TempDir dir;

    QString path(const QString& name) const
    {
        return QDir(QString::fromStdString(dir.path().string())).filePath(name);
    }
    QString writePdf(const QString& name = u"paper.pdf"_s) const
    {
        writeTestPdf(path(name));
        return path(name);
    }
};

QString readUtf8(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString popplerText(const QString& path)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    QStringList pages;
    for (int i = 0; document && i < document->numPages(); ++i)
        pages << document->page(i)->text(QRectF());
    return pages.join(u'\n');
}

} // namespace

TEST(PdfSaving, SaveAsTextWritesEveryPageBesideThePdfAndAsksBeforeReplacing)
{
    for (const int answer : { kAlertFirstButton, kAlertSecondButton }) {
        SavingEnvironment environment(answer);
        PdfViewEdit view;
        ASSERT_TRUE(view.loadFile(environment.writePdf()));
        const QString text = environment.path(u"paper.txt"_s);

        fakeLog().clear();
        ASSERT_TRUE(view.saveDocumentAsText(text));
        EXPECT_EQ(readUtf8(text), popplerText(environment.path(u"paper.pdf"_s)));
        // Qt writes some kanji as radicals; the text keeps what the PDF holds.
        EXPECT_TRUE(readUtf8(text).normalized(QString::NormalizationForm_KC).contains(u"食べる"_s));
        EXPECT_TRUE(fakeLog().isEmpty()) << "the first run asks nothing";
        // It was opened as a text document.
        ASSERT_EQ(DocumentController::shared().documents().size(), 1);
        EXPECT_EQ(DocumentController::shared().documents().first()->filePath(), text);

        // A second run asks; Cancel leaves the file as it was.
        QFile::remove(text);
        QFile changed(text);
        ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
        changed.write("the user's notes");
        changed.close();
        EXPECT_EQ(view.saveDocumentAsText(text), answer == kAlertFirstButton);
        ASSERT_EQ(fakeLog().size(), 1);
        EXPECT_TRUE(fakeLog().first().contains(u"paper.txt"_s));
        EXPECT_EQ(readUtf8(text) == u"the user's notes"_s, answer != kAlertFirstButton);
    }
}

// Save As Text asks where, offering the name beside the PDF.
TEST(PdfSaving, SaveAsTextAsksWhereToWrite)
{
    SavingEnvironment environment;
    PdfViewEdit view;
    ASSERT_TRUE(view.loadFile(environment.writePdf()));
    const QString elsewhere = environment.path(u"notes/chosen.txt"_s);
    ASSERT_TRUE(QDir().mkpath(environment.path(u"notes"_s)));
    QStringList offered;
    QTimer::singleShot(0, [&] {
        if (auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            offered = panel->selectedFiles();
            panel->selectFile(elsewhere);
            static_cast<QDialog*>(panel)->accept();
        }
    });
    ASSERT_TRUE(view.saveDocumentAsTextWithPanel());
    EXPECT_EQ(offered, QStringList { environment.path(u"paper.txt"_s) });
    EXPECT_EQ(readUtf8(elsewhere), popplerText(environment.path(u"paper.pdf"_s)));
    EXPECT_FALSE(QFileInfo::exists(environment.path(u"paper.txt"_s)));

    // Cancelled, it writes nothing.
    QTimer::singleShot(0, [] {
        if (auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            panel->reject();
    });
    EXPECT_FALSE(view.saveDocumentAsTextWithPanel());
    EXPECT_FALSE(QFileInfo::exists(environment.path(u"paper.txt"_s)));
}

TEST(PdfSaving, AFailedTextWriteIsReported)
{
    SavingEnvironment environment;
    PdfViewEdit view;
    ASSERT_TRUE(view.loadFile(environment.writePdf()));
    // A folder where the text file would go cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(environment.path(u"paper.txt"_s)));
    fakeLog().clear();
    EXPECT_FALSE(view.saveDocumentAsText(environment.path(u"paper.txt"_s)));
    ASSERT_EQ(fakeLog().size(), 2); // the question, then the failure
    EXPECT_TRUE(fakeLog().last().contains(u"could not be saved"_s));
    EXPECT_TRUE(DocumentController::shared().documents().isEmpty());
}

TEST(PdfSaving, NewAnnotationsSurviveSaveAsAndReopening)
{
    SavingEnvironment environment;
    PdfViewEdit view;
    view.resize(600, 800);
    ASSERT_TRUE(view.loadFile(environment.writePdf()));
    const QSizeF page = view.pageSize(0);

    EXPECT_TRUE(view.newAnnotation(10));
    // Over a selection, which then goes.
    QString text;
    for (const PdfViewEdit::PageChar& c : view.pageChars(0))
        text += c.text;
    const int at = int(text.indexOf(u"勉強"_s));
    ASSERT_GE(at, 0);
    view.setSelection({ 0, at, at + 1 });
    const QRectF selected = view.selectionBounds();
    EXPECT_TRUE(view.newAnnotation(8));
    EXPECT_TRUE(view.selection().isEmpty());
    for (const int tag : { 0, 1, 6, 9, 11, 12, -1 })
        EXPECT_FALSE(view.newAnnotation(tag)) << tag;

    const QString saved = environment.path(u"annotated.pdf"_s);
    ASSERT_TRUE(view.saveDocumentAs(saved));
    EXPECT_EQ(view.filePath(), saved);
    EXPECT_FALSE(QFileInfo::exists(saved + u".tmp"_s));

    const std::unique_ptr<Poppler::Document> reopened = Poppler::Document::load(saved);
    ASSERT_NE(reopened, nullptr);
    const std::vector<std::unique_ptr<Poppler::Annotation>> annotations
        = reopened->page(0)->annotations();
    ASSERT_EQ(annotations.size(), 2u);
    const auto inPoints = [&](const QRectF& unit) {
        return QRectF(unit.x() * page.width(), unit.y() * page.height(),
            unit.width() * page.width(), unit.height() * page.height());
    };
    const auto near = [](const QRectF& a, const QRectF& b) {
        return std::abs(a.x() - b.x()) < 1 && std::abs(a.y() - b.y()) < 1
            && std::abs(a.width() - b.width()) < 1 && std::abs(a.height() - b.height()) < 1;
    };
    EXPECT_EQ(annotations[0]->subType(), Poppler::Annotation::AText);
    EXPECT_TRUE(near(inPoints(annotations[0]->boundary()), QRectF(20, page.height() - 40, 20, 20)));
    EXPECT_EQ(annotations[1]->subType(), Poppler::Annotation::AGeom);
    EXPECT_TRUE(near(inPoints(annotations[1]->boundary()), selected));
    EXPECT_EQ(view.annotationBounds(0).size(), 2);
}

// The quads are read as page positions: written relative to the annotation's box, one quad
// covered the whole page, which showed black.
TEST(PdfSaving, AHighlightCoversTheSelectedWordsOnlyWhenSavedAndReopened)
{
    SavingEnvironment environment;
    PdfViewEdit view;
    ASSERT_TRUE(view.loadFile(environment.writePdf()));
    QString text;
    for (const PdfViewEdit::PageChar& c : view.pageChars(0))
        text += c.text;
    const QSizeF page = view.pageSize(0);
    // From "test" on the first line to 日本 on the second.
    const int from = int(text.indexOf(u"test"_s));
    const int to = int(text.indexOf(u"日本"_s)) + 1;
    ASSERT_GE(from, 0);
    ASSERT_GT(to, from);
    view.setSelection({ 0, from, to });
    const QList<QRectF> lines = view.selectionLineBoxes();
    ASSERT_EQ(lines.size(), 2);
    ASSERT_TRUE(view.newAnnotation(7));
    const QString saved = environment.path(u"highlighted.pdf"_s);
    ASSERT_TRUE(view.saveDocumentAs(saved));

    const std::unique_ptr<Poppler::Document> reopened = Poppler::Document::load(saved);
    ASSERT_NE(reopened, nullptr);
    const std::unique_ptr<Poppler::Page> first = reopened->page(0);
    const std::vector<std::unique_ptr<Poppler::Annotation>> annotations = first->annotations();
    ASSERT_EQ(annotations.size(), 1u);
    const auto* highlight = dynamic_cast<const Poppler::HighlightAnnotation*>(annotations[0].get());
    ASSERT_NE(highlight, nullptr);
    const QList<Poppler::HighlightAnnotation::Quad> quads = highlight->highlightQuads();
    ASSERT_EQ(quads.size(), lines.size());
    for (qsizetype i = 0; i < quads.size(); ++i) {
        QPolygonF corners;
        for (const QPointF& unit : quads[i].points)
            corners << QPointF(unit.x() * page.width(), unit.y() * page.height());
        const QRectF covered = corners.boundingRect();
        EXPECT_NEAR(covered.left(), lines[i].left(), 1) << i;
        EXPECT_NEAR(covered.top(), lines[i].top(), 1) << i;
        EXPECT_NEAR(covered.right(), lines[i].right(), 1) << i;
        EXPECT_NEAR(covered.bottom(), lines[i].bottom(), 1) << i;
    }

    // Drawn at 72 dpi, the yellow lies over the selected lines (its rounded ends a little
    // beyond) and nowhere else.
    const QImage image = first->renderToImage(72, 72);
    const QRect yellow = markedBounds(image, [&](int x, int y) {
        const QColor pixel = image.pixelColor(x, y);
        return pixel.red() > 200 && pixel.green() > 200 && pixel.blue() < 120;
    });
    ASSERT_FALSE(yellow.isEmpty());
    const QRectF selected = lines[0].united(lines[1]).adjusted(-12, -2, 12, 2);
    EXPECT_TRUE(selected.contains(QRectF(yellow)))
        << "yellow over " << yellow.x() << "," << yellow.y() << " " << yellow.width() << "x"
        << yellow.height();
}

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Kept as a picture when $YOMIRA_GRAB_DIR names a folder.
void grabWidget(QWidget& widget, const QString& name)
{
    if (const QString folder = qEnvironmentVariable("YOMIRA_GRAB_DIR"); !folder.isEmpty())
        widget.grab().save(QDir(folder).filePath(name + u".png"_s));
}

// Prints through the view's job and waits for its end: whether it printed.
bool printAndWait(PdfViewEdit& view, std::unique_ptr<QPrinter> printer)
{
    ProgressJob* job = view.printDocument(std::move(printer));
    if (!job)
        return false;
    QSignalSpy finished(job, &ProgressJob::finished);
    return finished.wait(60000) && finished.first().first().toBool();
}

std::unique_ptr<QPrinter> fileCopyPrinter(const QString& path, int resolution = 150)
{
    auto printer = std::make_unique<QPrinter>();
    printer->setResolution(resolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
}

} // namespace

TEST(PdfSaving, PrintingRendersEveryPage)
{
    SavingEnvironment environment;
    PdfViewEdit view;
    ASSERT_TRUE(view.loadFile(environment.writePdf()));
    ASSERT_TRUE(printAndWait(view, fileCopyPrinter(environment.path(u"printed.pdf"_s))));
    const std::unique_ptr<Poppler::Document> printed
        = Poppler::Document::load(environment.path(u"printed.pdf"_s));
    ASSERT_NE(printed, nullptr);
    EXPECT_EQ(printed->numPages(), 2);

    // On portrait paper a landscape page is turned; a portrait page is not. The red square,
    // twice as wide as high on its page, shows which. It is an annotation the view added, so
    // the printing worker must get the document as it is in the view.
    struct Case {
        QSizeF media;
        bool turned;
    };
    for (const Case& c : { Case { QSizeF(500, 300), true }, Case { QSizeF(300, 500), false } }) {
        const QString source = environment.path(u"square.pdf"_s);
        writeRotatedPdf(source, 0, c.media, QRectF(30, 40, 100, 50));
        ASSERT_TRUE(view.loadFile(source));
        auto portrait = fileCopyPrinter(environment.path(u"square-printed.pdf"_s), 1200);
        portrait->setPageOrientation(QPageLayout::Portrait);
        ASSERT_TRUE(printAndWait(view, std::move(portrait)));
        const std::unique_ptr<Poppler::Document> paper
            = Poppler::Document::load(environment.path(u"square-printed.pdf"_s));
        ASSERT_NE(paper, nullptr);
        const QImage image = paper->page(0)->renderToImage(36, 36);
        const QRect red = redBounds(image);
        ASSERT_FALSE(red.isEmpty()) << c.media.width();
        EXPECT_EQ(red.height() > red.width(), c.turned) << c.media.width();
    }
}

TEST(PdfSaving, PagesAreRenderedAtThePrintersResolutionUpToSixHundredDpi)
{
    struct Case {
        double printer;
        double rendered;
    };
    for (const Case& c : { Case { 72, 72 }, Case { 300, 300 }, Case { 600, 600 },
             Case { 1200, 600 }, Case { 2400, 600 }, Case { 0, 1 } })
        EXPECT_EQ(printRenderDpi(c.printer), c.rendered) << c.printer;
}

// A print at 600 dpi takes far longer than a frame; the window goes on drawing meanwhile, and
// its progress panel shows the pages done.
TEST(PdfSaving, PrintingLeavesTheWindowFreeAndShowsItsProgress)
{
    SavingEnvironment environment;
    PdfViewEdit view;
    ASSERT_TRUE(view.loadFile(environment.writePdf()));
    const QString output = environment.path(u"printed.pdf"_s);
    ProgressJob* job = view.printDocument(fileCopyPrinter(output, 600));
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(view.printDocument(fileCopyPrinter(output)), nullptr) << "one print at a time";
    QSignalSpy finished(job, &ProgressJob::finished);
    ProgressWindow* panel = job->window();
    ASSERT_TRUE(waitUntil([&] { return panel->bar() && panel->bar()->value() > 0; }));
    EXPECT_TRUE(panel->progressPanel()->isVisible());
    // Once the panel is up and drawn (its first drawing loads fonts), the main thread only
    // draws what the worker reports.
    panel->progressPanel()->grab();
    grabWidget(*panel->progressPanel(), u"pdf-print-progress"_s);
    const yomira::test::GuiStallWatch watch;
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(watch.stalls(), 0) << "longest wait " << watch.longestWaitMs() << " ms";
    EXPECT_FALSE(panel->progressPanel()->isVisible());
    EXPECT_EQ(Poppler::Document::load(output)->numPages(), 2);
}

// Cancel in the print's panel stops that print only and leaves the file it was to replace as
// it was; a print that fails leaves it too, and says so.
TEST(PdfSaving, ACancelledOrFailedPrintLeavesTheOutputAsItWas)
{
    SavingEnvironment environment;
    PdfViewEdit view;
    ASSERT_TRUE(view.loadFile(environment.writePdf()));
    const QString output = environment.path(u"printed.pdf"_s);
    writeTestPdf(output, { { u"the earlier print"_s } });
    const QByteArray before = readBytes(output);

    const ForegroundJob search; // a search the main window waits for meanwhile
    ProgressJob* job = view.printDocument(fileCopyPrinter(output, 600));
    ASSERT_NE(job, nullptr);
    QSignalSpy finished(job, &ProgressJob::finished);
    ASSERT_TRUE(waitUntil([&] { return job->window()->cancelButton() != nullptr; }));
    job->window()->cancelButton()->click();
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_FALSE(search.isCancelled());
    EXPECT_EQ(readBytes(output), before);
    EXPECT_EQ(QDir(environment.path(QString())).entryList(QDir::Files).size(), 2)
        << "no temporary left beside it";
    EXPECT_TRUE(fakeLog().isEmpty()) << "a cancel is no failure";

    // The file was replaced by one with fewer pages after the view read it.
    writeTestPdf(environment.path(u"paper.pdf"_s), { { u"one page"_s } });
    EXPECT_FALSE(printAndWait(view, fileCopyPrinter(output)));
    EXPECT_EQ(readBytes(output), before);
    EXPECT_FALSE(fakeLog().isEmpty()) << "the failure is reported";
}
