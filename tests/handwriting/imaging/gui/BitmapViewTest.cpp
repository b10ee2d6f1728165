// Bitmaps from what views show, and back through the label palette.

#include "handwriting/imaging/gui/BitmapView.h"
#include "handwriting/imaging/ImagingOutput.h"

#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Checks the way between bitmaps and what Qt shows, in both directions. Images and widgets are
// rendered into bitmaps of grey values, and bitmaps are painted back with labelColour choosing a
// colour for each value. The conversions and drawBitmapInView return 0 on success and -1 when the
// picture or the bitmap is missing. Pixel checks use x before y, with row 0 at the top.
TEST(BitmapView, LabelColourPalette)
{
    // The values sit mostly at the edges of ranges, where the rule for the colour changes, such as
    // 10 and 11 or 31 and 32. 400 does not fit in a byte and gets the same white as 255.
    const struct {
        int value;
        QRgb colour;
    } cases[] = {
        { 0, qRgb(0, 0, 0) },
        { 1, qRgb(25, 25, 25) },
        { 10, qRgb(255, 255, 255) },
        { 11, qRgb(170, 0, 0) },
        { 18, qRgb(100, 0, 0) },
        { 25, qRgb(240, 0, 0) },
        { 26, qRgb(0, 240, 0) },
        { 31, qRgb(240, 240, 240) },
        { 32, qRgb(0, 0, 0) },
        { 33, qRgb(42, 0, 0) },
        { 254, qRgb(212, 85, 255) },
        { 255, qRgb(255, 255, 255) },
        { 400, qRgb(255, 255, 255) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(labelColour(c.value), c.colour) << c.value;
}

TEST(BitmapView, GreyValuesOfPrimariesInkAndPaper)
{
    QImage image(5, 1, QImage::Format_RGB32);
    const QRgb colours[]
        = { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 0), qRgb(255, 255, 255) };
    for (int x = 0; x < 5; ++x)
        image.setPixel(x, 0, colours[x]);
    Bitmap bitmap;
    // The target rectangle has the size of the image, so each colour lands in a pixel of its own
    // without scaling.
    ASSERT_EQ(renderImageToBitmap(image, &bitmap, QRectF(0, 0, 5, 1)), 0);
    // The three primaries add up to white: 77 + 150 + 28 = 255.
    const int expected[] = { 77, 150, 28, 0, 255 };
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(bitmap.getPixel(x, 0), expected[x]) << x;
}

TEST(BitmapView, ViewGrabKeepsTheTopRowFirstAndMissingPicturesLeaveTheBitmap)
{
    QLabel view;
    view.resize(20, 10);
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, Qt::white);
    view.setPalette(palette);
    QPixmap picture(20, 10);
    picture.fill(Qt::white);
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter painter(&picture);
        painter.fillRect(QRect(0, 0, 20, 2), Qt::black);
    }
    view.setPixmap(picture);
    Bitmap bitmap;
    ASSERT_EQ(renderViewToBitmap(view, &bitmap, QRectF(0, 0, 20, 10)), 0);
    EXPECT_EQ(bitmap.width(), 20);
    // Only rows 0 and 1 are black, so a grab turned upside down would swap this value with the one
    // at row 9.
    EXPECT_EQ(bitmap.getPixel(3, 0), 0);
    EXPECT_EQ(bitmap.getPixel(3, 9), 255);

    // The odd size and the value 7 make it visible if a failed call resizes or clears the bitmap.
    Bitmap kept(3, 3, 7);
    EXPECT_EQ(renderImageToBitmap(QImage(), &kept, QRectF(0, 0, 5, 5)), -1);
    EXPECT_EQ(kept.width(), 3);
    EXPECT_EQ(kept.getPixel(1, 1), 7);
    EXPECT_EQ(renderViewToBitmap(view, nullptr, QRectF(0, 0, 5, 5)), -1);
}

TEST(BitmapView, DrawingPaintsLabelsAndZeroZoomDrawsAsATenth)
{
    Bitmap bitmap(4, 4, kPaper);
    bitmap.setPixel(1, 2, 11);
    QImage target(8, 8, QImage::Format_RGB32);
    target.fill(Qt::black);
    {
        QPainter painter(&target);
        EXPECT_EQ(drawBitmapInView(painter, &bitmap, QRect(2, 2, 6, 6)), 0);
        EXPECT_EQ(drawBitmapInView(painter, nullptr, QRect(2, 2, 6, 6)), -1);
    }
    // The view rectangle starts at (2, 2), so bitmap pixel (1, 2) with label 11 appears at (3, 4).
    EXPECT_EQ(target.pixel(3, 4), qRgb(170, 0, 0));
    EXPECT_EQ(target.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(7, 7), qRgb(255, 255, 255)); // outside the bitmap
    // The rectangle covers 2 to 7 both ways, and pixels before it keep the black fill.
    EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 0));

    Bitmap large(200, 200, kPaper);
    // Draws a line that hops between rows 100 and 101.
    for (int x = 0; x < 200; ++x)
        large.setPixel(x, 100 + x % 2, 26);
    auto zoomed = [&](float zoom) {
        QImage image(40, 40, QImage::Format_RGB32);
        QPainter painter(&image);
        drawBitmapZoomed(painter, &large, CvPoint(80, -80), zoom, QRect(0, 0, 40, 40));
        return image;
    };
    ImagingOutputCapture capture;
    EXPECT_EQ(zoomed(0.0f), zoomed(0.1f));
    // Shows that the zoom does change the picture, so the equality above is not just two identical
    // blanks.
    EXPECT_NE(zoomed(0.1f), zoomed(1.0f));
    EXPECT_NE(capture.text().find("center 80 -80 w=40 h =40\n"), std::string::npos);
}

} // namespace
