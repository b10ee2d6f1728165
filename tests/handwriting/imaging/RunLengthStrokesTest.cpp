// Centre lines from run lengths and the ASCII map of the classification.

#include "ImagingTestSupport.h"

#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/RunLengthStrokes.h"

#include <sstream>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// The map's lines by row number.
std::vector<std::string> mapLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(RunLengthStrokes, APlusSignHasCentreLinesOutsideItsCrossing)
{
    Bitmap plus(30, 30, kPaper);
    fillRect(plus, 13, 3, 17, 26, kInk);
    fillRect(plus, 3, 13, 26, 17, kInk);
    Bitmap out;
    RunHistograms histograms;
    ImagingOutputCapture capture;
    ASSERT_EQ(classifyRuns(plus, out, 31, 11, &histograms), &out);
    EXPECT_EQ(histograms.horizontal[5], 19);
    EXPECT_EQ(histograms.vertical[5], 19);
    const std::vector<std::string> lines = mapLines(capture.text());
    ASSERT_EQ(lines.size(), 31u);
    // Line 0 shows row 29; the character of column x is at 3 + x.
    const auto at = [&](int x, int y) {
        return lines[static_cast<size_t>(29 - y)][static_cast<size_t>(3 + x)];
    };
    for (int y = 0; y < 30; ++y) {
        const bool centre = (y >= 5 && y <= 12) || (y >= 18 && y <= 24);
        EXPECT_EQ(at(15, y) == 'v', centre) << y;
        EXPECT_EQ(out.getPixel(15, y) == 11, centre) << y;
        EXPECT_EQ(at(y, 15) == 'h', centre) << y;
    }
    EXPECT_EQ(at(15, 15), '.');
    EXPECT_EQ(at(0, 0), '_');
    EXPECT_EQ(lines.back(), "   0    5   10   15   20   25  ");
}

TEST(RunLengthStrokes, ImagesWithoutCentreLines)
{
    ImagingOutputCapture capture;
    Bitmap out(3, 3, 7);
    EXPECT_EQ(classifyRuns(Bitmap(), out, 31, 11), nullptr);
    EXPECT_EQ(countValue(out, 7), 9);
    EXPECT_EQ(capture.text(), "");

    const Bitmap paper(6, 2, kPaper);
    ASSERT_NE(classifyRuns(paper, out, 31, 11), nullptr);
    EXPECT_EQ(countValue(out, kPaper), 12);
    EXPECT_EQ(capture.text(), "  1______\n  0______\n   0    5  \n");

    // A lone bar: every pixel lies within the vertical mode's half of a run end.
    Bitmap bar(20, 60, kPaper);
    fillRect(bar, 8, 10, 12, 49, kInk);
    classifyRuns(bar, out, 31, 11);
    EXPECT_EQ(countValue(out, 11), 0);
    EXPECT_EQ(countValue(out, 31), 200);

    // A run reaching the right edge is never closed: its pixels keep zero counts and lie
    // near a run end.
    Bitmap edge(8, 5, kPaper);
    fillRect(edge, 4, 1, 7, 1, kInk);
    fillRect(edge, 1, 3, 4, 3, kInk);
    ImagingOutputCapture edgeMap;
    classifyRuns(edge, out, 31, 11);
    EXPECT_EQ(mapLines(edgeMap.text())[3], "  1____----");
}

TEST(RunLengthStrokes, CentreLinesOfAPlusSignBecomeStrokes)
{
    Bitmap plus(30, 30, kPaper);
    fillRect(plus, 13, 3, 17, 26, kInk);
    fillRect(plus, 3, 13, 26, 17, kInk);
    std::vector<CvPoint> points;
    ImagingOutputCapture capture;
    const int n = centreLineStrokes(plus, points);
    EXPECT_EQ(n, static_cast<int>(points.size()));
    EXPECT_EQ(n % 3, 0);
    EXPECT_GE(n, 3);
}

TEST(RunGrid, ReadsOutsideGiveAllBytes255)
{
    RunGrid grid(2, 2, 0);
    const RunCell outside = grid.get(2, 0);
    EXPECT_EQ(outside.left, 255);
    EXPECT_EQ(outside.up, 255);
    EXPECT_EQ(grid.get(1, 1).down, 0);
    EXPECT_EQ(grid.cell(-1, 0), nullptr);
}

} // namespace
