/*
 * Flattens a QTextDocument to lines of text that a test can compare as one string.
 * describeRichText walks the root frame in document order, hands tables to describeTable and other
 * paragraphs to describeRuns, and describeTable comes back to describeRuns for the paragraphs in
 * its cells. Brushes and paragraph formats that are unset give an empty string, so defaults leave
 * no trace in the result. Nothing is kept between calls, and the document is only read.
 */
#pragma once

// A rich text document written out line by line, so that tests compare what it shows:
// paragraphs with their format, runs, pictures, and tables cell by cell. Lengths in twips.
//
//   <center li720 tabs=R5760 bg=#ffff00>[b]Title{picture 40x20 of 4x2 #ff0000}
//   table 2x2 widths=2000,2000 padding=108
//     cell 0,0 span 1x1 borders=15,15,15,15 bg=#00ff00: [b]Head

#include <cmath>

#include <QBuffer>
#include <QImage>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include "documents/TextAttachments.h"

namespace yomira::test {

// A picture of one colour as the bytes of an image file.
inline QByteArray pictureFile(const char* format, QSize size, Qt::GlobalColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 100);
    return bytes;
}

// An inch is 1440 twips or 96 pixels, so a pixel is 15 twips: 48 pixels give "720". Rounding hides
// the small errors of lengths that were converted from twips to pixels before.
inline QString twips(double pixels)
{
    return QString::number(std::lround(pixels * 15));
}

// Empty for a brush that is unset or paints nothing, which callers take as a sign to write no
// colour at all. The colour comes as #rrggbb, without its alpha.
inline QString describeBrush(const QTextFormat& format, int property)
{
    if (!format.hasProperty(property) || format.brushProperty(property).style() == Qt::NoBrush)
        return {};
    return format.brushProperty(property).color().name();
}

// The parts come in a fixed order: alignment, lengths, tabs, background. Left alignment is not
// marked, and a paragraph with no part at all gets no angle brackets, so plain text stays plain.
inline QString describeBlockFormat(const QTextBlockFormat& format)
{
    QStringList parts;
    switch (format.alignment() & Qt::AlignHorizontal_Mask) {
    case Qt::AlignHCenter:
        parts << QStringLiteral("center");
        break;
    case Qt::AlignRight:
        parts << QStringLiteral("right");
        break;
    case Qt::AlignJustify:
        parts << QStringLiteral("justify");
        break;
    default:
        break;
    }
    const std::pair<const char*, double> lengths[] { { "li", format.leftMargin() },
        { "ri", format.rightMargin() }, { "fi", format.textIndent() }, { "sb", format.topMargin() },
        { "sa", format.bottomMargin() } };
    for (const auto& [name, pixels] : lengths) {
        // Tested after rounding to twips, so a margin of 0.01 pixels, 0.15 twips, counts as none
        // and never shows as "li0".
        if (std::lround(pixels * 15) != 0)
            parts << QString::fromLatin1(name) + twips(pixels);
    }
    QStringList tabs;
    // The tab type serves as an index into the letters: left 0, right 1, centre 2, delimiter 3. A
    // right tab at 384 pixels becomes R5760.
    for (const QTextOption::Tab& tab : format.tabPositions())
        tabs << QString(QChar(u"LRCD"[tab.type])) + twips(tab.position);
    if (!tabs.isEmpty())
        parts << QStringLiteral("tabs=") + tabs.join(u',');
    if (const QString background = describeBrush(format, QTextFormat::BackgroundBrush);
        !background.isEmpty())
        parts << QStringLiteral("bg=") + background;
    return parts.isEmpty() ? QString() : u'<' + parts.join(u' ') + u'>';
}

// Shows the size on the page, then the size of the image itself, then the colour of its first
// pixel. One pixel is enough to tell pictures apart here because pictureFile fills them with a
// single colour.
inline QString describePicture(const QTextDocument& document, const QTextImageFormat& format)
{
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    const QImage image = resource.value<QImage>();
    // An unknown name, or a resource that is not an image, gives a null image, which has no pixel
    // to read.
    if (image.isNull())
        return QStringLiteral("{missing picture}");
    // A size of zero means that none was set. Width and height fall back to the image separately,
    // so setting one does not scale the other.
    const double width = format.width() > 0 ? format.width() : image.width();
    const double height = format.height() > 0 ? format.height() : image.height();
    return QStringLiteral("{picture %1x%2 of %3x%4 %5}")
        .arg(std::lround(width))
        .arg(std::lround(height))
        .arg(image.width())
        .arg(image.height())
        .arg(image.pixelColor(0, 0).name());
}

// A run with formats opens with its brackets, but nothing marks where it ends: plain text after a
// bold run follows directly, as in "[b]bold plain". The order of the parts is fixed, so equal
// formats give equal text.
inline QString describeRuns(const QTextDocument& document, const QTextBlock& block)
{
    QString text = describeBlockFormat(block.blockFormat());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (format.isImageFormat()) {
            // Each picture is one character, and neighbours with the same format share a fragment.
            // Counting its characters keeps two equal pictures in a row from showing as one.
            for (int i = 0; i < it.fragment().length(); ++i)
                text += describePicture(document, format.toImageFormat());
            continue;
        }
        QStringList parts;
        // Medium is 500, so weights from semi-bold upwards count as bold.
        if (format.fontWeight() > QFont::Medium)
            parts << QStringLiteral("b");
        if (format.fontItalic())
            parts << QStringLiteral("i");
        // The size is shown only when the run sets it, not when it comes from the document's
        // default font.
        if (format.hasProperty(QTextFormat::FontPointSize))
            parts << QString::number(format.fontPointSize()) + QStringLiteral("pt");
        if (const QString color = describeBrush(format, QTextFormat::ForegroundBrush);
            !color.isEmpty())
            parts << color;
        if (const QString color = describeBrush(format, QTextFormat::BackgroundBrush);
            !color.isEmpty())
            parts << QStringLiteral("bg=") + color;
        if (const QString name = format.stringProperty(kAttachmentNameProperty); !name.isEmpty())
            parts << QStringLiteral("attachment=") + name;
        if (!parts.isEmpty())
            text += u'[' + parts.join(u' ') + u']';
        text += it.fragment().text();
    }
    return text;
}

// Appends a line for the table and one for each cell to lines, leaving what is there already.
inline void describeTable(
    const QTextDocument& document, const QTextTable& table, QStringList& lines)
{
    const QTextTableFormat format = table.format();
    QStringList widths;
    for (const QTextLength& width : format.columnWidthConstraints())
        widths << twips(width.rawValue());
    lines << QStringLiteral("table %1x%2 widths=%3 padding=%4")
                 .arg(table.rows())
                 .arg(table.columns())
                 .arg(widths.join(u','), twips(format.cellPadding()));
    for (int row = 0; row < table.rows(); ++row) {
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            // A cell that spans several places is returned for all of them. It is described once,
            // at its top left: with a span of 2x1 from 0,0, the place 1,0 returns the cell of row
            // 0 and is skipped.
            if (cell.row() != row || cell.column() != column)
                continue;
            const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
            QStringList borders;
            // The order is top, left, bottom, right, and the expected strings of the tests depend
            // on it.
            for (const double border : { cellFormat.topBorder(), cellFormat.leftBorder(),
                     cellFormat.bottomBorder(), cellFormat.rightBorder() })
                borders << twips(border);
            QString line = QStringLiteral("  cell %1,%2 span %3x%4 borders=%5")
                               .arg(row)
                               .arg(column)
                               .arg(cell.rowSpan())
                               .arg(cell.columnSpan())
                               .arg(borders.join(u','));
            if (const QString background = describeBrush(cellFormat, QTextFormat::BackgroundBrush);
                !background.isEmpty())
                line += QStringLiteral(" bg=") + background;
            QStringList paragraphs;
            // The blocks of a document form one chain, so next() would run on into the following
            // cell. The loop stops at the block where the cell ends; an empty cell still has one
            // block.
            const QTextBlock last = cell.lastCursorPosition().block();
            for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid();
                 block = block.next()) {
                paragraphs << describeRuns(document, block);
                if (block == last)
                    break;
            }
            lines << line + QStringLiteral(": ") + paragraphs.join(QStringLiteral(" | "));
        }
    }
}

inline QString describeRichText(const QTextDocument& document)
{
    QStringList lines;
    const QTextFrame& root = *document.rootFrame();
    // The iterator gives either a child frame or a block. A frame that is not a table has no
    // current block, so it is passed over.
    for (auto it = root.begin(); !it.atEnd(); ++it) {
        if (const auto* table = qobject_cast<const QTextTable*>(it.currentFrame()))
            describeTable(document, *table, lines);
        else if (it.currentBlock().isValid())
            lines << describeRuns(document, it.currentBlock());
    }
    return lines.join(u'\n');
}

} // namespace yomira::test
