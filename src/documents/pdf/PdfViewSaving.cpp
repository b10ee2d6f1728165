// The PDF view's saving, printing and new annotations.

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

#include <poppler-annotation.h>
#include <poppler-qt6.h>

#include "documents/DocumentController.h"
#include "documents/TextPane.h"
#include "documents/pdf/PdfViewEdit.h"
#include "util/files/ReplacementFile.h"
#include "util/process/UiBridge.h"

namespace {

// Writes the shown document out as a PDF, as plain text or to a printer, and adds annotations to
// it. newAnnotation changes only the document in memory and sets mAnnotationsAdded; saveDocumentAs
// writes that document with poppler's converter and loads the result back, while printSource uses
// the flag to choose between the original file or bytes and a freshly written copy. Both kinds of
// file go through a QSaveFile, committed only once the content is written. Saving blocks the
// caller, whereas printing runs in a ProgressJob that mPrint holds until it has finished.
void reportFailure(const QString& message)
{
    runAlert({ AlertStyle::Warning, message, { QObject::tr("OK") } });
}

// The annotation of the tag over bounds in points; null for tags poppler cannot make.
std::unique_ptr<Poppler::Annotation> makeAnnotation(int tag, const QRectF& bounds)
{
    // What is returned has only its kind; newAnnotation gives it its place, shape and colour.
    std::unique_ptr<Poppler::Annotation> made;
    switch (tag) {
    case 2:
    case 8: {
        auto geometry = std::make_unique<Poppler::GeomAnnotation>();
        geometry->setGeomType(tag == 2 ? Poppler::GeomAnnotation::InscribedCircle
                                       : Poppler::GeomAnnotation::InscribedSquare);
        made = std::move(geometry);
        break;
    }
    case 3:
        made = std::make_unique<Poppler::TextAnnotation>(Poppler::TextAnnotation::InPlace);
        break;
    case 4:
        made = std::make_unique<Poppler::InkAnnotation>();
        break;
    case 5:
        made = std::make_unique<Poppler::LineAnnotation>(Poppler::LineAnnotation::StraightLine);
        break;
    case 7:
        made = std::make_unique<Poppler::HighlightAnnotation>();
        break;
    case 10:
        made = std::make_unique<Poppler::TextAnnotation>(Poppler::TextAnnotation::Linked);
        break;
    default:
        return nullptr;
    }
    return made;
}

} // namespace

QList<QRectF> PdfViewEdit::annotationBounds(int page) const
{
    QList<QRectF> bounds;
    if (page < 0 || page >= pageCount())
        return bounds;
    const std::unique_ptr<Poppler::Page> popplerPage = mDocument->page(page);
    if (!popplerPage)
        return bounds;
    const QSizeF size = mPageSizes[page];
    for (const std::unique_ptr<Poppler::Annotation>& annotation : popplerPage->annotations()) {
        // Poppler gives the boundary as shares of the page. On a page of 600 x 800 points, a box
        // at 0.1, 0.25 with size 0.5 x 0.1 becomes 60, 200 with size 300 x 80.
        const QRectF unit = annotation->boundary();
        bounds << QRectF(unit.x() * size.width(), unit.y() * size.height(),
            unit.width() * size.width(), unit.height() * size.height());
    }
    return bounds;
}

void PdfViewEdit::setEditMode(bool on)
{
    mEditMode = on;
    // The frames are drawn while painting, so the new mode shows only after a repaint.
    viewport()->update();
}

bool PdfViewEdit::newAnnotation(int tag)
{
    // A selection across pages counts by its first page, the one its bounds and line boxes refer
    // to. Without a selection or a current page there is nothing to add to.
    const int page = mSelection.isEmpty() ? currentPage() : mSelection.page;
    if (page < 0)
        return false;
    const QSizeF size = mPageSizes[page];
    QRectF bounds;
    QList<QRectF> lines;
    if (!mSelection.isEmpty()) {
        // Both are read before clearSelection, since they are worked out from the selection it
        // empties.
        bounds = selectionBounds();
        lines = selectionLineBoxes();
        clearSelection();
    }
    // With no selection, or one without a character on its first page: 20 points inside the
    // lower-left corner, in top-left coordinates.
    if (bounds.isEmpty())
        bounds = QRectF(20, size.height() - 20 - 80, 200, 80);
    // A note keeps the lower-left corner of the bounds. On a page 800 points high the default box
    // reaches from 700 to 780, so the note lies at 20, 760.
    if (tag == 10)
        bounds = QRectF(bounds.left(), bounds.bottom() - 20, 20, 20);
    std::unique_ptr<Poppler::Annotation> annotation = makeAnnotation(tag, bounds);
    if (!annotation)
        return false;
    // Poppler takes every position as a share of the page's width and height.
    const auto inPageUnits = [&size](const QRectF& points) {
        return QRectF(points.x() / size.width(), points.y() / size.height(),
            points.width() / size.width(), points.height() / size.height());
    };
    annotation->setBoundary(inPageUnits(bounds));
    if (auto* line = dynamic_cast<Poppler::LineAnnotation*>(annotation.get()))
        line->setLinePoints({ QPointF(0, 1), QPointF(1, 0) });
    if (auto* ink = dynamic_cast<Poppler::InkAnnotation*>(annotation.get()))
        ink->setInkPaths({ { QPointF(0, 1), QPointF(0.5, 0), QPointF(1, 1) } });
    if (auto* highlight = dynamic_cast<Poppler::HighlightAnnotation*>(annotation.get())) {
        // A quad a line, in page units as the boundary: over the selected words only.
        QList<Poppler::HighlightAnnotation::Quad> quads;
        // Without line boxes the whole bounds serve as the single line, so a highlight has at
        // least one quad.
        for (const QRectF& line : lines.isEmpty() ? QList<QRectF> { bounds } : lines) {
            const QRectF unit = inPageUnits(line);
            Poppler::HighlightAnnotation::Quad quad {};
            quad.points[0] = unit.topLeft();
            quad.points[1] = unit.topRight();
            quad.points[2] = unit.bottomRight();
            quad.points[3] = unit.bottomLeft();
            quads << quad;
        }
        highlight->setHighlightQuads(quads);
        // Without a colour of its own poppler paints the marked words black.
        Poppler::Annotation::Style style = highlight->style();
        // The style is a local copy, so the colour counts only once setStyle has put it back.
        style.setColor(QColor(255, 255, 0));
        highlight->setStyle(style);
    }
    // Added after its boundary, shape and style are set. The unique pointer still owns the object
    // and frees it when this method returns.
    if (const std::unique_ptr<Poppler::Page> popplerPage = mDocument->page(page))
        popplerPage->addAnnotation(annotation.get());
    // The cached image was rendered without the annotation; unless it is dropped, the repaint
    // would show the page unchanged.
    mRendered.remove(page);
    viewport()->update();
    // From now on printSource writes the document out instead of pointing the worker at the old
    // file or bytes.
    mAnnotationsAdded = true;
    emit annotationsChanged();
    return true;
}

bool PdfViewEdit::saveDocumentAs(const QString& path)
{
    if (!mDocument || path.isEmpty())
        return false;
    // Written whole to a temporary file first, so a failed save leaves the target as it was.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        const std::unique_ptr<Poppler::PDFConverter> converter = mDocument->pdfConverter();
        converter->setOutputDevice(&file);
        // Without this option poppler writes the document without the annotations added since it
        // was read.
        converter->setPDFOptions(Poppler::PDFConverter::WithChanges);
        written = converter->convert();
        // The commit is what replaces the target. After a failed conversion it is skipped, and the
        // QSaveFile discards its temporary file when destroyed.
        written = written && commitSaveFile(file);
    }
    if (!written) {
        reportFailure(
            tr("The document could not be saved as \"%1\".").arg(QFileInfo(path).fileName()));
        return false;
    }
    // The reloaded document is shown as the one before it was.
    const int page = currentPage();
    const double zoom = mZoom;
    const bool autoScales = mAutoScales;
    loadFile(path);
    // Loading turns automatic scaling on, so only a zoom of the user's has to be put back; setZoom
    // also turns the scaling off again.
    if (!autoScales)
        setZoom(zoom);
    // Comes after the zoom, because the zoom decides where each page lies in the content.
    goToPage(page);
    return true;
}

bool PdfViewEdit::saveDocumentAsWithPanel()
{
    const QString path
        = QFileDialog::getSaveFileName(this, tr("Save As"), mFilePath, tr("PDF documents (*.pdf)"));
    if (path.isEmpty())
        return false;
    // The ending is compared without regard to case: "notes.PDF" is kept, while "notes" becomes
    // "notes.pdf".
    return saveDocumentAs(path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
            ? path
            : path + QLatin1String(".pdf"));
}

bool PdfViewEdit::saveDocumentAsTextWithPanel()
{
    if (!mDocument)
        return false;
    const QFileInfo pdf(mFilePath);
    // A document that came as data has no path, so no name is offered. The complete base name
    // drops just the last ending: "a.b.pdf" offers "a.b.txt".
    const QString offered = mFilePath.isEmpty()
        ? QString()
        : pdf.dir().filePath(pdf.completeBaseName() + QLatin1String(".txt"));
    // The question before replacing a file is saveDocumentAsText's, asked once.
    const QString path = QFileDialog::getSaveFileName(this, tr("Save As Text"), offered,
        tr("Text files (*.txt)"), nullptr, QFileDialog::DontConfirmOverwrite);
    return !path.isEmpty() && saveDocumentAsText(path);
}

bool PdfViewEdit::saveDocumentAsText(const QString& path)
{
    if (!mDocument || path.isEmpty())
        return false;
    const QString name = QFileInfo(path).fileName();
    if (QFileInfo::exists(path)) {
        const int answer = runAlert({ AlertStyle::Warning,
            tr("\"%1\" already exists. Do you want to replace it?").arg(name),
            { tr("Replace"), tr("Cancel") } });
        // Any answer but Replace, the first button, leaves the existing file untouched.
        if (answer != kAlertFirstButton)
            return false;
    }
    QSaveFile file(path);
    // The chain stops at the first step that fails, so the target is replaced only after a
    // successful write. A write returns -1 on failure; 0 passes, so a document without text gives
    // an empty file.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(documentText().toUtf8()) >= 0
        && commitSaveFile(file);
    if (!written) {
        reportFailure(
            tr("The text could not be saved as \"%1\". %2").arg(name, file.errorString()));
        return false;
    }
    DocumentController::shared().openFile(path, Encoding::UTF8);
    return true;
}

std::optional<PdfPrintSource> PdfViewEdit::printSource() const
{
    // With nothing added, the file or the bytes the document was read from still match it, and no
    // conversion is needed.
    if (!mAnnotationsAdded)
        return PdfPrintSource { mFilePath, mData };
    // The new annotations exist only in this document: the worker gets it written out.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const std::unique_ptr<Poppler::PDFConverter> converter = mDocument->pdfConverter();
    converter->setOutputDevice(&buffer);
    converter->setPDFOptions(Poppler::PDFConverter::WithChanges);
    if (!converter->convert())
        return std::nullopt;
    // The path stays empty because the file on disk lacks the new annotations; the buffer's bytes
    // hold the whole document.
    return PdfPrintSource { QString(), buffer.data() };
}

ProgressJob* PdfViewEdit::printDocument(std::unique_ptr<QPrinter> printer)
{
    // A set mPrint means a print is still running; a second one is refused rather than queued.
    if (!mDocument || pageCount() == 0 || mPrint || !printer)
        return nullptr;
    const QString name = QFileInfo(mFilePath).fileName();
    // Made here, before the job starts, because the poppler document belongs to the main thread.
    // The worker gets a copy of the source and never touches the view.
    const std::optional<PdfPrintSource> source = printSource();
    if (!source) {
        reportFailure(tr("The document could not be printed."));
        return nullptr;
    }
    TextPane::applyPrintLayout(*printer);
    // A shared pointer keeps the job's lambda copyable, and the printer lives as long as that
    // lambda does.
    std::shared_ptr<QPrinter> shared(std::move(printer));
    mPrint = std::make_unique<ProgressJob>(
        tr("Print"), name, [shared, source = *source, pages = pageCount()](CProgressT& progress) {
            return printPdfPages(source, pages, *shared, progress);
        });
    connect(mPrint.get(), &ProgressJob::finished, this, [this](bool printed) {
        // A print the user cancelled is not reported as a failure. The job is asked through
        // mPrint, so this has to come before the release.
        if (!printed && !mPrint->isCancelled())
            reportFailure(tr("The document could not be printed."));
        // Let go once the signal has returned.
        mPrint.release()->deleteLater();
    });
    mPrint->start();
    return mPrint.get();
}

void PdfViewEdit::printDocumentWithDialog()
{
    // In this mode pages are rendered for the printer's own resolution; QPrinter's default would
    // use the screen's.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        printDocument(std::move(printer));
}
