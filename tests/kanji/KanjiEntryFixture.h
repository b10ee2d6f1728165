#pragma once

// A small kanji dictionary for the entry and search tests, and a guard for the display
// preferences the formatters read.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "KanjiTestSupport.h"
#include "engine/styled/StyledText.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiEntryPrefs.h"
#include "kanji/KanjiEntryText.h"
#include "support/EngineTestSupport.h"

class CStyleTextHandler;

namespace yomira::test {

// Sets the shown-field globals for its lifetime and puts the old values back.
class EntryPrefsGuard {
public:
    EntryPrefsGuard();
    ~EntryPrefsGuard();
    EntryPrefsGuard(const EntryPrefsGuard&) = delete;
    EntryPrefsGuard& operator=(const EntryPrefsGuard&) = delete;

private:
    std::vector<std::pair<int16_t*, int16_t>> mSaved;
};

// The kanji of the entry tests, in kanji-number order:
//   0 亜 radical 7, on ア, kun つ.ぐ, names や つぎ つぐ, {Asia} {rank next}
//   1 唖 its only hiragana after T1, no grade
//   2 娃 grade 0, {beautiful} {rouna}
//   3 阿 no meanings
//   4 哀 on -ア, kun -つ.ぐ, {a} {b}
//   5 丸 radical 3, ガン まる {round}
//   6 愛 no fields at all
std::string entryFixtureKanjidic();

class KanjiEntryFixture {
public:
    KanjiEntryFixture();
    // Over another kanjidic, in any encoding the dictionary converts on loading.
    explicit KanjiEntryFixture(const std::string& kanjidic);
    ~KanjiEntryFixture();

    TKanjiDict& dict() { return *mDict; }

private:
    TempDir mDir;
    TempDir mResources;
    ResourcesFolderGuard mResourcesGuard { mResources.path() };
    // The radical variants come from this folder's resources (none), not from a table an
    // earlier test of the process loaded.
    ScopedGlobal<std::optional<MultiradTable>> mMultirad { gMultiradTable, std::nullopt };
    std::unique_ptr<TKanjiDict> mDict;
};

// The handler's text cut at its runs: each piece with its style, text as UTF-8 (Shift-JIS runs
// decoded; UTF-8 runs kept).
std::vector<std::pair<std::string, TextStyle>> styledPieces(const CStyleTextHandler& handler);

// A search's entries as the word page shows them: each style run decoded by itself, a run that
// does not decode whole shown by its bytes.
struct ShownEntries {
    std::vector<std::string> lines; // the entries, from the runs
    std::vector<std::string> marked; // the highlighted runs
    std::string runs; // every run decoded alone, joined
    std::string whole; // the text decoded at once

    std::vector<std::string> kanji() const; // each entry's first character
    std::string lineOf(const std::string& kanji) const; // empty when not shown
};
ShownEntries shownEntries(const CStyleTextHandler& output);

} // namespace yomira::test
