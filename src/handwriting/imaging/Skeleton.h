#pragma once

// The one-pixel-wide skeleton of the ink (1) of a bitmap, in place: optional pre-smoothing
// (isolated specks and spurs), acute-angle emphasis (narrow paper wedges deepened with 5 x 5
// templates), a two-sub-iteration parallel thinning and optional staircase removal. The
// result holds 1 on the skeleton and 255 everywhere else.
//
//   A bar three pixels thick and twenty long thins to one row of 17 pixels.

#include "handwriting/imaging/Bitmap.h"

void skeletonize(Bitmap& bitmap, bool preSmooth, bool acuteAngle, bool removeStairs);

// Neighbourhood measures on a working image at (row, column); reads outside give 255.
int countSetNeighbours(const Bitmap& image, int row, int column);
int countClearNeighbours(const Bitmap& image, int row, int column);
int countTransitions(const Bitmap& image, int row, int column);
int connectivityNumber(const Bitmap& image, int row, int column);
// On a working image (ink 0, paper 1): for k = 5, 3, 1 the ink pixels that a template of
// level k or lower fits become paper; a level that removes nothing ends the step.
void emphasizeAcuteAngles(Bitmap& image);
// Whether a template of level at most k fits the 5 x 5 window (ink 0, paper 1).
bool acuteTemplateMatch(const Bitmap& image, int row, int column, int k);
