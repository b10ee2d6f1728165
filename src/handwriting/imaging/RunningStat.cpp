/*
 * Accumulates sums, so mean and variance need no stored samples. StdDev reads the variance last
 * stored, so Variance must run after the last Add.
 */
#include "handwriting/imaging/RunningStat.h"

#include <cmath>

float RunningStat::Add(double x, double* varianceOut)
{
    sum += x;
    sumOfAbsolutes += std::abs(x);
    sumOfSquares += x * x;
    ++count;
    if (varianceOut)
        *varianceOut = Variance();
    return static_cast<float>(sum / double(count));
}

float RunningStat::Mean() const
{
    return count < 1 ? 0.0f : static_cast<float>(sum / double(count));
}

double RunningStat::Variance()
{
    if (count > 1) {
        const double mean = sum / double(count);
        // For 2 and 4 this is (20 - 2 * 9) / 1 = 2. The absolute value keeps a rounding error
        // below zero from reaching the square root.
        variance = std::abs((sumOfSquares - double(count) * mean * mean) / double(count - 1));
    } else {
        variance = 0;
    }
    return variance;
}

float RunningStat::StdDev()
{
    return static_cast<float>(std::sqrt(variance));
}
