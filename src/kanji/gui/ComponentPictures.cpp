/*
 * Cuts component pictures out of one sheet image and serves them singly or as a strip for a kanji.
 * graphemeRect gives a picture's place measured upwards, and drawSheetPart converts target and
 * source rectangles to Qt's downward coordinates, so positions are mirrored while the pixels stay
 * upright. The sheet and the single pictures are kept in function-local statics; strips are drawn
 * afresh on each call.
 */
#include "kanji/gui/ComponentPictures.h"

#include "kanji/KanjiTables.h"
#include "kanji/RadTable.h"
#include "util/files/FileManagerUtils.h"

#include <algorithm>
#include <array>

#include <QPainter>
#include <QTransform>

namespace {

constexpr int kPictures = 440;
constexpr int kColumns = 20;
constexpr int kPitch = 22;
constexpr int kPictureSize = 20;
constexpr int kSheetHeight = 484;
constexpr int kTopRowBottom = 463;

std::array<QImage, kPictures>& pictureCache()
{
    static std::array<QImage, kPictures> pictures;
    return pictures;
}

// Draws the sheet's part into the painter's rectangle, both measured upwards.
void drawSheetPart(QPainter& painter, const QRectF& target, int targetHeight, const QRectF& source)
{
    const QTransform flip(1, 0, 0, -1, 0, targetHeight);
    painter.drawImage(flip.mapRect(target), graphemeMap(), sheetRowsOf(source));
}

} // namespace

const QImage& graphemeMap()
{
    static QImage sheet;
    if (sheet.isNull()) {
        sheet = QImage(resourcesPath() + QStringLiteral("graphemes.png"))
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return sheet;
}

QRectF graphemeRect(int i)
{
    if (i < 0 || i >= kPictures)
        return {};
    // The pitch leaves 2 pixels between neighbours: i = 45 is row 2, column 5, so x = 5 * 22 + 1 =
    // 111 and y = 463 - 2 * 22 = 419.
    return { static_cast<qreal>((i % kColumns) * kPitch + 1),
        static_cast<qreal>(kTopRowBottom - (i / kColumns) * kPitch), kPictureSize, kPictureSize };
}

QRect sheetRowsOf(const QRectF& rect)
{
    // Picture 0 spans y 463..483 upwards and so becomes 20 sheet rows starting at row 1.
    return QTransform(1, 0, 0, -1, 0, kSheetHeight).mapRect(rect).toRect();
}

QImage graphemeImage(int i)
{
    if (i < 0 || i >= kPictures)
        return {};
    QImage& picture = pictureCache()[static_cast<size_t>(i)];
    if (picture.isNull()) {
        QImage made(kPictureSize, kPictureSize, QImage::Format_ARGB32_Premultiplied);
        made.fill(Qt::transparent);
        if (!graphemeMap().isNull()) {
            QPainter painter(&made);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            drawSheetPart(
                painter, QRectF(0, 0, kPictureSize, kPictureSize), kPictureSize, graphemeRect(i));
        }
        picture = made;
    }
    return picture;
}

QImage componentsImageForKanji(int64_t kanji)
{
    if (!isValidKanjiIndex(kanji) || kanji >= static_cast<int64_t>(descriptorList.size()))
        return {};
    const KanjiComponents& record = descriptorList[static_cast<size_t>(kanji)];
    const int count = std::clamp<int>(record.count, 0, kComponentsPerKanji);
    const QSizeF cell = graphemeRect(0).size();
    const int height = static_cast<int>(cell.height()) + 1;
    QImage image(
        static_cast<int>(cell.width()) * count + 1, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (graphemeMap().isNull())
        return image;
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < count; ++i) {
        // Component numbers are stored from 1, so a 0 turns into -1, gets the zero rectangle and
        // leaves its place blank.
        QRectF source = graphemeRect(record.components[static_cast<size_t>(i)] - 1);
        if (source.isNull())
            continue;
        // Raising the bottom edge by one drops the picture's lowest row; the remaining 19 rows sit
        // at the bottom of the 21-row strip, with two free rows above.
        source.adjust(0, 1, 0, 0);
        drawSheetPart(painter, QRectF(QPointF(cell.width() * i, 0), source.size()), height, source);
    }
    return image;
}
