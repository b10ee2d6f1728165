#pragma once

// The picture of a kanji's components inside its entry text on the kanji page, with a label
// in the kanji information line's style at 12 points:
//   placeComponentsPicture     " components:  " and the picture in place of the first TAB of
//                              the entry; without a TAB, the picture and " components:  " at
//                              the start
//   insertComponentsLine       "components:  ", the picture and a line break where "strokes"
//                              begins; without it, the picture, "components:  " and an empty
//                              line at the start
// The picture becomes an image resource of the document. Main thread only.

#include <cstdint>

#include <QImage>

class QTextDocument;

void placeComponentsPicture(QTextDocument& entry, const QImage& picture);
void insertComponentsLine(QTextDocument& entry, const QImage& picture);
// The kanji's picture when it has more than one component, else a null image.
QImage componentsPictureOf(int32_t kanji);
