#pragma once

// The diagnostic view's use of OpenCV's contour finder: contours of the ink of a Bitmap in
// one of three retrieval modes, reduced to polylines or drawn block by block.
//
//   auto contours = findBitmapContours(bitmap, kRetrieveList);
//   contoursToPolylines(*contours, points);   // (-3, -3) between contours

#include "handwriting/imaging/Bitmap.h"
#include "util/containers/CvPoint.h"

#include <optional>
#include <vector>

enum ContourRetrieval { kRetrieveExternal = 0, kRetrieveList = 1, kRetrieveTwoLevels = 2 };

using ContourList = std::vector<std::vector<CvPoint>>;

// Pixels below 127 count as ink. Nothing (after printing the finder's message) when the finder
// fails, which ends no process.
std::optional<ContourList> findBitmapContours(const Bitmap& bitmap, int retrieval);

// Douglas-Peucker with tolerance 5, printing the kept points; returns how many were kept.
int simplifyPolyline(const std::vector<CvPoint>& points, std::vector<CvPoint>& out);
// Each contour simplified and appended, (-3, -3) after each; returns the entries written.
int contoursToPolylines(const ContourList& contours, std::vector<CvPoint>& out);
// Each contour as a closed-over polyline in colour 11 + its number; returns the count drawn.
int drawContourBlocks(const ContourList& contours, Bitmap& bitmap);
