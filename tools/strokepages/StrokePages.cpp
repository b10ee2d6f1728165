/*
 * Draws kanji strokes as flat-coloured lines on a page image, and turns single cells of such a
 * page back into outlines. Stroke order picks the palette colour, so a pixel's colour tells which
 * stroke it belongs to. The cells are cut out as plain RGB values and fed one by one to the
 * builder, whose colour list and outlines grow from call to call, so the feeding order matters.
 */
#include "StrokePages.h"

#include "kanji/BitMatrix.h"

#include <algorithm>

#include <QPainter>

const StrokeColorList& strokePalette()
{
    static const StrokeColorList palette = [] {
        StrokeColorList colors;
        // 137 is prime to 360: thirty different hues, alternately bright and dark.
        for (int i = 0; i < 30; ++i)
            colors.push_back(
                QColor::fromHsv(i * 137 % 360, 255, i % 2 ? 150 : 230).rgb() & 0xFFFFFF);
        return colors;
    }();
    return palette;
}

QImage drawStrokePage(const std::vector<std::vector<Polyline>>& kanji)
{
    const int rows = kKanjiPerStrokePage / kStrokePageColumns;
    QImage page(kStrokePageColumns * kStrokeCell, rows * kStrokeCell, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    // Blended edge pixels would count as further colours when the cell is learnt.
    painter.setRenderHint(QPainter::Antialiasing, false);
    constexpr double kScale = kStrokeCell / 109.0;
    for (size_t slot = 0; slot < kanji.size() && slot < kKanjiPerStrokePage; ++slot) {
        const QPointF origin(
            (slot % kStrokePageColumns) * kStrokeCell, (slot / kStrokePageColumns) * kStrokeCell);
        const auto& strokes = kanji[slot];
        const size_t drawn = std::min(strokes.size(), strokePalette().size());
        // The first stroke goes on top: the outline trace never lends it another stroke's
        // pixels, so anything painted over it would cut it apart.
        for (size_t order = 1; order <= drawn; ++order) {
            // With three strokes i runs 1, 2, 0; with none the loop is skipped, so the modulo
            // never meets a zero.
            const size_t i = order % drawn;
            painter.setPen(QPen(QColor::fromRgb(strokePalette()[i]), 4, Qt::SolidLine, Qt::RoundCap,
                Qt::RoundJoin));
            QPolygonF line;
            for (const QPointF& point : strokes[i])
                line << origin + point * kScale;
            painter.drawPolyline(line);
        }
    }
    return page;
}

StrokeImage strokeCell(const QImage& page, int slot)
{
    // Slot 8 is column 2, row 1, hence left 192 and top 96.
    const int left = slot % kStrokePageColumns * kStrokeCell;
    const int top = slot / kStrokePageColumns * kStrokeCell;
    StrokeImage cell { kStrokeCell, kStrokeCell, {} };
    cell.pixels.reserve(kStrokeCell * kStrokeCell);
    // Row by row from the top; the mask drops the alpha byte, as in the palette.
    for (int y = 0; y < kStrokeCell; ++y)
        for (int x = 0; x < kStrokeCell; ++x)
            cell.pixels.push_back(page.pixel(left + x, top + y) & 0xFFFFFF);
    return cell;
}

bool StrokeOutlineBuilder::feed(const QString& kanji, const StrokeImage& image)
{
    StrokeLearning learning = learnStrokeColor(image, mData.colorList);
    // The image that taught a colour is fed again to be traced.
    if (learning == StrokeLearning::LearntColor)
        learning = learnStrokeColor(image, mData.colorList);
    if (learning != StrokeLearning::Process)
        return false;
    // Has to follow the learning, which may just have extended the colour list.
    const BitMatrix matrix(image, mData.colorList);
    const QByteArray outlines = traceKanjiStrokes(matrix, static_cast<int>(mData.colorList.size()));
    // An empty trace stores nothing for the kanji, yet the image still counts as accepted.
    if (!outlines.isEmpty())
        mData.strokeDict.insert(kanji, outlines);
    return true;
}
