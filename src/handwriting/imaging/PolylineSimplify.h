#pragma once

// Reduces a polyline (x0, y0, x1, y1, ...) to its characteristic points: a radial-distance
// pre-pass, then Ramer-Douglas-Peucker over an explicit stack of ranges. The kept points are
// written in input order to result, which has room for the whole input.
//
//   ten collinear points 1 apart, tolerance 5  -> points 0 and 9
//   (0,0) (10,0) (10,10), tolerance 5           -> all three

// Returns one past the last coordinate written.
double* douglasPeucker(const double* first, const double* last, double* result, double tolerance);
double* radialDistanceReduce(
    const double* first, const double* last, double* result, double tolerance);
// Squared distance from p to the segment s1-s2 (two coordinates each).
double pointSegmentDistance2(const double* s1, const double* s2, const double* p);
