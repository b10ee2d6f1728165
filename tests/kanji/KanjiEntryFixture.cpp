#include "KanjiEntryFixture.h"

#include "engine/styled/StyleTextHandler.h"
#include "kanji/KanjiHookInstall.h"
#include "kanji/KanjiTables.h"

namespace yomira::test {

EntryPrefsGuard::EntryPrefsGuard()
{
    for (int16_t* global :
        { &gShowKNum, &gShowRadical, &gShowGakken, &gShowHalpern, &gShowNelson, &gShowRate,
            &gShowHaig, &gShowHeisig, &gShowOneil, &gShowUnicode, &gShowGrade, &gHideAbsentIndex })
        mSaved.emplace_back(global, *global);
}

EntryPrefsGuard::~EntryPrefsGuard()
{
    for (const auto& [global, value] : mSaved)
        *global = value;
}

std::string entryFixtureKanjidic()
{
    const std::string lines[] = {
        "# KANJIDIC test file/",
        "亜 3021 U4e9c B1 C7 G8 S7 F1509 N43 K3 P4-7-1 ア つ.ぐ T1 や つぎ つぐ {Asia} {rank next}",
        "唖 3022 U5516 B30 S10 S11 ア T1 おし {mute}",
        "娃 3023 U5a03 B38 S9 ア {beautiful} {rouna}",
        "阿 3024 U963f B170 C170 G9 S8 ア オ",
        "哀 3025 U54c0 B8 C30 G8 S9 -ア -つ.ぐ {a} {b}",
        "丸 3464 U4e38 B3 C3 G2 S3 ガン まる {round}",
        "愛 3026",
    };
    std::string text;
    for (const std::string& line : lines)
        text += sjis(line) + '\r';
    return text;
}

KanjiEntryFixture::KanjiEntryFixture()
{
    writeKanjiInfo(mResources.path(), plainKanjiInfo(10));
    writeFile(mDir.file("kanjidic"), entryFixtureKanjidic());
    mDict = loadKanjiDictionary(mDir.file("kanjidic"));
}

KanjiEntryFixture::~KanjiEntryFixture()
{
    mDict.reset();
    gKanjiDict = nullptr;
    removeKanjiHooks();
}

std::vector<std::pair<std::string, TextStyle>> styledPieces(const CStyleTextHandler& handler)
{
    std::vector<std::pair<std::string, TextStyle>> pieces;
    for (int i = 0; i < handler.GetRunCount(); ++i) {
        const ScrpSTElement& run = handler.GetRun(i);
        const int64_t end = i + 1 < handler.GetRunCount() ? handler.GetRun(i + 1).scrpStartChar
                                                          : handler.GetLength();
        const std::string bytes(
            handler.GetText() + run.scrpStartChar, static_cast<size_t>(end - run.scrpStartChar));
        pieces.emplace_back(
            run.scrpFont == kFontCodeUTF8 ? bytes : utf8FromSjis(bytes), run.style());
    }
    return pieces;
}

} // namespace yomira::test
