#pragma once

// The kanji dictionary a generator reads: a copy of the kanjidic in its work folder (the
// dictionary converts and indexes its file in place), indexed afresh and published as
// gKanjiDict while it lives.

#include <filesystem>
#include <memory>

class TKanjiDict;

class WorkKanjidic {
public:
    // Copies and indexes; loaded() tells whether that worked.
    WorkKanjidic(const std::filesystem::path& kanjidic, const std::filesystem::path& work);
    ~WorkKanjidic();
    WorkKanjidic(const WorkKanjidic&) = delete;
    WorkKanjidic& operator=(const WorkKanjidic&) = delete;

    // True when the copy was indexed and holds kanji.
    bool loaded() const { return mLoaded; }
    TKanjiDict& dict() const { return *mDict; }

private:
    std::unique_ptr<TKanjiDict> mDict;
    bool mLoaded = false;
};
