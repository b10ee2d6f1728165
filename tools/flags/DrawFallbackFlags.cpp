// Draws the two flag images the country flag set lacks, at its 16 x 11 size:
//   unk.png    a language without a flag (a question mark on grey)
//   world.png  a language without a country (a globe)
//   yomira_flags <output folder>

#include <cstdio>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr QSize kFlagSize(16, 11);

QImage canvas(QColor background)
{
    // The format has an alpha channel, which the globe's transparent surroundings need. A new
    // QImage holds uninitialised pixels, so the fill must come before any drawing.
    QImage image(kFlagSize, QImage::Format_ARGB32);
    image.fill(background);
    return image;
}

QImage unknownFlag()
{
    QImage image = canvas(QColor(0xd8, 0xd8, 0xd8));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.4, Qt::SolidLine, Qt::RoundCap));
    // The hook arches from (6, 3.5) to (10, 3.5), then curls in to end at (8, 7), straight above
    // the dot.
    QPainterPath hook;
    hook.moveTo(6, 3.5);
    hook.cubicTo(6, 1.2, 10, 1.2, 10, 3.5);
    hook.cubicTo(10, 5, 8, 5, 8, 7);
    painter.drawPath(hook);
    // With the round-capped pen a point comes out as a disc 1.4 wide.
    painter.drawPoint(QPointF(8, 9.2));
    painter.setPen(QColor(0x90, 0x90, 0x90));
    painter.setBrush(Qt::NoBrush);
    // Inset by half a pixel, so the one-pixel border is centred on the outermost pixels: x from
    // 0.5 to 15.5, y from 0.5 to 10.5.
    painter.drawRect(QRectF(0.5, 0.5, 15, 10));
    return image;
}

QImage worldFlag()
{
    QImage image = canvas(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A circle of diameter 10 about (8, 5.5), the middle of the 16 x 11 image.
    const QRectF globe(3, 0.5, 10, 10);
    painter.setPen(QPen(QColor(0x1f, 0x4e, 0x8c), 0.8));
    painter.setBrush(QColor(0x5b, 0x9b, 0xd5));
    painter.drawEllipse(globe);
    // Land masses, kept inside the globe.
    QPainterPath clip;
    clip.addEllipse(globe);
    painter.setClipPath(clip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x4c, 0x9a, 0x2a));
    painter.drawEllipse(QRectF(4, 2, 4, 3.5));
    painter.drawEllipse(QRectF(6.5, 5.5, 3, 4));
    painter.drawEllipse(QRectF(9.5, 2.5, 3, 2.5));
    // The grid lines need no clip: the meridian and the equator lie within the globe's own bounds.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(0xff, 0xff, 0xff, 0x60), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(5.5, 0.5, 5, 10));
    painter.drawLine(QPointF(3, 5.5), QPointF(13, 5.5));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: yomira_flags OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The chain stops at the first failure, so world.png is not attempted when unk.png could not
    // be saved. mkpath also succeeds for a folder that exists already.
    if (!folder.mkpath(QStringLiteral("."))
        || !unknownFlag().save(folder.filePath(QStringLiteral("unk.png")))
        || !worldFlag().save(folder.filePath(QStringLiteral("world.png")))) {
        std::fprintf(stderr, "yomira_flags: cannot write into %s\n", argv[1]);
        return 2;
    }
    return 0;
}
