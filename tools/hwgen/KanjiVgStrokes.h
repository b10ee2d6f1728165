#pragma once

// The strokes of a KanjiVG drawing as polylines: every stroke path ("kvg:04e00-s1" ...) in
// stroke-number order, its curves flattened, in KanjiVG's 109 x 109 units with y down.
//   strokesOfKanjiVgFile(".../04e00.svg")  ->  one polyline from (11, 54.25) to (96.6, 49.5)

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QPointF>

#include "handwriting/PadReplay.h"

using Polyline = std::vector<QPointF>;

// A drawing as its file holds it: the path data of each stroke in stroke-number order, and the
// stroke numbers' positions (the e and f of their "matrix(a b c d e f)", as written) in file
// order. Nothing when the file cannot be read, holds no stroke or one stroke number twice.
struct KanjiVgDrawing {
    std::vector<std::string> paths;
    std::vector<std::pair<std::string, std::string>> numbers;
};
std::optional<KanjiVgDrawing> readKanjiVgDrawing(const std::filesystem::path& file);

// Nothing when the file cannot be read or holds a path that does not parse.
std::optional<std::vector<Polyline>> strokesOfKanjiVgFile(const std::filesystem::path& file);
// The same for a drawing already read.
std::optional<std::vector<Polyline>> strokesOfDrawing(const KanjiVgDrawing& drawing);

// The points of SVG path data (M, L, H, V, C, S, Q, T, Z, relative forms included), each curve
// cut into 16 straight pieces; nothing for data that does not parse.
std::optional<Polyline> flattenPathData(std::string_view data);

// Ramer-Douglas-Peucker: the points that keep the polyline within the tolerance of the
// original; the two ends always stay.
Polyline simplifyPolyline(const Polyline& points, double tolerance);

// The strokes in the handwriting's 0..1000 frame (y down), each simplified with the tolerance
// first (the lightest by default). x stays at 1 or more, so that the kanji map can mark a
// stroke's start by adding 10000.
std::vector<FrameStroke> kanjiVgFrameStrokes(
    const std::vector<Polyline>& strokes, double tolerance = 0.5);
