#pragma once

// Text dumps over the full handwriting database, printed through imagingPrint when the stroke
// analyser starts.

#include "handwriting/HandwritingDatabase.h"

// The strokes of more than one segment and their segments, the most strokes of a record, and
// the database's size as compact and as full records.
void featureStatistics(const FullKanjiDatabase& fullDB);
// The pairs of first and second segment directions: rows by the first's 45-degree class.
void printDirectionPairStats(const DirectionPairStats& stats);
