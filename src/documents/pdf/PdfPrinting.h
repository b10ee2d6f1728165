#pragma once

// Printing a PDF page by page, meant for a worker thread: the job reads its own copy of the
// document (poppler documents are not shared between threads), renders one page at a time at
// the printer's resolution capped at kMaxPrintDpi, and draws it into the printable area. A
// printer that writes a file writes a temporary beside it, which replaces the file only when
// every page is in: a cancelled or failed print leaves the file as it was.

#include <QByteArray>
#include <QString>

class CProgressT;
class QPrinter;

// Where the printing job reads the document: the bytes when there are any (a document that
// came as data, or one with changes not yet saved), else the file.
struct PdfPrintSource {
    QString path;
    QByteArray data;
};

// Above this a page image only grows, not the print: an A4 page at 600 dpi is about 140 MB,
// at 1200 dpi about 525 MB.
inline constexpr double kMaxPrintDpi = 600;

// The resolution pages are rendered at for a printer of that resolution.
double printRenderDpi(double printerResolution);

// Prints every page; progress hears the page count, then each page done. False when the
// document cannot be read or no longer has pageCount pages, when the printer fails, or when the
// calling thread's job is cancelled (checked before each page; the print run is aborted).
bool printPdfPages(
    const PdfPrintSource& source, int pageCount, QPrinter& printer, CProgressT& progress);
