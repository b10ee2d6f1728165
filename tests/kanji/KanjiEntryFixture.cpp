/*
 * Supplies a small dictionary for the entry tests and turns the output of a text handler into
 * strings that can be compared. The kanjidic is composed as Shift-JIS lines, written to a
 * temporary folder and loaded; the destructor withdraws the dictionary and the hooks again. Output
 * is read run by run, either paired with its styles or decoded piece by piece, so that a character
 * split between two runs becomes visible. A separate guard saves the display preferences and
 * restores them.
 */
#include "KanjiEntryFixture.h"

#include "engine/styled/StyleTextHandler.h"
#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"
#include "kanji/KanjiHookInstall.h"
#include "kanji/KanjiTables.h"

#include <algorithm>

namespace yomira::test {

namespace {

// The bytes of run i: from its start to the next run's, or to the end.
std::string runBytes(const CStyleTextHandler& handler, int i)
{
    // A run stores only where it starts, so its end comes from the next run and, for the last one,
    // from the length of the text.
    const int64_t start = handler.GetRun(i).scrpStartChar;
    const int64_t end
        = i + 1 < handler.GetRunCount() ? handler.GetRun(i + 1).scrpStartChar : handler.GetLength();
    return std::string(handler.GetText() + start, static_cast<size_t>(end - start));
}

} // namespace

EntryPrefsGuard::EntryPrefsGuard()
{
    // Keeps the address beside the value, so the destructor needs no second list of the globals.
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
    // A carriage return ends each line. The first line is taken as the header, so 亜 becomes kanji
    // 0.
    for (const std::string& line : lines)
        text += sjis(line) + '\r';
    return text;
}

KanjiEntryFixture::KanjiEntryFixture()
    : KanjiEntryFixture(entryFixtureKanjidic())
{
}

KanjiEntryFixture::KanjiEntryFixture(const std::string& kanjidic)
{
    writeKanjiInfo(mResources.path(), plainKanjiInfo(10));
    writeFile(mDir.file("kanjidic"), kanjidic);
    // A converted file (UTF-8) reports its conversion.
    RecordingProgress progress;
    mDict = loadKanjiDictionary(mDir.file("kanjidic"), &progress);
}

KanjiEntryFixture::~KanjiEntryFixture()
{
    // The dictionary goes while its folders still exist, since members are destroyed only after
    // this body.
    mDict.reset();
    gKanjiDict = nullptr;
    removeKanjiHooks();
}

std::vector<std::pair<std::string, TextStyle>> styledPieces(const CStyleTextHandler& handler)
{
    std::vector<std::pair<std::string, TextStyle>> pieces;
    for (int i = 0; i < handler.GetRunCount(); ++i) {
        const ScrpSTElement& run = handler.GetRun(i);
        const std::string bytes = runBytes(handler, i);
        pieces.emplace_back(
            run.scrpFont == kFontCodeUTF8 ? bytes : utf8FromSjis(bytes), run.style());
    }
    return pieces;
}

ShownEntries shownEntries(const CStyleTextHandler& output)
{
    ShownEntries shown;
    for (int i = 0; i < output.GetRunCount(); ++i) {
        const std::string bytes = runBytes(output, i);
        std::string piece;
        // A run that begins or ends inside a two-byte character does not decode and is shown as
        // hex bytes, which no expected text matches.
        if (!appendBytesAsUtf8(
                piece, bytes.data(), static_cast<int64_t>(bytes.size()), Encoding::ShiftJISX0213))
            piece = "<cut: " + QByteArray::fromStdString(bytes).toHex(' ').toStdString() + ">";
        shown.runs += piece;
        // Highlighting is recognised by colour alone, taken from the handler's style 2.
        if (output.GetRun(i).scrpColor == output.GetStyle(2).color)
            shown.marked.push_back(piece);
    }
    shown.whole
        = utf8FromSjis(std::string(output.GetText(), static_cast<size_t>(output.GetLength())));
    for (size_t start = 0; start < shown.runs.size();) {
        // Without a further line end, min turns npos into the text's size. A final return adds no
        // empty line: "a\rb\r" gives a and b.
        const size_t end = std::min(shown.runs.find('\r', start), shown.runs.size());
        shown.lines.push_back(shown.runs.substr(start, end - start));
        start = end + 1;
    }
    return shown;
}

std::vector<std::string> ShownEntries::kanji() const
{
    std::vector<std::string> firsts;
    for (const std::string& line : lines)
        firsts.push_back(line.substr(0, 3)); // one kanji in UTF-8
    return firsts;
}

std::string ShownEntries::lineOf(const std::string& kanji) const
{
    // The blank after the kanji is part of the match, so a longer word starting with it is not
    // taken.
    const auto found = std::ranges::find_if(
        lines, [&](const std::string& line) { return line.starts_with(kanji + ' '); });
    return found == lines.end() ? std::string() : *found;
}

} // namespace yomira::test
