#include "documents/RtfContent.h"

#include <algorithm>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include "documents/TextAttachments.h"

namespace {

// Word's own limit; beyond it a crafted file would only make the layout slow.
constexpr int kMaxColumns = 63;
// The width given to a cell that has no \cellx of its own.
constexpr int kDefaultCellTwips = 1440;

// Unpaired surrogates, which a damaged \uN pair leaves, become U+FFFD.
QString withoutLoneSurrogates(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (unit.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

void insertRuns(QTextCursor& cursor, const RtfParagraph& paragraph)
{
    for (const RtfRun& run : paragraph.runs) {
        if (run.format.isImageFormat())
            cursor.insertImage(run.format.toImageFormat());
        else
            cursor.insertText(withoutLoneSurrogates(run.text), run.format);
    }
}

QTextCharFormat firstFormatOf(const RtfParagraph& paragraph)
{
    return paragraph.runs.empty() || paragraph.runs.front().format.isImageFormat()
        ? QTextCharFormat()
        : paragraph.runs.front().format;
}

// The paragraph into the block the cursor is in (a fresh one), or into a new block after it.
void placeParagraph(QTextCursor& cursor, const RtfParagraph& paragraph, bool intoCurrentBlock)
{
    if (intoCurrentBlock) {
        cursor.setBlockFormat(paragraph.format);
        cursor.setBlockCharFormat(firstFormatOf(paragraph));
    } else {
        cursor.insertBlock(paragraph.format, firstFormatOf(paragraph));
    }
    insertRuns(cursor, paragraph);
}

void insertParagraphs(QTextCursor& cursor, const std::vector<RtfParagraph>& paragraphs)
{
    bool first = true;
    for (const RtfParagraph& paragraph : paragraphs) {
        placeParagraph(cursor, paragraph, first);
        first = false;
    }
}

// The left edge of each cell of the row and, last, the right edge of the row.
std::vector<int> edgesOf(const RtfRow& row)
{
    std::vector<int> edges { row.definition.left };
    const size_t count = std::min<size_t>(row.cells.size(), kMaxColumns);
    for (size_t i = 0; i < count; ++i) {
        const int right = i < row.definition.cells.size() ? row.definition.cells[i].right
                                                          : edges.back() + kDefaultCellTwips;
        edges.push_back(std::max(right, edges.back() + 1));
    }
    return edges;
}

// Where one cell of the file lands in the table's grid.
struct PlacedCell {
    const std::vector<RtfParagraph>* paragraphs;
    const RtfCellDefinition* definition;
    int row, column, rowSpan = 1, columnSpan = 1;
};

struct TableGrid {
    std::vector<int> edges; // the columns' edges, every row's edges together
    std::vector<PlacedCell> cells;
};

// Columns at every edge any row has, so that cells of rows cut differently span columns; a
// cell marked as merged into the one above widens that one down.
TableGrid gridOf(const RtfTable& table)
{
    TableGrid grid;
    for (const RtfRow& row : table.rows) {
        const std::vector<int> edges = edgesOf(row);
        grid.edges.insert(grid.edges.end(), edges.begin(), edges.end());
    }
    std::sort(grid.edges.begin(), grid.edges.end());
    grid.edges.erase(std::unique(grid.edges.begin(), grid.edges.end()), grid.edges.end());
    const bool evenGrid = grid.edges.size() > kMaxColumns + 1;
    if (evenGrid) {
        // Too many different edges: one column per cell, as wide as the widest row allows.
        size_t columns = 1;
        for (const RtfRow& row : table.rows)
            columns = std::clamp<size_t>(row.cells.size(), columns, kMaxColumns);
        grid.edges.clear();
        for (size_t i = 0; i <= columns; ++i)
            grid.edges.push_back(static_cast<int>(i) * kDefaultCellTwips);
    }
    const auto columnAt = [&grid](int edge) {
        return static_cast<int>(
            std::lower_bound(grid.edges.begin(), grid.edges.end(), edge) - grid.edges.begin());
    };
    std::vector<int> mergeOrigin(grid.edges.size(), -1); // per column, the cell merged into
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const RtfRow& row = table.rows[r];
        const std::vector<int> edges = edgesOf(row);
        for (size_t i = 0; i + 1 < edges.size(); ++i) {
            static const RtfCellDefinition plain;
            const RtfCellDefinition& definition
                = i < row.definition.cells.size() ? row.definition.cells[i] : plain;
            const int column = evenGrid ? static_cast<int>(i) : columnAt(edges[i]);
            const int end = evenGrid ? column + 1 : columnAt(edges[i + 1]);
            const int origin = mergeOrigin[static_cast<size_t>(column)];
            if (definition.mergeContinue && origin >= 0
                && grid.cells[static_cast<size_t>(origin)].columnSpan == end - column) {
                ++grid.cells[static_cast<size_t>(origin)].rowSpan;
                continue;
            }
            mergeOrigin[static_cast<size_t>(column)]
                = definition.mergeFirst ? static_cast<int>(grid.cells.size()) : -1;
            grid.cells.push_back(
                { &row.cells[i], &definition, static_cast<int>(r), column, 1, end - column });
        }
    }
    return grid;
}

QTextTableCellFormat cellFormatOf(const RtfCellDefinition& definition)
{
    QTextTableCellFormat format;
    using Setter = void (QTextTableCellFormat::*)(qreal);
    using StyleSetter = void (QTextTableCellFormat::*)(QTextFrameFormat::BorderStyle);
    using BrushSetter = void (QTextTableCellFormat::*)(const QBrush&);
    static constexpr std::array<Setter, 4> widths { &QTextTableCellFormat::setTopBorder,
        &QTextTableCellFormat::setLeftBorder, &QTextTableCellFormat::setBottomBorder,
        &QTextTableCellFormat::setRightBorder };
    static constexpr std::array<StyleSetter, 4> styles { &QTextTableCellFormat::setTopBorderStyle,
        &QTextTableCellFormat::setLeftBorderStyle, &QTextTableCellFormat::setBottomBorderStyle,
        &QTextTableCellFormat::setRightBorderStyle };
    static constexpr std::array<BrushSetter, 4> brushes { &QTextTableCellFormat::setTopBorderBrush,
        &QTextTableCellFormat::setLeftBorderBrush, &QTextTableCellFormat::setBottomBorderBrush,
        &QTextTableCellFormat::setRightBorderBrush };
    for (size_t side = 0; side < 4; ++side) {
        const RtfBorder& border = definition.borders[side];
        if (border.style == QTextFrameFormat::BorderStyle_None)
            continue;
        // A border too thin to see at screen resolution still shows as one pixel.
        (format.*widths[side])(std::max(1.0, border.widthTwips / kTwipsPerPixel));
        (format.*styles[side])(border.style);
        (format.*brushes[side])(border.color.isValid() ? border.color : QColor(Qt::black));
    }
    if (definition.background.isValid())
        format.setBackground(definition.background);
    return format;
}

void insertTable(QTextCursor& cursor, const RtfTable& table)
{
    const TableGrid grid = gridOf(table);
    const int columns = static_cast<int>(grid.edges.size()) - 1;
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(table.rows.front().definition.gap / kTwipsPerPixel);
    QList<QTextLength> widths;
    for (int column = 0; column < columns; ++column) {
        widths.append(QTextLength(QTextLength::FixedLength,
            (grid.edges[size_t(column) + 1] - grid.edges[size_t(column)]) / kTwipsPerPixel));
    }
    format.setColumnWidthConstraints(widths);
    QTextTable* textTable
        = cursor.insertTable(static_cast<int>(table.rows.size()), columns, format);
    for (const PlacedCell& placed : grid.cells) {
        QTextTableCell cell = textTable->cellAt(placed.row, placed.column);
        QTextCursor cellCursor = cell.firstCursorPosition();
        insertParagraphs(cellCursor, *placed.paragraphs);
        // After the text: the cell's format is its first block's character format.
        QTextCharFormat format = cell.format();
        format.merge(cellFormatOf(*placed.definition));
        cell.setFormat(format);
    }
    for (const PlacedCell& placed : grid.cells) {
        if (placed.rowSpan > 1 || placed.columnSpan > 1)
            textTable->mergeCells(placed.row, placed.column, placed.rowSpan, placed.columnSpan);
    }
    cursor.movePosition(QTextCursor::End);
}

} // namespace

void insertRtfContent(const RtfContent& content, QTextDocument& document)
{
    for (const RtfResource& resource : content.resources) {
        const QUrl url(resource.name);
        if (!resource.image.isNull())
            document.addResource(QTextDocument::ImageResource, url, resource.image);
        document.addResource(
            kAttachmentDataResource, attachmentDataUrl(resource.name), resource.data);
    }
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // The document's first block, and the block a table leaves after itself, are to be filled.
    bool intoCurrentBlock = true;
    for (const RtfBlock& block : content.blocks) {
        if (const auto* table = std::get_if<RtfTable>(&block)) {
            if (!table->rows.empty()) {
                insertTable(cursor, *table);
                intoCurrentBlock = true;
            }
            continue;
        }
        placeParagraph(cursor, std::get<RtfParagraph>(block), intoCurrentBlock);
        intoCurrentBlock = false;
    }
    cursor.endEditBlock();
}
