#pragma once

// The pictures of the components, cut from the picture sheet "graphemes.png" among the
// resources (made at build time): 440 pictures of 20 x 20 in 22 rows of 20 on a pitch of 22.
// Rectangles are measured from the sheet's bottom-left corner, y upwards, so picture 0 lies at
// (1, 463) and pictures 0..19 form the top row. Main thread only.
//
//   graphemeRect(21)   // (23, 441, 20, 20): second row, second column

#include <cstdint>

#include <QImage>
#include <QRectF>

// The sheet, loaded on first use and kept; a null image when the resource is missing (asked
// again on the next call).
const QImage& graphemeMap();

// Picture i's rectangle for 0 <= i <= 439, the zero rectangle otherwise.
QRectF graphemeRect(int i);

// The sheet's rows of a rectangle measured upwards from its bottom edge.
QRect sheetRowsOf(const QRectF& rect);

// Picture i, cut out on first use and kept; a null image outside 0..439 and an empty (fully
// transparent) one without the sheet.
QImage graphemeImage(int i);

// The kanji's components side by side, 20 * n + 1 by 21 for n components, each the picture's
// top 19 rows at the bottom of its place; a null image for a number outside the kanji list or
// the component lists.
QImage componentsImageForKanji(int64_t kanji);
