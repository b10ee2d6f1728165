#include "kanji/gui/StrokePages.h"

#include "kanji/BitMatrix.h"

#include <algorithm>
#include <utility>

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

QImage drawStrokePage(const std::vector<std::vector<StrokePolyline>>& kanji)
{
    const int rows = kKanjiPerStrokePage / kStrokePageColumns;
    QImage page(kStrokePageColumns * kStrokeCell, rows * kStrokeCell, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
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
    const int left = slot % kStrokePageColumns * kStrokeCell;
    const int top = slot / kStrokePageColumns * kStrokeCell;
    StrokeImage cell { kStrokeCell, kStrokeCell, {} };
    cell.pixels.reserve(kStrokeCell * kStrokeCell);
    // A page file of another size (a damaged or foreign one) reads as white past its edge.
    for (int y = 0; y < kStrokeCell; ++y)
        for (int x = 0; x < kStrokeCell; ++x)
            cell.pixels.push_back(page.valid(left + x, top + y)
                    ? page.pixel(left + x, top + y) & 0xFFFFFF
                    : 0xFFFFFF);
    return cell;
}

std::vector<QPolygonF> strokeOutlines(const QByteArray& data)
{
    std::vector<QPolygonF> strokes;
    // Two bytes or less hold no stroke.
    if (data.size() <= 2)
        return strokes;
    QPolygonF stroke;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto byte = static_cast<uint8_t>(data[i]);
        if (byte == BitMatrix::kStrokeEnd) {
            strokes.push_back(std::exchange(stroke, {}));
        } else if (i + 1 < data.size()) {
            stroke << QPointF(byte, static_cast<uint8_t>(data[i + 1]));
            ++i;
        }
    }
    return strokes;
}

StrokeLearning StrokeOutlineBuilder::feed(const QString& kanji, const StrokeImage& image)
{
    const StrokeLearning learning = learnStrokeColor(image, mData.colorList);
    // The image that taught a colour is fed again to be traced.
    if (learning == StrokeLearning::Refused
        || (learning == StrokeLearning::LearntColor
            && learnStrokeColor(image, mData.colorList) != StrokeLearning::Process))
        return StrokeLearning::Refused;
    const BitMatrix matrix(image, mData.colorList);
    const QByteArray outlines = traceKanjiStrokes(matrix, static_cast<int>(mData.colorList.size()));
    if (!outlines.isEmpty())
        mData.strokeDict.insert(kanji, outlines);
    return learning;
}
