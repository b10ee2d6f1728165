/*
 * Tells painted strokes from the white background, learns the stroke colours image by image and
 * numbers the stroke pages. learnStrokeColor gathers an image's distinct non-white colours and
 * weighs their number against the caller's list, the only state carried between calls. The list
 * grows by at most one colour a call, so kanji must come in increasing stroke count.
 */
#include "kanji/StrokeColors.h"

#include "kanji/KvgLog.h"

#include <algorithm>

bool isWhiteColor(double red, double green, double blue)
{
    // 0xFFFEFE has a product of about 0.992 and is white; 0xFEFEFE has about 0.988 and counts as a
    // colour.
    return red * green * blue > 0.99;
}

bool isWhitePixel(uint32_t rgb)
{
    const auto component = [rgb](int shift) { return ((rgb >> shift) & 0xFF) / 255.0; };
    return isWhiteColor(component(16), component(8), component(0));
}

StrokeLearning learnStrokeColor(const StrokeImage& image, StrokeColorList& colorList)
{
    // Columns from the left, each from the top: the order the colours are met in.
    StrokeColorList collected;
    for (int x = 0; x < image.width; ++x)
        for (int y = 0; y < image.height; ++y) {
            const uint32_t rgb = image.pixel(x, y);
            if (!isWhitePixel(rgb) && std::ranges::find(collected, rgb) == collected.end())
                collected.push_back(rgb);
        }

    uint32_t unknown = 0;
    int unknownCount = 0;
    for (const uint32_t rgb : collected)
        if (std::ranges::find(colorList, rgb) == colorList.end()) {
            if (++unknownCount == 2)
                qCWarning(lcStrokeOrder) << "more than one unknown color";
            unknown = rgb;
        }

    if (colorList.size() >= collected.size())
        return StrokeLearning::Process;
    if (collected.size() != colorList.size() + 1) {
        qCWarning(lcStrokeOrder) << "[colorArray count]!= [_colorList count]+1";
        return StrokeLearning::Refused;
    }
    colorList.push_back(unknown);
    return StrokeLearning::LearntColor;
}

int strokePageNumber(long catalogPosition)
{
    // Positions count from 0: 911 is the last on page 38, and 912 would be page 39 but becomes 41.
    const int page = static_cast<int>(catalogPosition / kKanjiPerStrokePage) + 1;
    return page > 38 ? page + 2 : page;
}

QString strokePageFileName(int page)
{
    return QStringLiteral("IER%1.png").arg(page, 3, 10, QChar('0'));
}
