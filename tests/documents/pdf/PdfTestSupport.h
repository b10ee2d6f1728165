#pragma once

// PDFs written at test time with Qt's PDF writer and a Japanese font, so the text layer is
// real: "Dictionary test" and 日本語を勉強する on page 1, 食べる on page 2. A one-page PDF
// written by hand holds what Qt's writer cannot: a page rotation and an annotation.

#include <functional>

#include <QColor>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include "documents/pdf/PdfViewEdit.h"

inline void writeTestPdf(const QString& path,
    const QList<QStringList>& pages
    = { { QStringLiteral("Dictionary test"), QStringLiteral("日本語を勉強する") },
        { QStringLiteral("食べる") } })
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter(&writer);
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(24);
    painter.setFont(font);
    for (int page = 0; page < pages.size(); ++page) {
        if (page > 0)
            writer.newPage();
        int y = 80;
        for (const QString& line : pages[page]) {
            painter.drawText(QPoint(40, y), line);
            y += 50;
        }
    }
}

// Searches and waits for the background search to end: its number of hits, -1 when it did
// not end in time; 0 at once for an empty text, which only clears.
inline int searchAndWait(PdfViewEdit& view, const QString& text)
{
    QSignalSpy finished(&view, &PdfViewEdit::searchFinished);
    view.search(text);
    if (text.isEmpty())
        return 0;
    return finished.wait(10000) ? finished.first().first().toInt() : -1;
}

// A page of the media box's size turned by rotation degrees, holding a red square
// annotation over rect (PDF points, origin at the lower left of the unturned page).
inline void writeRotatedPdf(
    const QString& path, int rotation, const QSizeF& media, const QRectF& rect)
{
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        QStringLiteral("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %1 %2] /Rotate %3 "
                       "/Annots [4 0 R] /Contents 5 0 R >>")
            .arg(media.width())
            .arg(media.height())
            .arg(rotation)
            .toLatin1(),
        QStringLiteral("<< /Type /Annot /Subtype /Square /Rect [%1 %2 %3 %4] /C [1 0 0] "
                       "/BS << /W 2 >> /F 4 >>")
            .arg(rect.left())
            .arg(rect.top())
            .arg(rect.right())
            .arg(rect.bottom())
            .toLatin1(),
        "<< /Length 0 >>\nstream\n\nendstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1)
        + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(pdf);
}

// The bounds of the image's pixels for which marked(x, y) holds; empty for none.
inline QRect markedBounds(const QImage& image, const std::function<bool(int, int)>& marked)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (marked(x, y))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The bounds of the red pixels: the square annotation of writeRotatedPdf as poppler draws it.
inline QRect redBounds(const QImage& image)
{
    return markedBounds(image, [&](int x, int y) {
        const QColor pixel = image.pixelColor(x, y);
        return pixel.red() > 180 && pixel.green() < 90 && pixel.blue() < 90;
    });
}
