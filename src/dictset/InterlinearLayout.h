#pragma once

// Japanese text laid out word by word in columns of three rows: the reading above in small blue
// type, the word in larger type, a short gloss below. Columns are padded so the rows stay
// aligned, and the rows are flushed (each ended by CR) once the widest passes the frame width
// less 70 points, after at least one word. The result starts with a CR.
//
//   日本語を勉強する   gives   "\r" "にほんご を べんきょうする \r"
//                                   "日本語   を 勉強する      \r"
//                                   "Japanese language  to study \r"    (padding simplified)

#include <functional>
#include <optional>

#include <QString>

#include "util/text/AttributedText.h"

// The tab-separated line (headword, reading, gloss) of the longest entry that begins the text,
// with the characters it covers in fitLength; nothing when there is none.
using WordTranslator = std::function<std::optional<QString>(const QString& text, int* fitLength)>;

// The attributes of the rows: the word at 14 points, the gloss at 12, the reading at 12 in blue,
// and the blue 14-point filler of padding and delimiters in the reading and gloss rows. The
// font family is left to the view's text font.
struct InterlinearAttributes {
    TextAttributes word;
    TextAttributes gloss;
    TextAttributes reading;
    TextAttributes filler;
};
const InterlinearAttributes& interlinearAttributes();

// How many characters of the text are laid out so far.
using LayoutProgress = std::function<void(qsizetype done)>;

// Widths come from the installed text measure (FontRole::Text). Words without an entry fall
// back to single characters read by firstReadingOfWord, without gloss. Progress is told after
// each part of the text; once the calling job is cancelled the layout stops with what it has.
AttributedText layOutInterlinear(const QString& text, int frameWidth,
    const WordTranslator& translateWord, const LayoutProgress& progressed = {});
