#pragma once

// The direction letters of the stroke-order text. Letters follow a numeric keypad around its
// centre key: A down-left, B down, C down-right, D left, F right, G up-left, H up, I up-right
// (each one unit step), and the two-step letters J (down, down-left), K (down, down-right),
// L (down, right) and M (right, down). A capital opens a stroke, small letters continue it:
// "Fb" is a stroke right then down.

#include <array>
#include <vector>

// Unit steps 0..7 in a y-down space: 0 down-left, 1 down, 2 down-right, 3 left, 4 right,
// 5 up-left, 6 up, 7 up-right.
struct StrokeStep {
    float dx = 0;
    float dy = 0;
};
extern const std::array<StrokeStep, 8> kStrokeSteps;

// The steps of a letter of either case; empty for any other byte ('E' among them).
std::vector<int> stepsOfStrokeLetter(char letter);

// The one-step letter (capital) of a step 0..7.
char strokeLetterOfStep(int step);
