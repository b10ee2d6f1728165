#pragma once

// Kanji by their components: whether a kanji holds a set of selected components, the filter of
// a kanji list by such a set, and the components that occur in the kanji that remain. Selected
// components are component indices (positions in patternList); a selected stroke-count label
// stands for any component of that many strokes. A component built from parts is also found
// by its parts when the kanji has a component left over to split.
//
//   std::array<int16_t, kMatchFlagCount> found;
//   int32_t foundCount = 0;
//   n = filterKanjiByComponents(list, {&water, 1}, found, &foundCount);

#include <array>
#include <cstdint>
#include <span>

#include "kanji/RadTable.h"

// Non-zero: a selected component also matches the other components of its group. Bound to
// "kanji:fuzzyMatch" by the kanji page; on by default.
extern int16_t gFuzzyMatch;

// One flag per component index that can occur in a kanji.
inline constexpr int kMatchFlagCount = 440;
using ComponentFlags = std::array<uint8_t, kMatchFlagCount>;

// A copy of the kanji's component list; count 0 for a number outside the kanji or the lists.
KanjiComponents kanjiComponentRecord(int64_t kanji);
// Whether the kanji holds every selected component that is not a label: directly, or (for
// those left) among the parts of its components that no selected component took.
bool kanjiContainsComponents(int64_t kanji, std::span<const int32_t> components);
// Whether the kanji holds the selection, each label taking a component of its stroke count of
// its own; when it does, the flags of its components not taken by a label are set.
bool kanjiMatchesComponents(
    int64_t kanji, std::span<const int32_t> components, ComponentFlags& flags);
// Keeps the kanji that match, in their order, at the front of the list: their number. The
// components of the kept kanji go into found in the order of patternsByStrokes; their number
// into *foundCount when given.
int32_t filterKanjiByComponents(std::span<int32_t> kanjiList, std::span<const int32_t> components,
    std::span<int16_t> found, int32_t* foundCount);
// Whether one of the kanji's components, or one of their parts, is a selected component.
bool kanjiHasAnyComponent(int64_t kanji, std::span<const int32_t> components);
