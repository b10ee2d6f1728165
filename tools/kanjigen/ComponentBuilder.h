#pragma once

// The component tables (patTab.res, compounds.res, patNum.res) from the radicals and the
// radkfile. Components 1..270 are the forms of the 214 radicals as radComponent numbers them;
// a radkfile element that is a radical takes its radical's first form, a stand-in the form it
// means (RadicalStandIns.h); every other element follows in radkfile order with its own group.
// Records without strokes pad the table to 431, so that the stroke-count labels follow it.
// A kanji lists at most eight components, its radical's first; the parts of a compound
// component come from KanjiVG.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "KanjiVgParts.h"
#include "Radkfile.h"
#include "UnicodeRadicals.h"
#include "kanji/RadTable.h"

class KanjidicSource;

struct ComponentTables {
    std::vector<PatternRecord> patterns; // kLabeledPatternCount records
    std::vector<KanjiComponents> kanjiLists; // one per kanji number
    std::vector<int16_t> order; // every record, by stroke count; padding last
    // The character each record's picture shows: the form itself where the radical data or a
    // radkfile stand-in names it, else the record's own character; 0 for padding.
    std::vector<char32_t> pictures;
    // What a picture shows instead when no font draws its character: the radical's ideograph
    // for a radical form, else the same character.
    std::vector<char32_t> pictureFallbacks;
};

// The tables, or nothing (with the reason in error) when the elements do not fit 431 records.
// Without radkfile elements the kanji list only their radicals.
std::optional<ComponentTables> buildComponentTables(const KanjidicSource& kanjidic,
    const std::array<UnicodeRadical, kClassicalRadicals>& radicals,
    const std::vector<RadkElement>& elements, const KanjiVgParts& kanjiVg, std::string& error);
