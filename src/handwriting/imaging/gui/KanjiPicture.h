#pragma once

// A kanji drawn as the developer views analyse it: its character in a developer font, or its
// KanjiVG strokes, into a rectangle. Painting needs no widget, so a worker thread may draw
// into its own image once the main thread has looked up the KanjiVG line.

#include <QRectF>
#include <QString>

#include <string>

class QPainter;

// The kanji's KanjiVG data line, empty when there is none. Main thread only.
std::string kanjiKvgLine(int kanji);

// fontNumber < 0 draws kvgLine (nothing when empty), else the character at 0.8 of the height.
void paintKanjiPicture(
    QPainter& painter, const QRectF& rect, int kanji, int fontNumber, std::string kvgLine);
