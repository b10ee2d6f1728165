// The kanji map's strokes drawn with their start marks and count, on a small hand-made map.

#include "kanji/gui/KanjiMapDrawing.h"
#include "kanji/KanjiMap.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Six entries (0..5) of the same kanji: a horizontal stroke over a vertical one.
KanjiMap fixtureMap()
{
    const std::vector<int16_t> entry { 9, 100, 100, 900, 100, 10500, 100, 500, 900 };
    KanjiMap map;
    for (int i = 0; i < 6; ++i)
        map.words.insert(map.words.end(), entry.begin(), entry.end());
    return map;
}

QImage drawn(KanjiMap& map, int kanji)
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setTransform(QTransform(1, 0, 0, -1, 0, image.height()));
    drawKanjiMapStrokes(&painter, map, kanji, QRectF(0, 0, 200, 200));
    return image;
}

int pixelsWhere(const QImage& image, const QRect& area, bool (*test)(const QColor&))
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixelColor(x, y));
    return count;
}

bool isRed(const QColor& c)
{
    return c.red() > 200 && c.green() < 90 && c.blue() < 90;
}
bool isBlue(const QColor& c)
{
    return c.blue() > 200 && c.red() < 90 && c.green() < 90;
}
bool isDark(const QColor& c)
{
    return c.red() < 100 && c.green() < 100 && c.blue() < 100;
}

TEST(KanjiMapDrawing, DrawsStrokesStartsAndCountOnlyForAnEntryThatExists)
{
    const TempDir noResources;
    const ResourcesFolderGuard guard(noResources.path());
    KanjiMap map = fixtureMap();
    // Scale (196 - 5) / 1000 from the painter's origin: the horizontal stroke at widget row
    // 200 - (196 - 19.1) = 23, the vertical one at column 95.5.
    for (const int kanji : { 0, 5 }) {
        SCOPED_TRACE(kanji);
        const QImage image = drawn(map, kanji);
        EXPECT_GT(pixelsWhere(image, QRect(40, 22, 40, 3), isRed), 60);
        EXPECT_GT(pixelsWhere(image, QRect(94, 60, 3, 60), isRed), 60);
        // The start dots of both strokes, blue over the red.
        EXPECT_GT(pixelsWhere(image, QRect(17, 21, 5, 5), isBlue), 4);
        EXPECT_GT(pixelsWhere(image, QRect(93, 21, 5, 5), isBlue), 4);
        // The count in the lower left corner.
        EXPECT_GT(pixelsWhere(image, QRect(7, 176, 30, 22), isDark), 3);
    }
    // Past the last entry, before the first, or a map under 100 bytes: nothing at all.
    KanjiMap small;
    small.words = { 9, 100, 100, 900, 100, 10500, 100, 500, 900 };
    for (auto [map_, kanji] :
        { std::pair { &map, 6 }, { &map, -1 }, { &map, 100000 }, { &small, 0 } }) {
        const QImage image = drawn(*map_, kanji);
        EXPECT_EQ(
            pixelsWhere(image, image.rect(), [](const QColor& c) { return c != Qt::white; }), 0)
            << kanji;
    }
    KanjiMap empty;
    EXPECT_EQ(pixelsWhere(drawn(empty, 0), QRect(0, 0, 200, 200),
                  [](const QColor& c) { return c != Qt::white; }),
        0);
    drawKanjiMapStrokes(nullptr, map, 0, QRectF(0, 0, 200, 200));
}

} // namespace
