/*
 * Copies the kanjidic into the work folder, drops the old indexes, then opens and indexes the copy
 * and publishes it in gKanjiDict.
 */
#include "WorkKanjidic.h"

#include "kanji/KanjiDict.h"
#include "kanji/KanjiTables.h"

WorkKanjidic::WorkKanjidic(const std::filesystem::path& kanjidic, const std::filesystem::path& work)
{
    std::filesystem::create_directories(work);
    const std::filesystem::path dictionary = work / "kanjidic";
    std::filesystem::copy_file(
        kanjidic, dictionary, std::filesystem::copy_options::overwrite_existing);
    // A stale index would be read instead of built.
    std::filesystem::remove(work / "kanjidic.idxn");
    std::filesystem::remove(work / "kanjidic.idxl");
    mDict = std::make_unique<TKanjiDict>(dictionary.c_str());
    gKanjiDict = mDict.get();
    mLoaded = mDict->MakeIndex(nullptr) == 1 && mDict->kanjiCount() > 0;
}

WorkKanjidic::~WorkKanjidic()
{
    // Members are destroyed after this body, so the global is cleared while the dictionary still
    // exists.
    gKanjiDict = nullptr;
}
