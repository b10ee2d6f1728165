// The kanji's user-dictionary and example words below its entry, and the entries of the kanji
// page composed in one call.

#include "KanjiEntryFixture.h"

#include "engine/prefs/UserDictList.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/EncodingTable.h"
#include "kanji/KanjiExamples.h"
#include "kanji/KanjidicFormat.h"
#include "support/TableTranslator.h"
#include "util/files/FileManagerUtils.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// The other numbers used below are 5, which is 丸, and 7 and -1, which lie outside the fixture's
// kanji.
constexpr int32_t kAsia = 0; // 亜 of the entry fixture

// A user dictionary whose only row holds 亜.
class AsiaRow : public UserDictList {
public:
    // Returns the number of rows written, and 0 for any other word, which lets a test ask for 丸
    // and expect no UserDict section. The row ends in '\n', so the expected texts hold '\n' there
    // where the other lines have '\r'.
    int32_t findWord(const QString& word, CStyleTextHandler* output, SearchMode) const override
    {
        if (word != u"亜")
            return 0;
        const std::string row = "亜細亜 アジア Asia\n";
        output->AddEncodedWithSpan(
            row.data(), static_cast<int64_t>(row.size()), 0, 2, Encoding::UTF8);
        return 1;
    }
};

// The text pieces with the number among the styles 1, 2 and 18 whose colour they carry.
struct Piece {
    std::string text;
    int style;
    friend bool operator==(const Piece&, const Piece&) = default;
};

// A piece is matched to a style by colour alone, as its number is not among what styledPieces
// returns. The lowest of 1, 2 and 18 wins if colours coincide, and 0 means none of them matched.
std::vector<Piece> piecesOf(const CStyleTextHandler& output)
{
    std::vector<Piece> pieces;
    for (const auto& [text, style] : styledPieces(output)) {
        int number = 0;
        for (const int k : { 1, 2, 18 }) {
            if (number == 0 && style.color == output.GetStyle(k).color)
                number = k;
        }
        pieces.push_back({ text, number });
    }
    return pieces;
}

std::string textOf(const std::vector<Piece>& pieces)
{
    std::string text;
    for (const Piece& piece : pieces)
        text += piece.text;
    return text;
}

// Unlike a std::getline loop this keeps the text after the last '\r', even when it is empty. A
// text that ends in '\r' therefore gives one more, empty line, and the exact line counts below
// notice it.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\r', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

class KanjiExamples : public testing::Test {
protected:
    // Runs the examples for one kanji over a given file and returns the styled pieces. The result
    // 0 is expected in each use, including those with a missing file or a number outside the
    // kanji, so only the text tells these cases apart.
    std::vector<Piece> examplesOf(
        const std::filesystem::path& file, int32_t kanji = kAsia, int breakStyle = 1)
    {
        CStyleTextHandler output(65536, 2000);
        SearchSettings settings;
        settings.format.romaji = 0;
        EXPECT_EQ(appendKanjiExamplesFrom(file.string(), kanji, output, settings, breakStyle), 0);
        return piecesOf(output);
    }

    // Writes the lines in Shift-JIS, each ended by '\n', and returns the path. Tests that need
    // UTF-8 call writeFile directly instead.
    std::filesystem::path sjisFile(const std::vector<std::string>& lines, const char* name)
    {
        std::string text;
        for (const std::string& line : lines)
            text += sjis(line) + '\n';
        writeFile(mDir.file(name), text);
        return mDir.file(name);
    }

    KanjiEntryFixture mFixture;
    TempDir mDir;
};

TEST_F(KanjiExamples, WordsBeginningWithTheKanjiComeFirstThenByteOrderEachMarked)
{
    // 560 letters push the line past the 511 bytes allowed for it below, so this word shows what
    // happens to an overlong line.
    const std::string longGloss(560, 'x');
    const auto file
        = sjisFile({ "白亜 [はくあ] /(n) chalk/(P)/", "亜鉛 [あえん] /(n) zinc/(P)/",
                       "一二三亜 [いにさんあ] /fourth character/", "亜 [あ] /(pref) sub-/",
                       "東亜 [とうあ] /(n) East Asia/", "唖亜 [ああ] /" + longGloss + "/",
                       "亜細亜 [あじあ] /(n) Asia/" },
            "kanjiSamples.txt");
    const std::vector<Piece> pieces = examplesOf(file);
    const std::vector<std::string> lines = linesOf(textOf(pieces));
    // One empty line from the opening break, the heading and six words. A '\r' after the last word
    // would add a ninth line.
    ASSERT_EQ(lines.size(), 8u) << textOf(pieces);
    EXPECT_EQ(lines[0], "") << "the break before the sections";
    EXPECT_EQ(lines[1], "Examples") << "no user-dictionary row, no UserDict heading";
    // One character gets two ideographic spaces, two one, three none; the long line no diamond.
    const std::vector<std::string> starts = { "◆　亜　　 [あ]", "◆　亜鉛　 [あえん]",
        "◆　亜細亜 [あじあ]", "唖亜 [ああ] xxx", "◆　東亜　 [とうあ]", "◆　白亜　 [はくあ]" };
    for (size_t i = 0; i < starts.size(); ++i)
        EXPECT_TRUE(lines[i + 2].starts_with(starts[i])) << i << ": " << lines[i + 2];
    // Measured after converting back to Shift-JIS, because the limit is in bytes of that encoding
    // and the shown text is UTF-8.
    EXPECT_LE(sjis(lines[5]).size(), 511u);
    // Formatted without the part of speech, the common-word mark and a closing separator.
    EXPECT_EQ(lines[3], "◆　亜鉛　 [あえん] zinc");

    // The kanji in style 2, once a line; the headings in style 18.
    std::vector<std::string> highlighted;
    for (const Piece& piece : pieces) {
        if (piece.style == 2)
            highlighted.push_back(piece.text);
        if (piece.text == "Examples\r") {
            EXPECT_EQ(piece.style, 18);
        }
    }
    // 亜細亜 holds the kanji twice but is marked once, so there are six marks for six words and not
    // seven.
    EXPECT_EQ(highlighted, std::vector<std::string>(6, "亜"));
}

TEST_F(KanjiExamples, HeadingsAreInTheInterfacesLanguage)
{
    // The translator and the installed row list are named locals because they have to be in force
    // while examplesOf composes the text.
    const TableTranslator japanese(
        { { "Examples", QStringLiteral("用例") }, { "UserDict", QStringLiteral("ユーザー辞書") } });
    const UserDictList::Installed rows(std::make_shared<AsiaRow>());
    const auto file = sjisFile({ "亜鉛 [あえん] /(n) zinc/(P)/" }, "kanjiSamples.txt");
    const std::vector<Piece> pieces = examplesOf(file);
    EXPECT_TRUE(textOf(pieces).starts_with("\rユーザー辞書\r亜細亜 アジア Asia\n用例\r◆　亜鉛"))
        << textOf(pieces);
    // Piece 0 is the opening '\r', so the first heading is piece 1. It is translated and still
    // carries style 18.
    EXPECT_EQ(pieces[1], (Piece { "ユーザー辞書\r", 18 }));
}

TEST_F(KanjiExamples, SectionsWithoutWordsLeaveNoHeading)
{
    // The only word holds 丸 and not 亜, so the file is present but yields nothing for kAsia.
    const auto file = sjisFile({ "丸い [まるい] /(adj) round/(P)/" }, "kanjiSamples.txt");
    EXPECT_EQ(textOf(examplesOf(file)), "\r") << "neither examples nor user-dictionary rows";
    EXPECT_EQ(textOf(examplesOf(mDir.file("missing.txt"))), "\r");

    // A user-dictionary row keeps its heading, with or without an example file.
    const UserDictList::Installed rows(std::make_shared<AsiaRow>());
    const std::vector<Piece> withRow = examplesOf(mDir.file("missing.txt"));
    EXPECT_EQ(textOf(withRow), "\rUserDict\r亜細亜 アジア Asia\n");
    EXPECT_EQ(withRow[1], (Piece { "UserDict\r", 18 }));
    // For number 5 the installed list is asked about 丸 and returns 0, so the text goes straight
    // from the break to the examples.
    EXPECT_TRUE(textOf(examplesOf(file, 5)).starts_with("\rExamples\r◆　丸い　 [まるい]"))
        << "丸 has no row";

    // Nothing at all for a number outside the kanji.
    EXPECT_EQ(textOf(examplesOf(file, 7)), "");
    EXPECT_EQ(textOf(examplesOf(file, -1)), "");
}

TEST_F(KanjiExamples, AUtf8FileShowsItsLinesAsTheyStand)
{
    // CR LF line ends, a line that is not UTF-8, one cut at byte 6.
    const std::string lines[]
        = { "東亜\x06hidden", "Азия", "亜鉛\tцинк", "\xff亜 broken", "亜\tпод-", "" };
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    writeFile(mDir.file("mainKanji-ru.txt"), text);
    const std::vector<Piece> pieces = examplesOf(mDir.file("mainKanji-ru.txt"));
    // The words beginning with the kanji still come first, but there is no diamond or padding and
    // the tabs stay. Each line ends in a single '\r', so the CR of the file's line ends is not
    // shown a second time.
    EXPECT_EQ(textOf(pieces), "\rExamples\r亜\tпод-\r亜鉛\tцинк\r東亜\r");
    std::vector<std::string> highlighted;
    for (const Piece& piece : pieces) {
        if (piece.style == 2)
            highlighted.push_back(piece.text);
    }
    EXPECT_EQ(highlighted, std::vector<std::string>(3, "亜"));
}

TEST_F(KanjiExamples, TheFullEntryIsTheEntryTheIndexBlockAndTheExamples)
{
    sjisFile({ "亜鉛 [あえん] /(n) zinc/(P)/" }, "kanjiSamples.txt");
    // appendKanjiExamples and AppendFullEntry take no path, so the words have to be in the
    // resources directory. copy_file without an overwrite option fails if the target already
    // exists, so no such file may be there beforehand.
    ASSERT_TRUE(std::filesystem::copy_file(
        mDir.file("kanjiSamples.txt"), resourcesPath().toStdString() + "kanjiSamples.txt"));
    EntryPrefsGuard prefs;

    // Entry, index block and examples are appended to one handler in the order the full entry has
    // to reproduce. The width of 2000 matters too, since another one could wrap the index block
    // differently.
    CStyleTextHandler separate(65536, 2000);
    mFixture.dict().AppendEntry(kAsia, &separate);
    mFixture.dict().AppendIndexBlock(kAsia, separate, 2000);
    appendKanjiExamples(kAsia, separate);
    CStyleTextHandler full(65536, 2000);
    EXPECT_EQ(mFixture.dict().AppendFullEntry(kAsia, full), 0);
    // Compares the text with its length, not the styles.
    EXPECT_EQ(std::string(full.GetText(), full.GetLength()),
        std::string(separate.GetText(), separate.GetLength()));
    EXPECT_NE(textOf(piecesOf(full)).find("Examples\r◆　亜鉛　 [あえん"), std::string::npos);

    CStyleTextHandler none(4096, 100);
    // A number outside the kanji is refused before anything is written, not after part of an
    // entry.
    EXPECT_EQ(mFixture.dict().AppendFullEntry(7, none), -1);
    EXPECT_EQ(none.GetLength(), 0);
}

TEST_F(KanjiExamples, TheCompactEntrySplitsItsIndexRowsToTheWidth)
{
    EntryPrefsGuard prefs;
    std::array<char, kKanjiColumnRowSize> values {};
    std::array<char, kKanjiColumnRowSize> labels {};
    ASSERT_TRUE(formatKanjiInfoColumns(kAsia, values.data(), labels.data()));
    const std::string labelRow = labels.data();
    // The value row is Shift-JIS because it holds the kanji; the handler's text is UTF-8, so it is
    // converted for comparison.
    const std::string valueRow = utf8FromSjis(values.data());
    std::string line;
    mFixture.dict().FormatLine(kAsia, line, true);

    const auto compact = [&](int16_t width) {
        CStyleTextHandler output(65536, 2000);
        Rect rect;
        // The left edge is 10 and not 0, so a row fitted to the right edge instead of to the width
        // would be given ten points too many.
        rectSet(rect, 10, 0, 10 + width, 100);
        mFixture.dict().AppendCompactEntry(kAsia, output, rect);
        return piecesOf(output);
    };
    // Wide enough: one label row over one value row, the one-line form, the break (style 18).
    const std::vector<Piece> wide = compact(static_cast<int16_t>(12 * labelRow.size()));
    EXPECT_EQ(textOf(wide), labelRow + "\r" + valueRow + "\r" + utf8FromSjis(line) + "\r");
    EXPECT_EQ(wide.back(), (Piece { "\r", 18 }));
    // The kanji of the value row is the plain text between the numbers.
    EXPECT_EQ(wide[1].text, "亜");

    // Narrower: split at the last label cell end within the width.
    const size_t letters = labelRow.size() / 2;
    // Finds the last space at or before the position where the width ends. With a label row of 40
    // letters the width is 240 points, and the cut is the last space at index 20 or below.
    const size_t cut = labelRow.rfind(' ', letters);
    ASSERT_NE(cut, std::string::npos);
    const std::string valueBytes = values.data();
    const std::string split = textOf(compact(static_cast<int16_t>(12 * letters)));
    // Both rows are cut at the same byte offset, and the value row is cut before its conversion.
    // The kanji takes two bytes in Shift-JIS but three in UTF-8, so a cut made afterwards would no
    // longer match the labels. The space at the cut opens the second part.
    EXPECT_TRUE(
        split.starts_with(labelRow.substr(0, cut) + "\r" + utf8FromSjis(valueBytes.substr(0, cut))
            + "\r" + labelRow.substr(cut) + "\r" + utf8FromSjis(valueBytes.substr(cut)) + "\r"))
        << split;

    CStyleTextHandler none(4096, 100);
    mFixture.dict().AppendCompactEntry(-1, none, Rect {});
    EXPECT_EQ(none.GetLength(), 0);
}

} // namespace
