#pragma once

// A rule-based second look at a handwritten figure: its strokes cut into straight pieces,
// crossing pieces linked, and detectors that find common kanji components (a box, the grass
// crown, the hand, ...). Developer work only: a hidden query of the kanji search lists the
// kanji where a detector finds a component, or compares the detectors with the component
// table.
//
//   ShapeGraph graph;
//   buildShapeGraph(graph, record);
//   std::array<ShapeMatch, 10> found;
//   detectBoxes(graph, found, kShapeBox)   // -> 1 for a drawn 口

#include "handwriting/HandwritingDatabase.h"
#include "kanji/DeveloperKanjiQuery.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>

struct ShapePiece {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t length = 0;
    int16_t direction = 0; // 0..359
    uint8_t position = 0; // 0 a stroke of its own, 1 first, 2 middle, 3 last piece
    uint8_t stroke = 0;
    uint8_t crossingCount = 0;
};

inline constexpr int kMaxShapePieces = 100;
inline constexpr int kMaxPieceCrossings = 6;
inline constexpr uint8_t kPieceFree = 0;
inline constexpr uint8_t kPieceExcluded = 100;

struct ShapeGraph {
    std::array<ShapePiece, kMaxShapePieces> pieces {};
    std::array<uint8_t, kMaxShapePieces> marks {};
    std::array<uint8_t, kMaxStrokes> strokeFirst {};
    std::array<uint8_t, kMaxStrokes> strokePieces {};
    // Crossing piece number + 1; 0 ends a list.
    std::array<std::array<uint8_t, kMaxPieceCrossings>, kMaxShapePieces> crossings {};
    int pieceCount = 0;
    int strokeCount = 0;
};

struct ShapeMatch {
    int code = 0;
    int pieceCount = 0;
    std::array<ShapePiece, 20> pieces {};
};

enum ShapeCode {
    kShapeTen = 24,
    kShapeLid = 8,
    kShapeOpenCornerLeft = 216,
    kShapeOpenCornerRight = 208,
    kShapeGrassCrown = 176,
    kShapeHand = 81,
    kShapeEarth = 40,
    kShapeTree = 94,
    kShapeBox = 162,
    kShapeBoxOneBar = 91,
    kShapeOpenBottomBox = 93,
    kShapeBoxTwoBars = 137,
    kShapeBoxTwoUprights = 153,
    kShapeChild = 47,
};

inline constexpr int kShapeQueryPlus = 4096;
inline constexpr int kShapeQueryMinus = 8192;

// The empty string for a code without a name; -1 for a name not in the table (exact match).
const char* shapeNameOfCode(int code);
int shapeCodeOfName(const QString& name);

// Pieces from consecutive point pairs of each stroke (at most 100), and their crossings.
int buildShapeGraph(ShapeGraph& graph, const KanjiData& record);

// Boxes of every kind; with only set to one box code, the boxes of that code alone.
int detectBoxes(ShapeGraph& graph, std::span<ShapeMatch> matches, int only = 0);
int detectGrassCrowns(ShapeGraph& graph, std::span<ShapeMatch> matches);
// An upright crossed by exactly two bars of their own, each crossing only it.
int detectHands(ShapeGraph& graph, std::span<ShapeMatch> matches);
int detectLids(ShapeGraph& graph, std::span<ShapeMatch> matches);
int detectTrees(ShapeGraph& graph, std::span<ShapeMatch> matches);
// An upright with a bar beside it, from which a zigzag swings down (216 when the bar ends in
// the left half, else 208); the first one only.
int detectOpenCorners(ShapeGraph& graph, std::span<ShapeMatch> matches);
// An upright crossed by bars of their own: two make the hand (81), one the ten (24), which a
// bar at the upright's foot turns into the earth (40).
int detectHandsAndEarth(ShapeGraph& graph, std::span<ShapeMatch> matches);
// A bar crossed by an upright with its hook below and a slant and top bar above; at most one.
int detectChildren(ShapeGraph& graph, std::span<ShapeMatch> matches);

// Builds the graph and runs every detector in turn; the count of matches filled.
int detectAllShapes(ShapeGraph& graph, const KanjiData& record, std::span<ShapeMatch> matches);

// One value per full-database record: detected minus confirmed components; the list mode of
// the query reads it.
extern std::array<int32_t, 6355> gShapeMatchCounts;

// The kanji numbers of the records (in order) the query code selects: plus (4096) those
// where the detector finds the shape the component table lacks, minus (8192) those the table
// lists and the detector misses, neither those where it finds it.
int findKanjiByShapeDetectors(const FullKanjiDatabase& fullDB, int query, std::span<int32_t> out);

// 0 for an ordinary search text; developer queries run only with the developer tools on.
// ".te" runs exportArticles (the dictionary set's article export, handed in) and lists
// nothing.
int searchKanjiByShapeQuery(
    const QString& text, std::span<int32_t> out, const std::function<void()>& exportArticles = {});

// The kanji search's developer queries through the detectors, for the application to install.
class ShapeDetectorQuery : public DeveloperKanjiQuery {
public:
    explicit ShapeDetectorQuery(std::function<void()> exportArticles = {})
        : mExportArticles(std::move(exportArticles))
    {
    }
    int search(const QString& text, std::span<int32_t> out) const override
    {
        return searchKanjiByShapeQuery(text, out, mExportArticles);
    }

private:
    std::function<void()> mExportArticles;
};

// Prints the components detected in the record (through imagingPrint); returns those detected
// minus those its kanji's component list confirms.
int printShapeReport(const KanjiData& record);
// Detects over every record, fills gShapeMatchCounts and prints the tallies and the
// direction-pair table.
void shapeStatistics(const FullKanjiDatabase& fullDB);
