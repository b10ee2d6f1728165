#include <QDir>
#include <QFile>
#include <QPrinter>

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
#include "documents/pdf/PdfViewEdit.h"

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
        ASSERT_TRUE(view.saveDocumentAsText());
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
        EXPECT_EQ(view.saveDocumentAsText(), answer == kAlertFirstButton);
        ASSERT_EQ(fakeLog().size(), 1);
        EXPECT_TRUE(fakeLog().first().contains(u"paper.txt"_s));
        EXPECT_EQ(readUtf8(text) == u"the user's notes"_s, answer != kAlertFirstButton);
    }
}

TEST(PdfSaving, AFailedTextWriteIsReported)
{
    SavingEnvironment environment;
    PdfViewEdit view;
    ASSERT_TRUE(view.loadFile(environment.writePdf()));
    // A folder where the text file would go cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(environment.path(u"paper.txt"_s)));
    fakeLog().clear();
    EXPECT_FALSE(view.saveDocumentAsText());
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

TEST(PdfSaving, PrintingRendersEveryPage)
{
    SavingEnvironment environment;
    PdfViewEdit view;
    ASSERT_TRUE(view.loadFile(environment.writePdf()));
    QPrinter printer;
    printer.setResolution(150);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(environment.path(u"printed.pdf"_s));
    ASSERT_TRUE(view.printDocument(printer));
    const std::unique_ptr<Poppler::Document> printed
        = Poppler::Document::load(environment.path(u"printed.pdf"_s));
    ASSERT_NE(printed, nullptr);
    EXPECT_EQ(printed->numPages(), 2);

    // On portrait paper a landscape page is turned; a portrait page is not. The red square,
    // twice as wide as high on its page, shows which.
    struct Case {
        QSizeF media;
        bool turned;
    };
    for (const Case& c : { Case { QSizeF(500, 300), true }, Case { QSizeF(300, 500), false } }) {
        const QString source = environment.path(u"square.pdf"_s);
        writeRotatedPdf(source, 0, c.media, QRectF(30, 40, 100, 50));
        ASSERT_TRUE(view.loadFile(source));
        QPrinter portrait;
        portrait.setPageOrientation(QPageLayout::Portrait);
        portrait.setOutputFormat(QPrinter::PdfFormat);
        portrait.setOutputFileName(environment.path(u"square-printed.pdf"_s));
        ASSERT_TRUE(view.printDocument(portrait));
        const std::unique_ptr<Poppler::Document> paper
            = Poppler::Document::load(environment.path(u"square-printed.pdf"_s));
        ASSERT_NE(paper, nullptr);
        const QImage image = paper->page(0)->renderToImage(36, 36);
        const QRect red = redBounds(image);
        ASSERT_FALSE(red.isEmpty()) << c.media.width();
        EXPECT_EQ(red.height() > red.width(), c.turned) << c.media.width();
    }
}
