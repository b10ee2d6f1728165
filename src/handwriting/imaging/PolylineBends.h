#pragma once

// Two reductions of contour polylines to fewer points, for the contour diagnostics: the
// corners of each contour of a storage, and the cutting of point runs at their bends.
// Both print a diagnostic line per step they take.
//
//   simplifyContours(storage, out, maxOut)   // runs of up to 14 points are copied whole

#include "handwriting/imaging/PointStorage.h"

#include <vector>

// Each polyline of the storage reduced and written to out, (-3, -3) between them; nothing
// when the storage is empty or holds maxOut points or more.
int simplifyContours(const CvPointStorage& storage, CvPoint* out, int maxOut);
// The first point, the corners where the running estimate misses by more than 2 (0.7 of
// that on diagonal runs), then the last point and a separator.
std::vector<CvPoint> reduceRunToCorners(const CvPoint* run, int n);
// From index start: each run of points cut where it turns back or bends, every piece written
// as its two ends and a separator.
int splitAtBends(const CvPoint* points, int start, int n, std::vector<CvPoint>& out);
