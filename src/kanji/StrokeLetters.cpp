/*
 * Translates direction letters into step numbers, which index kStrokeSteps, and back. A two-step
 * letter yields its steps in drawing order; the way back knows one-step letters only.
 */
#include "kanji/StrokeLetters.h"

#include <cctype>

// 0.71 as the nearest single-precision value, as the stored pictograms were drawn with.
const std::array<StrokeStep, 8> kStrokeSteps { {
    { -0.71f, 0.71f },
    { 0.0f, 1.0f },
    { 0.71f, 0.71f },
    { -1.0f, 0.0f },
    { 1.0f, 0.0f },
    { -0.71f, -0.71f },
    { 0.0f, -1.0f },
    { 0.71f, -0.71f },
} };

std::vector<int> stepsOfStrokeLetter(char letter)
{
    // The cast matters where char is signed: toupper is undefined for negative values other than
    // EOF.
    switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'A':
        return { 0 };
    case 'B':
        return { 1 };
    case 'C':
        return { 2 };
    case 'D':
        return { 3 };
    case 'F':
        return { 4 };
    case 'G':
        return { 5 };
    case 'H':
        return { 6 };
    case 'I':
        return { 7 };
    case 'J':
        return { 1, 0 };
    case 'K':
        return { 1, 2 };
    case 'L':
        return { 1, 4 };
    case 'M':
        return { 4, 1 };
    default:
        return {};
    }
}

char strokeLetterOfStep(int step)
{
    // The string leaves out E, so step 4 gives 'F'.
    static constexpr char kLetters[] = "ABCDFGHI";
    return step >= 0 && step < 8 ? kLetters[step] : '\0';
}
