// Image operations: canvas sizes, where each picture lands, and that the argument stays as it was.

#include <QPainter>

#include <gtest/gtest.h>

#include "widgets/ImageAdditions.h"

namespace {

using namespace ImageAdditions;

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// A w x h flag whose top row and 2 rightmost columns are green, the rest red.
QImage flagWithMargins(int width, int height)
{
    QImage image = filled(width, height, Qt::red);
    QPainter painter(&image);
    painter.fillRect(0, 0, width, 1, Qt::green);
    painter.fillRect(width - 2, 0, 2, height, Qt::green);
    return image;
}

int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

TEST(ImageAdditions, ComposeImagePlacesBothPicturesOnTheBottomEdge)
{
    const struct {
        QSize first;
        QSize second;
        double border;
        QSize canvas;
        int secondX;
    } cases[] = {
        { { 14, 10 }, { 14, 10 }, 0, { 30, 10 }, 16 },
        { { 14, 10 }, { 14, 13 }, 0, { 30, 11 }, 16 }, // 11.5 truncated
        { { 14, 10 }, { 14, 10 }, 3, { 36, 10 }, 19 },
    };
    for (const auto& c : cases) {
        const QImage blue = filled(c.first.width(), c.first.height(), Qt::blue);
        const QImage red = filled(c.second.width(), c.second.height(), Qt::red);
        const QImage pair = composeImage(blue, red, c.border);
        ASSERT_EQ(pair.size(), c.canvas) << c.border;
        const int bottom = pair.height() - 1 - static_cast<int>(c.border);
        EXPECT_EQ(pair.pixel(static_cast<int>(c.border), bottom), QColor(Qt::blue).rgb());
        EXPECT_EQ(alphaAt(pair, c.secondX - 1, bottom), 0) << "the gap stays clear";
        EXPECT_EQ(pair.pixel(c.secondX, bottom), QColor(Qt::red).rgb());
        // The taller picture and the border are cut at the top, not the canvas grown.
        EXPECT_EQ(pair.pixel(c.secondX, 0), QColor(Qt::red).rgb());
        EXPECT_EQ(alphaAt(pair, pair.width() - 1, bottom), c.border > 0 ? 0 : 255);
    }
}

TEST(ImageAdditions, ComposeFlagImageShowsTheLowerLeftOfEachFlag)
{
    const QImage flag = flagWithMargins(16, 11);
    const QImage before = flag.copy();
    const QImage pair = composeFlagImage(flag, flag, 0);
    ASSERT_EQ(pair.size(), QSize(30, 10));
    EXPECT_EQ(flag, before);
    for (int x = 0; x < pair.width(); ++x) {
        const QColor colour = pair.pixelColor(x, 0);
        if (x == 14 || x == 15) {
            EXPECT_EQ(colour.alpha(), 0) << x;
            continue;
        }
        // Only the red part shows; the trimmed green margins are gone.
        EXPECT_GT(colour.alpha(), 0) << x;
        EXPECT_EQ(colour.green(), 0) << x;
    }
}

TEST(ImageAdditions, DimmedAndResizedImages)
{
    const QImage icon = filled(14, 10, Qt::black);
    const QImage dimmed = dimmedImage(icon);
    ASSERT_EQ(dimmed.size(), QSize(14, 10));
    EXPECT_EQ(alphaAt(dimmed, 1, 5), 0);
    EXPECT_EQ(alphaAt(dimmed, 5, 0), 0);
    EXPECT_NEAR(alphaAt(dimmed, 2, 1), 102, 1); // 40 %
    EXPECT_NEAR(alphaAt(dimmed, 11, 8), 102, 1);
    EXPECT_EQ(alphaAt(dimmed, 12, 8), 0);
    EXPECT_EQ(alphaAt(dimmed, 11, 9), 0);

    const QImage resized = resizedImage(icon, QSize(40, 7));
    EXPECT_EQ(resized.size(), QSize(40, 7));
    EXPECT_EQ(alphaAt(resized, 39, 6), 255);
    EXPECT_EQ(icon.size(), QSize(14, 10));
}

TEST(ImageAdditions, TileInRectStaysInsideTheRectangle)
{
    // Tiles 4 x 4 whose bottom row is blue: rows start at the bottom edge, so a blue row marks
    // each tile's lower edge.
    QImage tile = filled(4, 4, Qt::red);
    QPainter(&tile).fillRect(0, 3, 4, 1, Qt::blue);
    QImage canvas = filled(20, 20, Qt::transparent);
    {
        QPainter painter(&canvas);
        tileInRect(tile, painter, QRectF(2, 2, 10, 8)); // two and a half tiles by two
    }
    EXPECT_EQ(alphaAt(canvas, 1, 5), 0);
    EXPECT_EQ(alphaAt(canvas, 12, 5), 0); // the third tile is cut to half its width
    EXPECT_EQ(alphaAt(canvas, 11, 5), 255);
    EXPECT_EQ(alphaAt(canvas, 5, 10), 0);
    EXPECT_EQ(canvas.pixel(5, 9), QColor(Qt::blue).rgb());
    EXPECT_EQ(canvas.pixel(5, 5), QColor(Qt::blue).rgb());
    EXPECT_EQ(canvas.pixel(5, 2), QColor(Qt::red).rgb());
}

TEST(ImageAdditions, TileInRectCutsTheTopRowToItsLowerPart)
{
    QImage tile = filled(4, 4, Qt::red);
    QPainter(&tile).fillRect(0, 3, 4, 1, Qt::blue);
    QImage canvas = filled(8, 8, Qt::transparent);
    {
        QPainter painter(&canvas);
        tileInRect(tile, painter, QRectF(0, 2, 4, 6)); // one row and a half
    }
    EXPECT_EQ(alphaAt(canvas, 0, 1), 0);
    EXPECT_EQ(canvas.pixel(0, 2), QColor(Qt::red).rgb());
    EXPECT_EQ(canvas.pixel(0, 3), QColor(Qt::blue).rgb());
    EXPECT_EQ(canvas.pixel(0, 7), QColor(Qt::blue).rgb());
}

TEST(ImageAdditions, BitmapRowsArePaddedToSixteenBytes)
{
    const struct {
        int pixelsWide;
        double ratio;
        int width;
        qsizetype bytesPerRow;
    } cases[] = { { 21, 2.0, 10, 48 }, { 4, 1.0, 4, 16 }, { 5, 1.0, 5, 32 }, { 1, 1.0, 1, 16 } };
    for (const auto& c : cases) {
        QImage image = filled(c.pixelsWide, 6, QColor(255, 0, 0, 128));
        image.setDevicePixelRatio(c.ratio);
        const QImage rep = bitmap(image);
        ASSERT_FALSE(rep.isNull());
        EXPECT_EQ(rep.width(), c.width) << c.pixelsWide;
        EXPECT_EQ(rep.bytesPerLine(), c.bytesPerRow) << c.pixelsWide;
        EXPECT_EQ(rep.format(), QImage::Format_RGBA8888);
        EXPECT_EQ(rep.pixelColor(0, 0).alpha(), 128);
    }
    EXPECT_TRUE(bitmap(QImage()).isNull());
}

} // namespace
