// The kanji dictionary: parsing the kanjidic into the tables, the sorted lists, the key table
// and the kanji index file.

#include "KanjiTestSupport.h"

#include "engine/prefs/KanjiIndexService.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiHookInstall.h"
#include "kanji/KanjiTables.h"
#include "kanji/KanjidicFields.h"
#include "util/files/ByteOrder.h"
#include "util/process/CancelToken.h"
#include "util/text/UniChars.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include <QLoggingCategory>

namespace {

using namespace yomira::test;

// Gives each test a fresh kanjidic and a resources folder of its own. Dictionaries are locals of
// the test bodies, so they are gone before TearDown runs; the published pointer and the hooks are
// process-wide and must not carry over into the next test.
class KanjiDictTest : public testing::Test {
protected:
    void SetUp() override
    {
        writeKanjiInfo(mResources.path(), plainKanjiInfo(20));
        writeFile(dictPath(), fixtureKanjidic());
    }
    void TearDown() override
    {
        gKanjiDict = nullptr;
        removeKanjiHooks();
    }

    std::filesystem::path dictPath() const { return mDir.file("kanjidic"); }
    std::filesystem::path indexPath() const { return mDir.file("kanjidic.idxn"); }

    // A dictionary over the kanjidic, published as the kanji dictionary and indexed.
    std::unique_ptr<TKanjiDict> load() { return loadKanjiDictionary(dictPath()); }

    // The kanji listed under the key code, in table order.
    static std::vector<int32_t> kanjiOfKey(const TKanjiDict& dict, uint16_t key)
    {
        // Iterating the run turns the big-endian entries of the table into host-order numbers, so
        // the copy compares directly with plain kanji numbers. A code with no kanji gives an empty
        // vector.
        const BigEndianInt32s run = dict.CodeTableEntries(key);
        return { run.begin(), run.end() };
    }
    // Packs the first two bytes with the first one on top: "pa" becomes 0x7061, and 亜 in Shift-JIS
    // becomes 0x889F. The casts to uint8_t keep a byte above 0x7F from being sign-extended into
    // the upper half. The string must hold at least two bytes; further ones are ignored.
    static uint16_t key(const std::string& bytes)
    {
        return static_cast<uint16_t>(
            (static_cast<uint8_t>(bytes[0]) << 8) | static_cast<uint8_t>(bytes[1]));
    }

    TempDir mDir;
    // Must stay declared before the guard below, whose initializer reads this path: members are
    // built in declaration order and destroyed in reverse, so the guard also ends before the
    // folder goes.
    TempDir mResources;
    ResourcesFolderGuard mResourcesGuard { mResources.path() };
};

// Kanji are numbered by their place in the kanjidic, from 0, and each table is indexed by that
// number. A field that the line lacks reads as 0.
TEST_F(KanjiDictTest, EveryDataLineBecomesAKanjiWithItsFields)
{
    const auto dict = load();
    ASSERT_EQ(dict->kanjiCount(), 9);
    EXPECT_STREQ(dict->GetTitle(), "Kanji Information File");
    EXPECT_EQ(dict->GetKind(), DictKind::Kanjidic);
    EXPECT_EQ(dict->GetKindCode(), DictKind::Kanjidic);
    EXPECT_EQ(kSjisCode[0], 0x889F);
    EXPECT_EQ(kUnicode[0], 0x4E9C);
    EXPECT_EQ(kGrade[0], 8);
    EXPECT_EQ(kFrequency[0], 1509);
    EXPECT_EQ(kONeil[0], 1788);
    EXPECT_EQ(kHeisig[0], 1809);
    EXPECT_EQ(kHaig[0], 81);
    EXPECT_EQ(kNelson[0], 43);
    EXPECT_EQ(kHalpern[3], 346);
    // A line cut at 8191 bytes still counts, and the line after it is read whole.
    EXPECT_EQ(dict->longestLine(), 8192);

    // For a line with one stroke count altStrokes repeats strokes; only a second S field makes
    // them differ, as for kanji 1 with 10 and 11. The radical falls back to the B value when there
    // is no C field, while nelsonRadical holds the B value itself.
    struct Row {
        int kanji, strokes, altStrokes, radical, nelsonRadical, gakken;
    };
    const Row rows[] = {
        { 0, 7, 7, 7, 1, 3 },
        { 1, 10, 11, 30, 30, 1 }, // no C field: the B value
        { 2, 9, 9, 38, 38, 1 }, // S9 then G3: one stroke count
        { 3, 8, 8, 170, 170, 0 },
        { 4, 9, 9, 30, 8, 2 },
        { 5, 0, 0, 0, 0, 0 }, // no fields at all
        { 6, 0, 0, 64, 0, 0 }, // "Sx Bz": tags followed by letters
        { 7, 9, 9, 38, 38, 0 },
        { 8, 10, 10, 162, 162, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kanji);
        EXPECT_EQ(kStrokes[row.kanji], row.strokes);
        EXPECT_EQ(kAltStrokes[row.kanji], row.altStrokes);
        EXPECT_EQ(kRadical[row.kanji], row.radical);
        EXPECT_EQ(kNelsonRadical[row.kanji], row.nelsonRadical);
        EXPECT_EQ(kGakken[row.kanji], row.gakken);
    }
    EXPECT_EQ(kSjisCode[8], static_cast<uint16_t>(key(sjis("逢"))));
    // The reverse table starts at the first kanji code, so a Shift-JIS code has to be reduced by
    // kFirstKanjiSjisCode before it can serve as an index.
    EXPECT_EQ(sjisToKanji[key(sjis("逢")) - kFirstKanjiSjisCode], 8);

    char line[64];
    // The result is the length in bytes without the line end: two for the kanji, one blank and
    // four digits make 7.
    EXPECT_EQ(
        dict->LineOfKanji(5, line, sizeof line), static_cast<int64_t>(sjis("愛 3026").size()));
    EXPECT_EQ(std::string(line), sjis("愛 3026"));
    // Kanji run from 0 to 8, so 9 is the first number past the end. Both bad numbers give -1,
    // which no line length can be.
    EXPECT_EQ(dict->ReadKanjiLine(9, line, sizeof line), -1);
    EXPECT_EQ(dict->ReadKanjiLine(-1, line, sizeof line), -1);
    // With no line passed, the dictionary has to find the text of the kanji by its number; the
    // answers must agree with the tables filled from the same line.
    EXPECT_EQ(dict->FieldValue(0, nullptr, kTagHeisig), 1809);
    EXPECT_EQ(dict->AltStrokeCount(1, nullptr), 11);
    std::string skip;
    // The returned length counts the blank on each side: " P1-2-5 " is 8 bytes. A kanji without a
    // SKIP field gives 0.
    EXPECT_EQ(dict->SkipCodeText(3, skip), 8);
    EXPECT_EQ(skip, " P1-2-5 ");
    EXPECT_EQ(dict->SkipCodeText(5, skip), 0);
    // The look-up goes from the Unicode value back to the kanji number; U+4E00 is not in the
    // fixture and gives -1.
    EXPECT_EQ(dict->IndexOfUnicode(u'\u963F'), 3);
    EXPECT_EQ(dict->IndexOfUnicode(u'\u4E00'), -1);
}

// These functions work on the text of one line alone, so no dictionary or tables are needed. A tag
// is two bytes, such as a blank and a letter, which is why the blank before the letter matters in
// the cases below.
TEST(KanjidicFields, ValuesOfTagsInALine)
{
    struct Case {
        const char* line;
        uint16_t tag;
        int32_t value;
    };
    const Case cases[] = {
        { "xx 3021 U4e9c B1 S7", kTagUnicode, 0x4E9C }, { "xx 3021 U4e9c B1 S7", kTagStrokes, 7 },
        { "xx 3021 U4e9c B1 S7 DO1788", kTagONeil, 1788 },
        { "xx 3021 DN1950 N43", kTagNelson, 43 }, // "DN" is no " N"
        { "xx 3021 Sx S7", kTagStrokes, 0 }, // the first tag is followed by a letter
        { "xx 3021 B1", kTagStrokes, 0 }, { " S7xxxx B1", kTagStrokes, 0 }, // before byte 7
        { "xx 3021 S99999999999", kTagStrokes, 0 }, // too large
        { "xx 3021 B1\r S7", kTagStrokes, 0 }, // past the line end
    };
    for (const Case& c : cases)
        EXPECT_EQ(kanjidicFieldValue(c.line, c.tag), c.value) << c.line;
    // The eight bytes of the head and 510 of filler put " S7" at offset 518, beyond where the
    // search gives up, so the field counts as absent.
    const std::string farField = "xx 3021 " + std::string(510, 'y') + " S7";
    EXPECT_EQ(kanjidicFieldValue(farField, kTagStrokes), 0);

    struct AltCase {
        const char* line;
        int32_t strokes;
    };
    // The second count is taken only when it follows closely behind the first. Otherwise the first
    // one is returned, and a line without any S field gives 0, so a caller compares the result
    // with the main count to learn whether there is an alternative.
    const AltCase altCases[] = {
        { "xx 3021 S11 S12 G3", 12 },
        { "xx 3021 S11 G3", 11 },
        { "xx 3021 S11 XJ05033 S12", 11 }, // the second tag too far away
        { "xx 3021 S11 XJ0 S12", 11 }, // its number beyond the ten bytes
        { "xx 3021 G3", 0 },
        { "xx 3021 S9", 9 },
    };
    for (const AltCase& c : altCases)
        EXPECT_EQ(kanjidicAltStrokeCount(c.line), c.strokes) << c.line;

    // Offset 16 is the blank in front of ア, not the reading itself: the head "xx 3021" takes bytes
    // 0 to 6, " U4e9c" 7 to 12 and " B1" 13 to 15.
    EXPECT_EQ(kanjidicReadingsStart("xx 3021 U4e9c B1 ア {Asia}"), 16u);
    EXPECT_EQ(kanjidicReadingsStart("xx 3021 U4e9c B1"), std::string_view::npos);
    EXPECT_EQ(kanjidicReadingsStart("xx"), std::string_view::npos);
    // The field is returned with a blank on both sides, even at the end of the line where the text
    // has no blank after it. A P followed by something other than a digit is no SKIP code.
    EXPECT_EQ(kanjidicSkipField("xx 3021 B1 P1-2-3 ア"), " P1-2-3 ");
    EXPECT_EQ(kanjidicSkipField("xx 3021 B1 Px ア"), "");
    EXPECT_EQ(kanjidicSkipField("xx 3021 B1 P12"), " P12 ");
}

TEST_F(KanjiDictTest, SortedListsAndRadicalStatistics)
{
    const auto dict = load();
    // Copies the leading entries so that fixed-size tables of different types compare with one
    // kind of vector. The count must not exceed the length of the table, as nothing checks it.
    const auto first = [](const auto& list, size_t count) {
        return std::vector<int32_t>(list.begin(), list.begin() + count);
    };
    // Gakken 1, 2, 3; then the second kanji with Gakken 1 and the unnumbered ones in order.
    EXPECT_EQ(first(kByGakken, 10), (std::vector<int32_t> { 1, 4, 0, 2, 3, 5, 6, 7, 8, -1 }));
    // Kanji without a stroke count are left out; the unfilled end holds -1.
    EXPECT_EQ(first(kByStrokes, 9), (std::vector<int32_t> { 0, 3, 4, 2, 7, 1, 8, -1, -1 }));
    // The radicals in this order are 7, 30, 30, 38, 38, 162 and 170. Within radical 30 kanji 4
    // with 9 strokes comes before kanji 1 with 10. Kanji 6 has radical 64 but no stroke count, so
    // it is missing here too.
    EXPECT_EQ(first(kByRadical, 9), (std::vector<int32_t> { 0, 4, 1, 2, 7, 8, 3, -1, -1 }));
    EXPECT_EQ(dict->maxStrokes(), 10);
    // This is the highest radical number in use, not how many different radicals occur: the
    // fixture has six of them.
    EXPECT_EQ(dict->radicalCount(), 170);
    // Entry n - 1 belongs to n strokes and names the first kanji of that group in kByStrokes.
    // Counts 1 to 6 have none and stay -1; 7, 8, 9 and 10 strokes begin with kanji 0, 3, 4 and 1.
    EXPECT_EQ(
        first(firstOfStrokes, 10), (std::vector<int32_t> { -1, -1, -1, -1, -1, -1, 0, 3, 4, 1 }));
    EXPECT_EQ(firstOfRadical[6], 0);
    EXPECT_EQ(firstOfRadical[29], 4);
    EXPECT_EQ(firstOfRadical[63], -1); // its only kanji has no stroke count
    EXPECT_EQ(firstOfRadical[169], 3);
    // Members are counted apart from the sorted list. Radical 30 has kanji 1 and 4, and radical 64
    // counts kanji 6 although that kanji has no stroke count and heads no group.
    EXPECT_EQ(radMembers[29], 2);
    EXPECT_EQ(radMembers[63], 1);
    // The index keeps only the entries before the last major radical: none here.
    EXPECT_EQ(dict->majorRadicals(), 0);
    EXPECT_EQ(radByMembers[0], -1);
    // Fills radByMembers with the first kanji of each radical, the radicals with most members in
    // front and equal ones by number. Radicals 30 and 38 have two members each and give 4 and 2;
    // then 7, 64, 162 and 170 give 0, -1, 8 and 3.
    dict->CountRadicalMembers();
    EXPECT_EQ(first(radByMembers, 6), (std::vector<int32_t> { 4, 2, 0, -1, 8, 3 }));
    EXPECT_EQ(dict->maxGakken(), 3);
    EXPECT_EQ(dict->maxGrade(), 9);

    // Only the kanji that stands first in its radical group answers with the radical. Kanji 4
    // heads radical 30, so kanji 1 of the same radical gives 0, as do kanji 6, which is in no
    // group, and a negative number.
    EXPECT_EQ(dict->RadicalOfHead(0), 7);
    EXPECT_EQ(dict->RadicalOfHead(4), 30);
    EXPECT_EQ(dict->RadicalOfHead(1), 0);
    EXPECT_EQ(dict->RadicalOfHead(6), 0);
    EXPECT_EQ(dict->RadicalOfHead(-1), 0);
}

TEST_F(KanjiDictTest, ADictionaryStartsWithEmptyKanjiLists)
{
    // Comparing the count of -1 with the full table size also catches a single leftover entry
    // anywhere in a list.
    const auto emptyLists = [](const KanjiTableSet& tables) {
        for (const auto* list : { &tables.byGakken, &tables.byStrokes, &tables.byRadical }) {
            if (std::count(list->begin(), list->end(), -1) != kMaxKanji)
                return false;
        }
        return true;
    };
    // A dictionary made after another one filled the loaded lists empties them again.
    {
        const auto dict = load();
        // Without this check the test would pass even if the first load had filled nothing that
        // could be emptied.
        ASSERT_FALSE(emptyLists(gKanjiTables));
    }
    // Only the constructor runs here, with no MakeIndex after it, so the emptying has to be its
    // work.
    const TKanjiDict fresh(dictPath().c_str());
    EXPECT_TRUE(emptyLists(gKanjiTables));
    // So does a set of tables made for a build apart.
    EXPECT_TRUE(emptyLists(*std::make_unique<KanjiTableSet>()));
}

TEST_F(KanjiDictTest, KeyTableListsTheKanjiOfEachWordStart)
{
    const auto dict = load();
    struct Case {
        std::string key;
        std::vector<int32_t> kanji;
    };
    // A kanji is expected once per key and in ascending number, however many of its words start
    // with that key. The last key occurs nowhere and must give an empty run.
    const Case cases[] = {
        { sjis("亜"), { 0 } }, // the kanji's own code
        { sjis("ア"), { 0, 1, 2, 3, 4, 6 } }, // a reading by its first kana
        { sjis("あ"), { 4, 8 } },
        { sjis("つ"), { 0 } },
        { "t1", { 0 } }, // the name-reading marker
        { "as", { 0 } }, // {Asia}, lower-cased
        { "ou", { 0 } }, // {-ous}: the letters after the hyphen
        { "pa", { 4 } },
        { "pu", { 6 } },
        { "xx", { 7 } },
        { "zz", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(kanjiOfKey(*dict, key(c.key)), c.kanji) << utf8FromSjis(c.key);
    // There is one address for each 16-bit code and no closing one after them. A run ends where
    // the next begins, and the last ends with the table, so the final address may equal the table
    // count but not exceed it.
    EXPECT_EQ(dict->kCodeAddr().size(), 0x10000u);
    EXPECT_LE(dict->kCodeAddr().back(), dict->kCodeTableCount());
}

TEST_F(KanjiDictTest, KeyLookUpsKeepReadingTheIndexLoadedOnceItIsReplaced)
{
    // The key table is read where it lies in the index file: a rebuild renames a new file over
    // it, and the loaded dictionary goes on answering from the one it read.
    const auto dict = load();
    // One key of each kind is read before the swap: the code of a kanji, a kana reading and a
    // Latin word. They are read again afterwards.
    const std::vector<int32_t> own = kanjiOfKey(*dict, key(sjis("亜")));
    const std::vector<int32_t> kana = kanjiOfKey(*dict, key(sjis("ア")));
    const std::vector<int32_t> latin = kanjiOfKey(*dict, key("pa"));
    ASSERT_EQ(kana, (std::vector<int32_t> { 0, 1, 2, 3, 4, 6 }));

    const auto replacement = mDir.file("kanjidic.idxn.new");
    // The replacement has the same size but holds only 0xFF bytes, so a read that went to the new
    // file would not fail but give different entries, which the comparisons below would notice.
    writeFile(replacement, std::string(readFile(indexPath()).size(), '\xFF'));
    std::filesystem::rename(replacement, indexPath());
    EXPECT_EQ(kanjiOfKey(*dict, key(sjis("亜"))), own);
    EXPECT_EQ(kanjiOfKey(*dict, key(sjis("ア"))), kana);
    EXPECT_EQ(kanjiOfKey(*dict, key("pa")), latin);
    EXPECT_TRUE(kanjiOfKey(*dict, 0xFFFF).empty()); // the last code's run ends with the table
}

TEST_F(KanjiDictTest, KeysPast99PerKanjiAreNotListed)
{
    // Five first letters with 24 second letters each. The letters a to d make 96 words, then ea,
    // eb and ec are the 97th to 99th, which leaves ed as the first one past the limit.
    std::string meanings;
    for (char a = 'a'; a <= 'e'; ++a) {
        for (char b = 'a'; b <= 'x'; ++b)
            meanings += std::string(" {") + a + b + "}"; // 120 distinct keys
    }
    writeFile(dictPath(), sjis("# header\r亜 3021 B1 S7" + meanings + "\r"));
    const auto dict = load();
    int listed = 0;
    // Walking through the whole code range counts each pair of key and kanji once. With a single
    // kanji in the file the sum is the number of keys it was given.
    for (uint32_t code = 0; code < 0x10000; ++code)
        listed += kanjiOfKey(*dict, static_cast<uint16_t>(code)).size();
    EXPECT_EQ(listed, TKanjiDict::kMaxKeysPerKanji);
    EXPECT_EQ(kanjiOfKey(*dict, key("ec")), std::vector<int32_t> { 0 }); // the 99th word
    EXPECT_TRUE(kanjiOfKey(*dict, key("ed")).empty());
}

TEST_F(KanjiDictTest, WritesTheIndexFilesAndReadsThemOnTheNextStart)
{
    TableSnapshot built;
    {
        // The inner scope destroys the first dictionary, so the later load has to take its tables
        // from the files, as a new start would.
        const auto dict = load();
        built = TableSnapshot::of(*dict);
    }
    const std::string index = readFile(indexPath());
    // The fixed header takes 28 bytes. The check must stop the test when it fails, since the reads
    // below go to fixed offsets without looking at the length.
    ASSERT_GT(index.size(), 28u);
    // The header begins with three big-endian numbers: a stamp made of the kanjidic's size plus 1,
    // the index's own size and the number of kanji.
    EXPECT_EQ(readBigEndian32(index.data()), std::filesystem::file_size(dictPath()) + 1);
    EXPECT_EQ(readBigEndian32(index.data() + 4), index.size());
    EXPECT_EQ(readBigEndian32(index.data() + 8), 9u);

    // The line-offset file: the start of each kanji line, in host order.
    const std::string lines = readFile(mDir.file("kanjidic.idxl"));
    ASSERT_EQ(lines.size(), 9 * sizeof(int32_t));
    const std::string text = readFile(dictPath());
    std::vector<int32_t> offsets(9);
    // The offsets are stored in the machine's byte order, unlike the index, so a plain copy gives
    // usable numbers.
    std::memcpy(offsets.data(), lines.data(), lines.size());
    EXPECT_EQ(text.substr(offsets[0], 2), sjis("亜"));
    EXPECT_EQ(text.substr(offsets[8], 2), sjis("逢"));
    EXPECT_EQ(text[offsets[5] - 1], '\r');

    // Only the line offsets are removed. The index stays valid, so the second load must give the
    // same tables, leave the index bytes as they are and still write the offsets afresh.
    std::filesystem::remove(mDir.file("kanjidic.idxl"));
    const auto again = load();
    EXPECT_EQ(TableSnapshot::of(*again), built);
    EXPECT_EQ(readFile(indexPath()), index);
    EXPECT_EQ(readFile(mDir.file("kanjidic.idxl")), lines); // written again when missing
}

TEST_F(KanjiDictTest, AStaleOrDamagedIndexIsRebuilt)
{
    TableSnapshot built;
    {
        const auto dict = load();
        built = TableSnapshot::of(*dict);
    }
    const std::string index = readFile(indexPath());
    // Returns a patched copy, since the bytes are taken by value: each case starts from the intact
    // index. The shifts 24, 16, 8 and 0 write the value in big-endian order, as the index stores
    // it.
    const auto set32 = [](std::string bytes, size_t offset, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<char>(value >> (24 - 8 * i));
        return bytes;
    };
    const size_t n = 9;
    // Skips the header, 44 bytes for each of the 9 kanji, then the lists for 10 stroke counts, 170
    // radicals and 0 major radicals: 28 + 396 + 40 + 1020 + 0 = 1484. These counts come from the
    // fixture and must change with it.
    const size_t countOffset = 28 + 44 * n + 4 * 10 + 6 * 170 + 4 * 0;
    // The key count takes 4 bytes and the addresses 4 for each of the 65536 codes, so the key
    // entries start at 1484 + 4 + 262144 = 263632. The last address lies just before that.
    const size_t tableOffset = countOffset + 4 + 4 * 0x10000;
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each case breaks one rule and leaves the rest intact, so a check that is missing shows up
    // under its own name. Several values are the nearest wrong ones: 9 where kanji go from 0 to 8,
    // 171 major radicals where there are 170 radicals, and a last address one past the key count.
    const Case cases[] = {
        { "cut short", index.substr(0, index.size() - 10) },
        { "only a header", index.substr(0, 20) },
        { "another stamp", set32(index, 0, 12345) },
        { "7001 kanji", set32(index, 8, 7001) },
        { "101 stroke counts", set32(index, 24, 101) },
        { "301 radicals", set32(index, 16, 301) },
        { "more major radicals than radicals", set32(index, 20, 171) },
        { "a key table past the end", set32(index, countOffset, 0x7FFFFFFF) },
        { "a line past the kanjidic", set32(index, 28 + 4 * 8, 0x00FFFFFF) },
        { "a key entry that is no kanji", set32(index, tableOffset, 9) },
        { "a descending key address", set32(index, countOffset + 4 + 4 * 100, 0x00FFFFFF) },
        { "a negative first key address", set32(index, countOffset + 4, 0xFFFFFFFF) },
        { "a last key address past the key table",
            set32(index, tableOffset - 4, readBigEndian32(index.data() + countOffset) + 1) },
        { "a sorted entry past the kanji", set32(index, 28 + 32 * n, 9) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(indexPath(), c.bytes);
        // The dictionary of the round is destroyed before the next damaged index is written. The
        // load must end with exactly the bytes and tables of the first build, which shows that
        // nothing of the damaged file was kept.
        const auto dict = load();
        EXPECT_EQ(readFile(indexPath()), index);
        EXPECT_EQ(TableSnapshot::of(*dict), built);
    }
}

TEST_F(KanjiDictTest, ADifferentKanjidicMakesTheIndexStale)
{
    // The returned dictionary is dropped at once; the call is made for the index it leaves on
    // disk. The added line then changes the size of the kanjidic and so the stamp expected of the
    // index.
    load();
    writeFile(
        dictPath(), fixtureKanjidic() + sjis("葵 3030 U8475 B140 S12 P2-3-9 キ あおい") + "\r");
    const auto dict = load();
    EXPECT_EQ(dict->kanjiCount(), 10);
    EXPECT_EQ(kStrokes[9], 12);
    EXPECT_EQ(
        readBigEndian32(readFile(indexPath()).data()), std::filesystem::file_size(dictPath()) + 1);
}

TEST_F(KanjiDictTest, AFirstLineThatIsAKanjiIsSkippedAsTheHeader)
{
    writeFile(dictPath(), sjis("亜 3021 U4e9c B1 C7 S7\r唖 3022 U5516 B30 S10\r"));
    const auto dict = load();
    ASSERT_EQ(dict->kanjiCount(), 1);
    // Kanji 0 is now 唖 from the second line: the first line is dropped by its position, without a
    // look at what it holds.
    EXPECT_EQ(kUnicode[0], 0x5516);
}

TEST_F(KanjiDictTest, ReindexReadsANewKanjidicAndLeavesTheIndexForOneRebuild)
{
    const auto dict = load();
    const auto other = mDir.file("kanjidic2");
    writeFile(other, sjis("# other\r葵 3030 U8475 B140 C140 S12 P2-3-9 キ あおい\r"));
    ASSERT_TRUE(dict->Reindex(other.c_str(), nullptr));
    EXPECT_EQ(dict->kanjiCount(), 1);
    EXPECT_EQ(kUnicode[0], 0x8475);
    // Radical 140 sits at index 139 of the component table. The table counts components from 1,
    // while the value kept for a kanji counts from 0, hence the subtraction.
    EXPECT_EQ(kRadicalComponent[0], radComponent[139] - 1);
    EXPECT_EQ(kanjiIndexOfSjisCode(static_cast<uint16_t>(key(sjis("葵")))), 0);
    const std::string index = readFile(mDir.file("kanjidic2.idxn"));
    // Reindex stamps the file with the plain size of the kanjidic, one less than MakeIndex
    // expects. That mismatch makes the next start build the index once more, after which the stamp
    // carries the extra 1.
    EXPECT_EQ(readBigEndian32(index.data()), std::filesystem::file_size(other));

    TKanjiDict next(other.c_str());
    // Points to a local of this test; TearDown clears the pointer before another test can use it.
    gKanjiDict = &next;
    ASSERT_EQ(next.MakeIndex(nullptr), 1);
    EXPECT_EQ(readBigEndian32(readFile(mDir.file("kanjidic2.idxn")).data()),
        std::filesystem::file_size(other) + 1);
}

TEST_F(KanjiDictTest, ARebuildApartLeavesTheLoadedTablesAloneUntilTheDictionaryTakesIt)
{
    const auto dict = load();
    // A full copy of the loaded tables, kept on the heap because of its size, to prove later that
    // the separate build did not write into them.
    const auto loaded = std::make_unique<KanjiTableSet>(gKanjiTables);
    const int32_t count = dict->kanjiCount();
    const auto other = mDir.file("kanjidic2");
    writeFile(other, sjis("# other\r葵 3030 U8475 B140 C140 S12 P2-3-9 キ あおい\r"));

    // A cancelled build gives nothing and leaves no index behind.
    CancelToken stop;
    // Cancelled before the build starts, so the outcome does not depend on timing. The scope makes
    // the token the current one for this thread's build only, and the build after it runs
    // normally.
    stop.cancel();
    {
        const CancelScope scope(stop);
        EXPECT_EQ(TKanjiDict::BuildApart(other.c_str(), nullptr), nullptr);
    }
    EXPECT_FALSE(std::filesystem::exists(mDir.file("kanjidic2.idxn")));

    const std::unique_ptr<TKanjiDict> built = TKanjiDict::BuildApart(other.c_str(), nullptr);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->kanjiCount(), 1);
    // Until the adoption the new kanjidic must be invisible: the tables, the count and the look-up
    // by code still answer for the old one, which has no 葵.
    EXPECT_TRUE(gKanjiTables == *loaded);
    EXPECT_EQ(dict->kanjiCount(), count);
    EXPECT_EQ(kanjiIndexOfSjisCode(static_cast<uint16_t>(key(sjis("葵")))), -1);

    // From here on the dictionary answers for the new file: count, tables, reverse look-up and
    // path change together. Entry 1 must be 0 again, because the old dictionary had nine kanji and
    // the new one has a single one.
    dict->AdoptIndex(*built);
    EXPECT_EQ(dict->kanjiCount(), 1);
    EXPECT_EQ(kUnicode[0], 0x8475);
    EXPECT_EQ(kUnicode[1], 0);
    EXPECT_EQ(kanjiIndexOfSjisCode(static_cast<uint16_t>(key(sjis("葵")))), 0);
    EXPECT_STREQ(dict->GetPath(), other.c_str());
    // The entries come from the new text.
    EXPECT_TRUE(dict->EntrySummary(0).startsWith(QStringLiteral("葵"))) << dict->EntrySummary(0).toStdString();

    // The file replaced in place by other content of the same length, as an install does: the
    // whole text and the entries follow it, not the text held before.
    const std::string replaced = sjis("# other\r葉 3030 U8449 B140 C140 S12 P2-3-9 キ あおい\r");
    // With equal lengths a check of the file size alone cannot tell the two files apart, so the
    // test would lose its point if the strings ever differed in size.
    ASSERT_EQ(replaced.size(), sjis("# other\r葵 3030 U8475 B140 C140 S12 P2-3-9 キ あおい\r").size());
    int64_t length = 0;
    // Asking for the text first makes the dictionary hold the old content, which is what the
    // adoption below has to replace.
    ASSERT_NE(dict->GetText(length), nullptr);
    writeFile(other, replaced);
    const std::unique_ptr<TKanjiDict> rebuilt = TKanjiDict::BuildApart(other.c_str(), nullptr);
    ASSERT_NE(rebuilt, nullptr);
    dict->AdoptIndex(*rebuilt);
    const char* text = dict->GetText(length);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text, static_cast<size_t>(length)), replaced);
    EXPECT_TRUE(dict->EntrySummary(0).startsWith(QStringLiteral("葉 on: キ kun: あおい")))
        << dict->EntrySummary(0).toStdString();
}

TEST_F(KanjiDictTest, TheEngineHooksFollowTheLoadedDictionary)
{
    gKanjiDict = nullptr;
    EXPECT_EQ(kanjiIndexOfSjisCode(0x889F), -1);
    {
        const auto dict = load();
        struct Case {
            uint16_t code;
            int kanji;
        };
        // 0x889F is the lowest kanji code of the fixture and 0x889E lies one before it. The two
        // codes at 0xEAA5 and 0xEAA6 must give -1 as well instead of some kanji's number.
        for (const Case& c : { Case { 0x889F, 0 }, Case { 0x889E, -1 }, Case { 0xEAA5, -1 },
                 Case { 0xEAA6, -1 }, Case { key(sjis("阿")), 3 } })
            EXPECT_EQ(kanjiIndexOfSjisCode(c.code), c.kanji) << std::hex << c.code;
        EXPECT_EQ(KanjiIndexService::current()->kanjiGrade(0), 8);
        EXPECT_EQ(KanjiIndexService::current()->kanjiGrade(9), 0); // past the loaded kanji
        // Stops the test on a wrong size, since the next check reads entry 3.
        ASSERT_EQ(gKanjiUnicodeCodes.size(), 9u);
        EXPECT_EQ(gKanjiUnicodeCodes[3], 0x963F);

        gKanjiDict = nullptr; // no kanji dictionary: no kanji numbers
        EXPECT_EQ(kanjiIndexOfSjisCode(0x889F), -1);
        // Published again so that the end of the scope is tested with this dictionary in place:
        // destroying it must clear the pointer, the look-up and the grades, which the checks after
        // the scope expect.
        gKanjiDict = dict.get();
    }
    EXPECT_EQ(gKanjiDict, nullptr);
    EXPECT_EQ(kanjiIndexOfSjisCode(0x889F), -1);
    EXPECT_EQ(KanjiIndexService::current()->kanjiGrade(0), 0);
}

TEST_F(KanjiDictTest, OtherThreadsAskForKanjiNumbersWhileTheDictionaryIndexesAndAdoptsARebuild)
{
    // Any dictionary's renderer asks on a worker while the kanji dictionary fills its tables
    // at start-up and later takes a rebuilt index: it sees no kanji or the loaded ones.
    resetReverseKanjiTableForTesting();
    // Each ask before the load says the list is empty.
    QLoggingCategory::setFilterRules(QStringLiteral("yomira.util.unichars.warning=false"));
    const uint16_t ah = key(sjis("阿"));
    TKanjiDict dict(dictPath().c_str());
    gKanjiDict = &dict;
    std::atomic<bool> done { false };
    std::atomic<int> unexpected { 0 };
    std::thread renderer([&] {
        while (!done.load()) {
            const int byCode = kanjiIndexOfSjisCode(ah);
            const int byUnicode = kanjiIndexForUnicode(0x963F);
            // The two look-ups say "no kanji" differently: -1 by code but 0 by Unicode. Any answer
            // other than that or kanji 3 is counted, so each round adds 0, 1 or 2.
            unexpected += (byCode != -1 && byCode != 3) + (byUnicode != 0 && byUnicode != 3);
        }
    });
    // Results are kept in variables and checked only after the join. An ASSERT that returned early
    // would destroy a running std::thread, and that ends the whole process.
    const bool indexed = dict.MakeIndex(nullptr) == 1;
    const std::unique_ptr<TKanjiDict> rebuilt = TKanjiDict::BuildApart(dictPath().c_str(), nullptr);
    if (rebuilt)
        dict.AdoptIndex(*rebuilt);
    done = true;
    renderer.join();
    QLoggingCategory::setFilterRules({});
    EXPECT_TRUE(indexed);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(unexpected.load(), 0);
    EXPECT_EQ(kanjiIndexOfSjisCode(ah), 3);
    EXPECT_EQ(kanjiIndexForUnicode(0x963F), 3);
    // The dictionary is a local here, so the pointer has to be cleared before it goes out of
    // scope. The reverse table is emptied for the tests that follow.
    gKanjiDict = nullptr;
    resetReverseKanjiTableForTesting();
}

TEST_F(KanjiDictTest, JlptLevelsComeFromTheResource)
{
    {
        // Constructing the dictionary is enough to read the levels; no index is made. Without the
        // resource file they are 0.
        TKanjiDict dict(dictPath().c_str());
        EXPECT_EQ(kJlptLevel[0], 0);
    }
    // The resource holds one byte per kanji in kanji order. The length is given explicitly because
    // the zero in the middle would otherwise end the string after one byte. Kanji past the end of
    // the file, such as 3, have level 0.
    writeFile(mResources.file("jlptlev"), std::string("\x01\x00\x04", 3));
    TKanjiDict dict(dictPath().c_str());
    EXPECT_EQ(kJlptLevel[0], 1);
    EXPECT_EQ(kJlptLevel[1], 0);
    EXPECT_EQ(kJlptLevel[2], 4);
    EXPECT_EQ(kJlptLevel[3], 0);
}

TEST_F(KanjiDictTest, MissingKanjiDataEndsTheProcess)
{
    // The block runs in a child process, so neither the exit nor the redirected descriptor reaches
    // the test program. The pattern is matched against the child's standard error only, hence the
    // redirection.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO); // the message goes to standard output
            TKanjiDict dict(mDir.file("nothing-here").c_str());
            dict.MakeIndex(nullptr);
        },
        testing::ExitedWithCode(EXIT_FAILURE), "FatalError Can't open kanjidic");
}

} // namespace
