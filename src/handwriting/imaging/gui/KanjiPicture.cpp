/*
 * Paints one kanji into a rectangle from either of two sources, and fetches the stroke text that
 * one of them needs before any painting starts.
 */
#include "handwriting/imaging/gui/KanjiPicture.h"

#include "handwriting/imaging/DeveloperSettings.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KvgData.h"
#include "kanji/gui/KvgDrawing.h"

#include <QFont>
#include <QPainter>

#include <cstring>

std::string kanjiKvgLine(int kanji)
{
    const QString character = kanjiStringForIndex(kanji);
    if (character.isEmpty())
        return {};
    std::string line(kKvgLineBufferSize, '\0');
    if (!findKvgLine(character.at(0).unicode(), line.data()))
        return {};
    // The lookup fills a zeroed buffer of fixed size, so the string is cut at the first NUL;
    // otherwise its size would still count the padding.
    line.resize(std::strlen(line.c_str()));
    return line;
}

void paintKanjiPicture(
    QPainter& painter, const QRectF& rect, int kanji, int fontNumber, std::string kvgLine)
{
    if (fontNumber < 0) {
        if (!kvgLine.empty())
            drawKvgKanji(painter, kvgLine.data(), false, -10, rect);
        return;
    }
    const DeveloperFont& developer = developerFont(fontNumber);
    QFont font(developer.family);
    font.setWeight(static_cast<QFont::Weight>(developer.weight));
    // QFont takes only pixel sizes above zero, hence the floor of 1. A rectangle 260 high gives
    // 208.
    font.setPixelSize(std::max(1, static_cast<int>(0.8 * rect.height())));
    painter.setFont(font);
    painter.setPen(QColor(85, 85, 85)); // dark enough to binarise as ink
    painter.drawText(rect, Qt::AlignCenter, kanjiStringForIndex(kanji));
}
