// Debian's edict, a slice of it converted to Shift-JIS, as an EDICT-family dictionary.

#include "formats/edict/EngDict.h"
#include "formats/edict/KanaDict.h"

#include "engine/names/DictKinds.h"
#include "engine/dict/Results.h"
#include "japanese/EdictEntries.h"

#include "support/EngineTestSupport.h"

#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

// Also the lower bound for the entry count checked after indexing, so changing it moves that
// check.
constexpr int kSliceLines = 3000;

// The title line, the first lines and every line of a few chosen headwords.
std::string edictSlice(const std::filesystem::path& edict, int sliceLines = kSliceLines)
{
    // The qualified name is needed: an unqualified call would find the two-parameter function it
    // stands in, which hides the helper of the same name. The blank after each headword keeps out
    // longer words that merely begin with it, such as 日本人.
    return yomira::test::edictSlice(edict, sliceLines, [](const QString& line) {
        return line.startsWith(u"日本語 "_s) || line.startsWith(u"猫 ["_s)
            || line.startsWith(u"日本 ["_s);
    });
}

} // namespace

TEST(EngDictRealData, SliceOfEdictAnswersWithOneRowAndItsMarks)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    const TempDir dir;
    const std::filesystem::path path = dir.file("edict");
    const std::string slice = edictSlice(edict);
    writeFile(path, slice);
    TEngDict dict(path.string().c_str());
    dict.SetKind(DictKind::Edict);
    RecordingProgress progress;
    ASSERT_NE(dict.MakeIndex(&progress), 0);
    EXPECT_GT(dict.GetEntryCount(), kSliceLines);

    const SearchResult rowsFound = dict.FindEntries(u"日本語"_s, nullptr, nullptr);

    // A borrowed pointer: rowsFound owns the rows and has to outlive it.
    CResults* rows = rowsFound.rows.get();
    ASSERT_NE(rows, nullptr);
    // Entries that share the headword are gathered into one row, and items tells how many there
    // are.
    ASSERT_EQ(rows->RowCount(), 1);
    Result row {};
    rows->GetRow(0, row);
    EXPECT_EQ(QString::fromUtf16(row.uHeadword), u"日本語"_s);
    EXPECT_GE(row.items, 2); // にっぽんご and にほんご
    // Counted in characters; the same word takes six bytes in Shift-JIS.
    EXPECT_EQ(row.fitLen, 3);
    const SearchResult cat = dict.FindEntries(u"猫"_s, nullptr, nullptr);
    ASSERT_NE(cat.rows, nullptr);
    EXPECT_EQ(cat.rows->RowCount(), 1);

    // The entry lines of the slice: "(n)" gives the noun code, a final "(P)/" the common flag.
    std::istringstream lines(slice);
    std::string line;
    int nouns = 0;
    int commons = 0;
    while (std::getline(lines, line)) {
        char out[CDictIndex::kLineBufferSize];
        int16_t partOfSpeech = 0;
        bool common = false;
        dict.EntryTextAt(line.data(), static_cast<int64_t>(line.size()), out, sizeof out,
            &partOfSpeech, &common, ResultFormat {});
        // Searching the raw bytes works because the second byte of a Shift-JIS character is 0x40
        // or higher, so a blank, slash or line feed is never half of one.
        const size_t slash = line.find(" /");
        // The closing parenthesis and blank are part of the comparison, so a line marked "(n,vs)"
        // is not counted here.
        if (slash != std::string::npos && line.compare(slash, 6, " /(n) ") == 0) {
            // 0x6E20 is the letter n (0x6E) followed by a blank (0x20).
            EXPECT_EQ(partOfSpeech, 0x6E20) << utf8FromSjis(line);
            ++nouns;
        }
        // The length is tested first because size() - 4 would wrap around on a shorter line and
        // compare() would throw.
        if (line.size() > 4 && line.compare(line.size() - 4, 4, "(P)/") == 0) {
            EXPECT_TRUE(common) << utf8FromSjis(line);
            ++commons;
        }
    }
    // Without these minimums the test would pass even if no line had reached the checks in the
    // loop.
    EXPECT_GT(nouns, 100);
    EXPECT_GT(commons, 10);
}

TEST(EngDictRealData, KanaIndexImportsTheSliceAndLogsDuplicatesOnceMore)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    const TemporaryDataFolder data;
    const std::filesystem::path source = data.write("edict", edictSlice(edict));
    KanaDict kana(kanaIndexPath(u"edict"_s));
    const int64_t added = kana.ImportDictionary(source.string().c_str(), nullptr);
    EXPECT_GT(added, 1000);
    const std::filesystem::path folder = data.path() / "kana";
    const std::string index = readFile(folder / "edict.kana");
    // An index entry is the word, a blank and its reading, closed by a carriage return.
    EXPECT_NE(index.find(sjis("日本語 にほんご\r")), std::string::npos);
    // A new object has to read the file from disk, so this checks what was written and not what
    // the importer still holds in memory.
    EXPECT_EQ(KanaDict(kanaIndexPath(u"edict"_s)).ReadIndex(), added);

    // On the second import every pair is already known: none is added, and the repeats go to
    // kana.dup.
    EXPECT_EQ(kana.ImportDictionary(source.string().c_str(), nullptr), 0);
    EXPECT_NE(readFile(folder / "kana.dup").find(sjis("日本語 にほんご\r")), std::string::npos);
}

TEST(EngDictRealData, WholeEdictGivesOneRowPerSearch)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    const TempDir dir;
    const std::filesystem::path path = dir.file("edict");
    // With the largest int as its limit, the slice takes in the whole file.
    writeFile(path, edictSlice(edict, std::numeric_limits<int>::max()));
    TEngDict dict(path.string().c_str());
    dict.SetKind(DictKind::Edict);
    RecordingProgress progress;
    ASSERT_NE(dict.MakeIndex(&progress), 0);
    EXPECT_GT(dict.GetEntryCount(), 200000);

    // The item counts are lower bounds, so they do not depend on the exact contents of the
    // installed data. "dog." must come back as "dog", its full stop dropped.
    const struct {
        QString query;
        QString headword;
        int minimumItems;
    } cases[] = {
        { u"日本語"_s, u"日本語"_s, 2 },
        { u"たべる"_s, u"たべる"_s, 1 },
        { u"テレビ"_s, u"テレビ"_s, 1 },
        { u"dog."_s, u"dog"_s, 10 },
    };
    for (const auto& c : cases) {
        const SearchResult rowsFound = dict.FindEntries(c.query, nullptr, nullptr);
        CResults* rows = rowsFound.rows.get();
        ASSERT_NE(rows, nullptr) << c.query.toStdString();
        EXPECT_EQ(rows->RowCount(), 1) << c.query.toStdString();
        Result row {};
        rows->GetRow(0, row);
        EXPECT_EQ(QString::fromUtf16(row.uHeadword), c.headword) << c.query.toStdString();
        EXPECT_GE(row.items, c.minimumItems) << c.query.toStdString();
    }
    // This search takes Shift-JIS bytes and reports through the two pointers. The count must reach
    // at least two, in line with the two items expected for 日本語 above.
    int16_t fit = 2;
    int16_t count = 0;
    EXPECT_FALSE(dict.SearchToString(sjis("日本語").c_str(), &fit, &count, nullptr).empty());
    EXPECT_GE(count, 2);
}
