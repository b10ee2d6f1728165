// The fitted segments of a handwriting record drawn into a rectangle.

#include "handwriting/imaging/gui/SegmentDrawing.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// An L: down the left side, then along the bottom (frame y up: the bottom is y 100).
KanjiData cornerRecord()
{
    KanjiData record;
    record.Clear();
    for (const auto& [x, y] : { std::pair { 100, 900 }, { 100, 100 }, { 900, 100 } })
        record.AppendPoint(x, y);
    record.ComputeFeatures();
    return record;
}

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

TEST(SegmentDrawing, RecordSegmentsScaleIntoTheRectanglesTopLeftSquare)
{
    const KanjiData record = cornerRecord();
    ASSERT_EQ(record.strokeGeometry[0].segmentCount, 2);
    const struct {
        QRectF rect;
        double scale; // at most 300 units of the view per 1000 of the frame
    } cases[] = {
        { QRectF(0, 0, 200, 200), 0.2 },
        { QRectF(50, 20, 600, 400), 0.3 },
        { QRectF(10, 10, 100, 500), 0.1 },
    };
    for (const auto& c : cases) {
        QImage image(700, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        drawRecordSegments(painter, record, c.rect);
        EXPECT_EQ(painter.pen().color(), QColor(Qt::black));
        EXPECT_EQ(painter.pen().widthF(), 1);
        painter.end();
        const auto at = [&](int x, int y) {
            return image.pixel(QPoint(static_cast<int>(2 + c.rect.x() + c.scale * x),
                static_cast<int>(2 + c.rect.y() + c.scale * (1000 - y))));
        };
        // Halfway down the upright, halfway along the bottom: red; the open corner: white.
        EXPECT_TRUE(isRed(at(100, 500))) << c.rect.width();
        EXPECT_TRUE(isRed(at(500, 100))) << c.rect.width();
        EXPECT_EQ(at(700, 700), qRgb(255, 255, 255)) << c.rect.width();
    }
}

TEST(SegmentDrawing, ARecordWithoutStrokesDrawsNothing)
{
    KanjiData empty;
    empty.Clear();
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawRecordSegments(painter, empty, QRectF(0, 0, 100, 100));
    painter.end();
    QImage white(100, 100, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(image, white);
}

} // namespace
