#pragma once

// The stroke-colour window's catalogue: the kanji dictionary's kanji that KanjiVG draws,
// ordered by their number of strokes, then by kanji number (the order the build's stroke tool
// uses, so that each new stroke colour is met in a kanji of one stroke more), with their
// strokes from the bundled KanjiVG data lines.
//
//   strokeCatalog(dictionaryKanji(kanjiDict), bundledKanjiStrokes)  ->  "一乙丁七九了二人入八..."

#include "kanji/gui/StrokePages.h"

#include <functional>
#include <string>
#include <vector>

#include <QString>

class TKanjiDict;

// The strokes of one kanji; empty when there are none.
using StrokeSource = std::function<std::vector<StrokePolyline>(char16_t kanji)>;

// The strokes of a KanjiVG data line ("4e00:M11,54.25c.../M...X5.5,50.5"), curves flattened;
// empty for a line without ':' or with a path that does not parse.
std::vector<StrokePolyline> kvgLineStrokes(std::string line);

// The kanji's strokes from the bundled KanjiVG data. Main thread only.
std::vector<StrokePolyline> bundledKanjiStrokes(char16_t kanji);

// The kanji that have strokes, by their number of strokes; ties keep the given order.
QString strokeCatalog(const std::vector<char16_t>& kanji, const StrokeSource& strokes);

// The kanji dictionary's kanji by kanji number; empty for none.
std::vector<char16_t> dictionaryKanji(const TKanjiDict* kanjiDict);
