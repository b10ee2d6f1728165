/*
 * Turns a QTextDocument into RTF bytes, either self-contained or as the text of a package whose
 * pictures and attachments are separate files. The font and colour tables are collected from the
 * whole document first, because RTF puts them in the header and the body refers to their entries
 * by number. The writer then walks the frames in document order, sending blocks and tables through
 * one output buffer. Paragraph settings and the pending paragraph end are kept as state across
 * that walk, so the order of the calls decides the output.
 */
#include "documents/RtfWriter.h"

#include <cmath>

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>

#include "documents/RtfContent.h"

namespace {

// The text width of a letter page with inch margins: what tables without fixed widths share.
constexpr double kTextWidthTwips = 9360;

// ASCII stays as it is with \ { } escaped; every other character becomes \uN? with the
// signed 16-bit value of each UTF-16 unit, so a character outside the BMP is a surrogate pair.
void appendText(QByteArray& out, QStringView text)
{
    for (const QChar c : text) {
        // Works on UTF-16 units, not code points. The space after a control word such as \tab ends
        // the word and is not read as text.
        const char16_t unit = c.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit == u'\t') {
            out += "\\tab ";
        } else if (unit == QChar::LineSeparator) {
            out += "\\line ";
        } else if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else if (unit >= 0x80 && unit != QChar::ObjectReplacementCharacter) {
            // Control characters and the places of pictures have no text to keep.
            out += "\\u";
            out += QByteArray::number(static_cast<int16_t>(unit));
            out += '?';
        }
    }
}

// Control words take whole numbers, so lengths and sizes are rounded to the nearest one, not cut
// off.
QByteArray number(double value)
{
    return QByteArray::number(std::lround(value));
}

// Only the first family of a fallback list is kept. Tables collects and looks up families through
// this same function, so both see the same name.
QString familyOf(const QTextCharFormat& format)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

// The colour of a brush property when it is set and painted.
std::optional<QRgb> colorOf(const QTextFormat& format, int property)
{
    if (!format.hasProperty(property))
        return std::nullopt;
    const QBrush brush = format.brushProperty(property);
    if (brush.style() == Qt::NoBrush)
        return std::nullopt;
    // rgb() drops the alpha, so colours that differ only in transparency share one entry of the
    // colour table.
    return brush.color().rgb();
}

// Goes depth first through child frames, tables included, so a table inside a frame or inside
// another table's cell is visited too.
template <typename Visit> void forEachTable(const QTextFrame& frame, Visit visit)
{
    for (QTextFrame* child : frame.childFrames()) {
        if (const auto* table = qobject_cast<const QTextTable*>(child))
            visit(*table);
        forEachTable(*child, visit);
    }
}

// Width, style and brush property of each side, in the order top, left, bottom, right. The side
// words in writeTable are indexed by the same number and must keep this order.
constexpr std::array kCellBorderProperties {
    std::array { QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
        QTextFormat::TableCellTopBorderBrush },
    std::array { QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
        QTextFormat::TableCellLeftBorderBrush },
    std::array { QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
        QTextFormat::TableCellBottomBorderBrush },
    std::array { QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
        QTextFormat::TableCellRightBorderBrush },
};

// A side's border as the cell draws it: its own, or the table's when the cell has none.
RtfBorder borderOf(const QTextTableCellFormat& cell, const QTextTableFormat& table, size_t side)
{
    const auto& [widthProperty, styleProperty, brushProperty] = kCellBorderProperties[side];
    RtfBorder border;
    // A width set on the cell wins even when it is zero: such a cell has no border although its
    // table has one. Style and colour then come from the cell as well, solid when no style is set.
    if (cell.hasProperty(widthProperty)) {
        border.widthTwips = cell.doubleProperty(widthProperty) * kTwipsPerPixel;
        border.style = cell.hasProperty(styleProperty)
            ? QTextFrameFormat::BorderStyle(cell.intProperty(styleProperty))
            : QTextFrameFormat::BorderStyle_Solid;
        if (const std::optional<QRgb> color = colorOf(cell, brushProperty))
            border.color = QColor::fromRgb(*color);
    } else if (table.border() > 0) {
        border.widthTwips = table.border() * kTwipsPerPixel;
        border.style = table.borderStyle();
        border.color = table.borderBrush().color();
    }
    // The None style is what writeBorder tests, so a border without width is marked that way
    // whatever style was set.
    if (border.widthTwips <= 0)
        border.style = QTextFrameFormat::BorderStyle_None;
    return border;
}

// The font and colour tables, in the order of first use.
struct Tables {
    QStringList families; // the document's default family first, as \f0
    QList<QRgb> colors; // \cf1 onwards; entry 0 is the automatic colour

    // Must gather every family and colour that the body will look up, from the same properties
    // through the same helpers. A colour added to controlsOf or writeTable but not here would be
    // written as number 0, the automatic colour.
    explicit Tables(const QTextDocument& document)
    {
        families.append(document.defaultFont().family());
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            addColor(colorOf(block.blockFormat(), QTextFormat::BackgroundBrush));
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                const QString family = familyOf(format);
                if (!family.isEmpty() && !families.contains(family))
                    families.append(family);
                addColor(colorOf(format, QTextFormat::ForegroundBrush));
                addColor(colorOf(format, QTextFormat::BackgroundBrush));
            }
        }
        // Cell backgrounds and borders belong to the table's cells, not to blocks or fragments, so
        // the walk above does not find them. A merged cell is met once for each grid position it
        // covers, and addColor drops the repeats.
        forEachTable(*document.rootFrame(), [this](const QTextTable& table) {
            for (int row = 0; row < table.rows(); ++row) {
                for (int column = 0; column < table.columns(); ++column) {
                    const QTextTableCellFormat cell
                        = table.cellAt(row, column).format().toTableCellFormat();
                    addColor(colorOf(cell, QTextFormat::BackgroundBrush));
                    for (size_t side = 0; side < 4; ++side) {
                        const RtfBorder border = borderOf(cell, table.format(), side);
                        if (border.color.isValid())
                            addColor(border.color.rgb());
                    }
                }
            }
        });
    }

    void addColor(std::optional<QRgb> color)
    {
        if (color && !colors.contains(*color))
            colors.append(*color);
    }

    QByteArray colorNumber(QRgb color) const
    {
        // One is added because entry 0 is the automatic colour: with red and blue collected in
        // that order, blue has index 1 and is written as 2. An unknown colour has index -1 and
        // becomes 0.
        return QByteArray::number(colors.indexOf(color) + 1);
    }

    void write(QByteArray& out) const
    {
        out += "{\\fonttbl";
        for (qsizetype i = 0; i < families.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
            // A semicolon ends the name and has no escape.
            appendText(out, QString(families[i]).remove(u';'));
            out += ";}";
        }
        // The lone semicolon after \colortbl is the empty entry 0; the collected colours follow
        // from 1.
        out += "}\n{\\colortbl;";
        for (const QRgb color : colors) {
            out += "\\red" + QByteArray::number(qRed(color)) + "\\green"
                + QByteArray::number(qGreen(color)) + "\\blue" + QByteArray::number(qBlue(color))
                + ';';
        }
        out += "}\n";
    }

    // The control words of a run's format; empty for text in the document's own format.
    QByteArray controlsOf(const QTextCharFormat& format) const
    {
        QByteArray controls;
        // RTF bold is on or off, so weights above Medium, from DemiBold up, all become plain bold.
        if (format.fontWeight() > QFont::Medium)
            controls += "\\b";
        if (format.fontItalic())
            controls += "\\i";
        if (format.fontUnderline())
            controls += "\\ul";
        if (format.fontStrikeOut())
            controls += "\\strike";
        // \fs counts half points: 10.5 pt is written as \fs21. A size set in pixels has no point
        // size here and is left out.
        if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
            controls += "\\fs" + number(format.fontPointSize() * 2);
        if (const std::optional<QRgb> color = colorOf(format, QTextFormat::ForegroundBrush))
            controls += "\\cf" + colorNumber(*color);
        if (const std::optional<QRgb> color = colorOf(format, QTextFormat::BackgroundBrush))
            controls += "\\chcbpat" + colorNumber(*color);
        const QString family = familyOf(format);
        if (!family.isEmpty())
            controls += "\\f" + QByteArray::number(families.indexOf(family));
        return controls;
    }

    // The paragraph's control words after \pard.
    QByteArray controlsOf(const QTextBlockFormat& format, bool inTable) const
    {
        QByteArray controls = inTable ? "\\intbl" : "";
        // The mask leaves one horizontal flag to compare. Left alignment falls to the default case
        // and needs no word, since \pard already resets to it.
        switch (format.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute) {
        case Qt::AlignHCenter:
            controls += "\\qc";
            break;
        case Qt::AlignRight:
            controls += "\\qr";
            break;
        case Qt::AlignJustify:
            controls += "\\qj";
            break;
        default:
            break;
        }
        const std::pair<const char*, double> lengths[] {
            { "\\li", format.leftMargin() },
            { "\\ri", format.rightMargin() },
            { "\\fi", format.textIndent() },
            { "\\sb", format.topMargin() },
            { "\\sa", format.bottomMargin() },
        };
        for (const auto& [word, pixels] : lengths) {
            // Lengths that round to zero twips are left out, as \pard has set them to zero.
            // Negative ones are kept, for instance the first line indent of a hanging paragraph.
            if (std::lround(pixels * kTwipsPerPixel) != 0)
                controls += word + number(pixels * kTwipsPerPixel);
        }
        for (const QTextOption::Tab& tab : format.tabPositions()) {
            // The kind of a tab stop applies to the next \tx, so it has to come before the
            // position. A left tab has no word of its own.
            if (tab.type == QTextOption::RightTab)
                controls += "\\tqr";
            else if (tab.type == QTextOption::CenterTab)
                controls += "\\tqc";
            else if (tab.type == QTextOption::DelimiterTab)
                controls += "\\tqdec";
            controls += "\\tx" + number(tab.position * kTwipsPerPixel);
        }
        if (const std::optional<QRgb> color = colorOf(format, QTextFormat::BackgroundBrush))
            controls += "\\cbpat" + colorNumber(*color);
        return controls;
    }
};

// Bytes as RTF hex data, in lines of 128 digits.
void appendHex(QByteArray& out, const QByteArray& bytes)
{
    const QByteArray hex = bytes.toHex();
    // Each line starts with its line break, and the first one also ends the control word before
    // the data. Without it the hex digits would run on into the number of \pichgoal.
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += '\n' + hex.mid(i, 128);
}

bool isJpeg(const QByteArray& bytes)
{
    return bytes.startsWith("\xFF\xD8\xFF");
}

bool isPng(const QByteArray& bytes)
{
    return bytes.startsWith("\x89PNG\r\n\x1A\n");
}

// Serves one document and one call of write(), which moves the buffer out and leaves the paragraph
// state as it ended. The document and the map of file names are held by reference and pointer and
// must outlive it.
class RtfWriter {
public:
    // With file names (resource name to file name), pictures and attachments are written as
    // references to the files of a package; without, pictures are written into the text.
    RtfWriter(const QTextDocument& document, const QHash<QString, QString>* fileNames)
        : mDocument(document)
        , mTables(document)
        , mFileNames(fileNames)
    {
    }

    QByteArray write()
    {
        mOut = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n";
        mTables.write(mOut);
        writeFrame(*mDocument.rootFrame());
        mOut += "}\n";
        return std::move(mOut);
    }

private:
    // Frames that are not tables leave no trace of their own: their blocks are written in place,
    // as paragraphs among those around them.
    void writeFrame(const QTextFrame& frame)
    {
        for (auto it = frame.begin(); !it.atEnd(); ++it) {
            if (const QTextFrame* child = it.currentFrame()) {
                if (const auto* table = qobject_cast<const QTextTable*>(child))
                    writeTable(*table);
                else
                    writeFrame(*child);
                continue;
            }
            // \par is written before the next paragraph, not after each one, so the last paragraph
            // does not bring an extra empty one when read back. The flag is shared with nested
            // frames, which keeps their paragraphs apart from the outer ones.
            if (mParagraphOpen)
                mOut += "\\par\n";
            writeBlock(it.currentBlock(), false);
            mParagraphOpen = true;
        }
    }

    // Each column's right edge, from the table's width constraints: fixed widths as they are,
    // percentages of the text width, and the rest of it shared by the other columns.
    static std::vector<double> columnEdges(const QTextTable& table)
    {
        const int columns = table.columns();
        QList<QTextLength> widths = table.format().columnWidthConstraints();
        // Columns without a constraint are padded with default lengths, which are of variable type
        // and so count as open.
        widths.resize(columns);
        double fixed = 0;
        int open = 0;
        for (const QTextLength& width : widths) {
            if (width.type() == QTextLength::FixedLength)
                fixed += width.rawValue() * kTwipsPerPixel;
            else if (width.type() == QTextLength::PercentageLength)
                fixed += width.rawValue() * kTextWidthTwips / 100;
            else
                ++open;
        }
        // Open columns get at least 720 twips, half an inch, even when the others use up the text
        // width; the table is then wider than the text.
        const double share = open > 0 ? std::max(720.0, (kTextWidthTwips - fixed) / open) : 0;
        std::vector<double> edges;
        double edge = 0;
        for (const QTextLength& width : widths) {
            // \cellx wants positions, not widths, so the widths are summed. With one column of 50
            // percent and two open ones, the widths are 4680, 2340 and 2340, and the edges 4680,
            // 7020 and 9360.
            edge += width.type() == QTextLength::FixedLength ? width.rawValue() * kTwipsPerPixel
                : width.type() == QTextLength::PercentageLength
                ? width.rawValue() * kTextWidthTwips / 100
                : share;
            edges.push_back(edge);
        }
        return edges;
    }

    // The side word must come first, since the style, width and colour words after it describe the
    // border it names. Styles without a case here are written as a single line.
    void writeBorder(const RtfBorder& border, const char* side)
    {
        if (border.style == QTextFrameFormat::BorderStyle_None)
            return;
        mOut += side;
        switch (border.style) {
        case QTextFrameFormat::BorderStyle_Double:
            mOut += "\\brdrdb";
            break;
        case QTextFrameFormat::BorderStyle_Dotted:
            mOut += "\\brdrdot";
            break;
        case QTextFrameFormat::BorderStyle_Dashed:
            mOut += "\\brdrdash";
            break;
        default:
            mOut += "\\brdrs";
            break;
        }
        mOut += "\\brdrw" + number(border.widthTwips);
        if (border.color.isValid())
            mOut += "\\brdrcf" + mTables.colorNumber(border.color.rgb());
    }

    // A row is written in two passes: first the definition of its cells up to their \cellx, then
    // their contents, each ended by \cell. Both passes use the same list of cells, so the two
    // counts agree.
    void writeTable(const QTextTable& table)
    {
        // Ends the paragraph before the table, so that its text does not run into the first cell.
        // After \row no paragraph is open, so the block that follows a table starts without a
        // \par.
        if (mParagraphOpen)
            mOut += "\\par\n";
        mParagraphOpen = false;
        const std::vector<double> edges = columnEdges(table);
        const QTextTableFormat tableFormat = table.format();
        for (int row = 0; row < table.rows(); ++row) {
            mOut += "\\trowd\\trgaph" + number(tableFormat.cellPadding() * kTwipsPerPixel);
            std::vector<QTextTableCell> cells;
            for (int column = 0; column < table.columns();) {
                const QTextTableCell cell = table.cellAt(row, column);
                if (!cell.isValid())
                    break;
                cells.push_back(cell);
                const QTextTableCellFormat format = cell.format().toTableCellFormat();
                // cellAt returns the same cell for every position it spans, so a cell whose own
                // row is not this one continues from above. In a cell spanning rows 1 to 3, row 1
                // gets \clvmgf, rows 2 and 3 get \clvmrg.
                if (cell.row() != row)
                    mOut += "\\clvmrg";
                else if (cell.rowSpan() > 1)
                    mOut += "\\clvmgf";
                static constexpr const char* sides[] { "\\clbrdrt", "\\clbrdrl", "\\clbrdrb",
                    "\\clbrdrr" };
                for (size_t side = 0; side < 4; ++side)
                    writeBorder(borderOf(format, tableFormat, side), sides[side]);
                if (const std::optional<QRgb> color = colorOf(format, QTextFormat::BackgroundBrush))
                    mOut += "\\clcbpat" + mTables.colorNumber(*color);
                // A cell merged across columns becomes one wide cell, ending at the right edge of
                // its last column: starting at column 0 with a span of 2, it takes edges[1] and
                // the loop goes on at column 2.
                column = cell.column() + cell.columnSpan();
                mOut += "\\cellx" + number(edges[size_t(column) - 1]) + '\n';
            }
            for (const QTextTableCell& cell : cells) {
                // A cell merged into the one above is written empty.
                if (cell.row() == row) {
                    // next() runs on into the following cell, so the walk has to stop at the
                    // cell's last block. Blocks of a table nested in the cell lie in between and
                    // are written as plain paragraphs. The last paragraph gets no \par because
                    // \cell ends it.
                    const QTextBlock last = cell.lastCursorPosition().block();
                    for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid();
                         block = block.next()) {
                        writeBlock(block, true);
                        if (block == last)
                            break;
                        mOut += "\\par\n";
                    }
                } else {
                    // Even an empty cell needs its paragraph marked \intbl; the default block
                    // format adds nothing else.
                    setParagraph(mTables.controlsOf(QTextBlockFormat(), true));
                }
                mOut += "\\cell\n";
            }
            mOut += "\\row\n";
        }
    }

    // Paragraph settings stay in effect over \par until the next \pard, so they are written only
    // when they change. The first block after a table lacks \intbl and therefore differs, which
    // takes it out of the table.
    void setParagraph(const QByteArray& controls)
    {
        if (controls == mParagraphControls)
            return;
        mOut += "\\pard" + controls + ' ';
        mParagraphControls = controls;
    }

    void writeBlock(const QTextBlock& block, bool inTable)
    {
        setParagraph(mTables.controlsOf(block.blockFormat(), inTable));
        QString attachment; // the attachment the last fragment stood for
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                // Equal pictures side by side share one fragment, with one character for each, so
                // the picture is written once per character.
                for (qsizetype i = 0; i < fragment.length(); ++i)
                    writePicture(format.toImageFormat());
                continue;
            }
            const QString name = format.stringProperty(kAttachmentNameProperty);
            // In a package the fragment's text only stands for the attachment and is replaced by
            // the reference. Neighbouring fragments with the same name give a single reference.
            // Without file names the text itself is written below.
            if (mFileNames && !name.isEmpty()) {
                if (name != attachment)
                    writeReference(name, 0, 0);
                attachment = name;
                continue;
            }
            attachment.clear();
            const QByteArray controls = mTables.controlsOf(format);
            if (controls.isEmpty()) {
                appendText(mOut, fragment.text());
                continue;
            }
            // The group limits the formatting to this run, so nothing has to be switched off after
            // it.
            mOut += '{' + controls + ' ';
            appendText(mOut, fragment.text());
            mOut += '}';
        }
    }

    // A file of the package in the text, with the size (twips) it is shown at when it has one.
    void writeReference(const QString& name, double width, double height)
    {
        const QString file = mFileNames->value(name);
        // A name that is not in the map has no file in the package, so no reference is written.
        if (file.isEmpty())
            return;
        mOut += "{{\\NeXTGraphic ";
        appendText(mOut, file);
        if (width > 0 && height > 0)
            mOut += " \\width" + number(width) + " \\height" + number(height);
        mOut += "}\\uc0\\u65532 }";
    }

    void writePicture(const QTextImageFormat& format)
    {
        QByteArray data = attachmentData(mDocument, format.name(), true);
        const QImage image = QImage::fromData(data);
        // Data that does not decode leaves nothing in the text, in a package as well. A decoded
        // picture has a width and height above zero, so the divisions below are defined.
        if (image.isNull())
            return;
        // The size it is shown at: the format's, or the picture's own, in proportion.
        double width = format.width() > 0 ? format.width() : 0;
        double height = format.height() > 0 ? format.height() : 0;
        // Width is settled first because the height may be derived from it. A picture of 200 by
        // 100 with only a height of 50 becomes 100 wide; with only a width of 50 it becomes 25
        // high; with neither it keeps its own size.
        if (width <= 0)
            width = height > 0 ? height * image.width() / image.height() : image.width();
        if (height <= 0)
            height = width * image.height() / image.width();
        if (mFileNames) {
            writeReference(format.name(), width * kTwipsPerPixel, height * kTwipsPerPixel);
            return;
        }
        if (!isPng(data) && !isJpeg(data)) {
            // Other formats are not RTF picture data: written as PNG.
            data.clear();
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        // Tested again after the conversion above, when the data may have become PNG. \picw and
        // \pich are in pixels, the goal sizes in twips.
        mOut += isJpeg(data) ? "{\\pict\\jpegblip" : "{\\pict\\pngblip";
        mOut += "\\picw" + QByteArray::number(image.width()) + "\\pich"
            + QByteArray::number(image.height()) + "\\picwgoal" + number(width * kTwipsPerPixel)
            + "\\pichgoal" + number(height * kTwipsPerPixel);
        appendHex(mOut, data);
        mOut += "}";
    }

    const QTextDocument& mDocument;
    const Tables mTables;
    const QHash<QString, QString>* mFileNames;
    QByteArray mOut;
    QByteArray mParagraphControls; // the paragraph control words in effect
    bool mParagraphOpen = false; // a paragraph was written that no \par has ended yet
};

} // namespace

// Without file names pictures are embedded as hex data, and an attachment leaves only the text of
// its fragment.
QByteArray writeRtf(const QTextDocument& document)
{
    return RtfWriter(document, nullptr).write();
}

RtfPackage writeRtfPackage(const QTextDocument& document)
{
    RtfPackage package;
    package.attachments = attachmentsOf(document);
    QHash<QString, QString> fileNames;
    AttachmentNames taken;
    // The name of the package's text file is taken before the attachments get theirs.
    taken.take(QStringLiteral("TXT.rtf"));
    for (TextAttachment& attachment : package.attachments) {
        const QString unique = taken.take(attachment.name);
        // The map is keyed by the name the document uses, so it must be filled before the
        // attachment is renamed. The text is written after the loop, when the map is complete, so
        // its references match the names returned in the package.
        fileNames.insert(attachment.name, unique);
        attachment.name = unique;
    }
    package.text = RtfWriter(document, &fileNames).write();
    return package;
}
