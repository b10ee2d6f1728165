#pragma once

// Mean and spread of a stream of numbers, for the summaries of the developer tools.
//
//   RunningStat s;
//   s.Add(2); s.Add(4);
//   s.Mean() -> 3, s.Variance() -> 2, s.StdDev() -> 1.414

#include <cstdint>

struct RunningStat {
    // Returns the mean so far; computes the variance into varianceOut when given.
    float Add(double x, double* varianceOut = nullptr);
    float Mean() const;
    // Stored in the record as well.
    double Variance();
    float StdDev();

    double sum = 0;
    double sumOfSquares = 0;
    double sumOfAbsolutes = 0;
    double variance = 0;
    int64_t count = 0;
};
