#include "documents/pdf/PdfPrinting.h"

#include <algorithm>
#include <memory>
#include <optional>

#include <QFile>
#include <QPainter>
#include <QPrinter>

#include <poppler-qt6.h>

#include "util/files/ReplacementFile.h"
#include "util/process/CancelToken.h"
#include "util/process/Progress.h"

namespace {

std::unique_ptr<Poppler::Document> loadCopy(const PdfPrintSource& source)
{
    std::unique_ptr<Poppler::Document> document = source.data.isEmpty()
        ? Poppler::Document::load(source.path)
        : Poppler::Document::loadFromData(source.data);
    if (!document || document->isLocked())
        return nullptr;
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    return document;
}

// Draws the page into the target, in printer pixels.
void printPage(Poppler::Page& page, QPainter& painter, const QRectF& target, double printerDpi)
{
    // A landscape page goes on portrait paper turned, and the other way round.
    const QSizeF pageSize = page.pageSizeF();
    const bool turn = (pageSize.width() > pageSize.height()) != (target.width() > target.height());
    const double dpi = printRenderDpi(printerDpi);
    const QImage image = page.renderToImage(
        dpi, dpi, -1, -1, -1, -1, turn ? Poppler::Page::Rotate90 : Poppler::Page::Rotate0);
    // At its size on paper; scaled down to the printable area when the page is larger,
    // keeping its proportions.
    QSizeF size = QSizeF(image.size()) * (printerDpi / dpi);
    if (size.width() > target.width() || size.height() > target.height())
        size.scale(target.size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(target.topLeft(), size), image);
}

bool printInto(Poppler::Document& document, QPrinter& printer, CProgressT& progress)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double printerDpi = printer.resolution();
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRectF target(0, 0, area.width(), area.height());
    const int pages = document.numPages();
    for (int i = 0; i <= pages; ++i) {
        // Also after the last page: ending the painter hands the pages to the printer.
        if (isJobCancelled() || (i > 0 && i < pages && !printer.newPage())) {
            printer.abort();
            painter.end();
            return false;
        }
        if (i == pages)
            break;
        if (const std::unique_ptr<Poppler::Page> page = document.page(i))
            printPage(*page, painter, target, printerDpi);
        progress.Update(0, static_cast<float>(i + 1));
    }
    return painter.end();
}

} // namespace

double printRenderDpi(double printerResolution)
{
    return std::clamp(printerResolution, 1.0, kMaxPrintDpi);
}

bool printPdfPages(
    const PdfPrintSource& source, int pageCount, QPrinter& printer, CProgressT& progress)
{
    const std::unique_ptr<Poppler::Document> document = loadCopy(source);
    // A file replaced since the view read it is not what the user asked to print.
    if (!document || document->numPages() != pageCount || pageCount == 0)
        return false;
    progress.Start(static_cast<float>(pageCount), nullptr, nullptr);
    const QString outputFile = printer.outputFileName();
    if (outputFile.isEmpty())
        return printInto(*document, printer, progress);
    ReplacementFile replacement(QFile::encodeName(outputFile).toStdString());
    if (!replacement.IsValid())
        return false;
    printer.setOutputFileName(QFile::decodeName(replacement.TemporaryPath().c_str()));
    const bool printed = printInto(*document, printer, progress);
    printer.setOutputFileName(outputFile);
    return printed && replacement.Commit();
}
