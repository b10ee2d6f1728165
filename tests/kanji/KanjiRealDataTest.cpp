// The kanji dictionary over the Debian kanjidic, with the resources the build generated into
// share/yomira from the Debian data, the radkfile and KanjiVG.

#include "KanjiEntryFixture.h"
#include "KanjiTestSupport.h"

#include "engine/prefs/KanjiIndexService.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/SjisConversions.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiEntryText.h"
#include "kanji/KanjiHookInstall.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjiTables.h"
#include "kanji/RadTable.h"
#include "util/files/FileManagerUtils.h"
#include "util/text/UniChars.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// The resource the build generated, or nothing when the build lacked its inputs.
std::optional<std::filesystem::path> generatedResource(const std::string& name)
{
    // No separator is put between the two parts, so resourcesPath() has to end in one.
    const std::filesystem::path path = resourcesPath().toStdString() + name;
    // With an error_code, a path that can't be examined gives false instead of an exception, and
    // so counts as missing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? std::optional(path) : std::nullopt;
}

// A macro because GTEST_SKIP returns from the function it stands in, which must be the test body
// itself. The optional gets a name of its own since var is a reference into it and needs it alive.
// It expands to several statements, so it can't be the body of an if without braces.
#define REQUIRE_GENERATED(var, name)                                                               \
    const auto var##Found = generatedResource(name);                                               \
    if (!var##Found)                                                                               \
        GTEST_SKIP() << "generated resource \"" << (name)                                          \
                     << "\" is missing: run scripts/setup.sh, then build";                         \
    const std::filesystem::path& var = *var##Found

// Puts the lead byte high, so 亜, bytes 88 9F, becomes 0x889F. Each char goes through uint8_t
// first, since a signed char of 0x80 or more would extend its sign into the upper bits. The string
// must hold a whole two-byte character.
uint16_t codeOf(const std::string& sjisBytes)
{
    return static_cast<uint16_t>(
        (static_cast<uint8_t>(sjisBytes[0]) << 8) | static_cast<uint8_t>(sjisBytes[1]));
}

// Gives each test its own copy of the kanjidic in a temporary directory. Loading leaves index
// files beside the dictionary, so the copy keeps the source directory unchanged and makes each
// test start without an index.
class KanjiRealData : public testing::Test {
protected:
    void SetUp() override
    {
        const auto kanjidic = realDataFile("kanjidic");
        // A skip here also keeps the test body from running, while TearDown still runs.
        if (!kanjidic)
            GTEST_SKIP() << "real data file \"kanjidic\" is missing: run scripts/setup.sh";
        if (!generatedResource("kanji_info/patTab.res"))
            GTEST_SKIP() << "the generated kanji_info is missing: run scripts/setup.sh, then build";
        mSource = *kanjidic;
        std::filesystem::copy_file(mSource, dictPath());
    }
    void TearDown() override
    {
        // The dictionary is a local of the test body and already destroyed here, so the global
        // pointer and the hooks must not carry over into the next test.
        gKanjiDict = nullptr;
        removeKanjiHooks();
    }

    std::filesystem::path dictPath() const { return mDir.file("kanjidic"); }

    // The caller owns the dictionary and keeps it in a local for the whole test, even where the
    // name is used little: the lookups are free functions that take no dictionary and work on the
    // loaded one.
    std::unique_ptr<TKanjiDict> load() { return loadKanjiDictionary(dictPath()); }

    TempDir mDir;
    std::filesystem::path mSource;
};

TEST_F(KanjiRealData, TheDebianKanjidicLoadsAndItsIndexIsReadOnTheNextStart)
{
    // A snapshot outlives the inner block, where the first dictionary is destroyed before the
    // second load. That load finds the index files the first one left, and its tables must come
    // out the same.
    TableSnapshot built;
    {
        const auto dict = load();
        ASSERT_EQ(dict->kanjiCount(), 6355);
        built = TableSnapshot::of(*dict);
    }
    ASSERT_TRUE(std::filesystem::exists(mDir.file("kanjidic.idxn")));
    // One 32-bit entry for each kanji: 6355 * 4 = 25420 bytes.
    EXPECT_EQ(std::filesystem::file_size(mDir.file("kanjidic.idxl")), 6355 * sizeof(int32_t));
    const std::string index = readFile(mDir.file("kanjidic.idxn"));

    const auto dict = load();
    EXPECT_EQ(TableSnapshot::of(*dict), built);
    EXPECT_EQ(readFile(mDir.file("kanjidic.idxn")), index);

    // The JLPT levels per kanji equal the J fields of the file.
    std::ifstream in(mSource, std::ios::binary);
    // Slot 0 stays unused here, so that a level is its own index. The blanks on both sides of the
    // searched field keep longer fields that merely contain it from counting.
    std::array<int, 5> inFile {};
    for (std::string line; std::getline(in, line);) {
        for (int level = 1; level <= 4; ++level)
            inFile[level] += line.find(" J" + std::to_string(level) + " ") != std::string::npos;
    }
    // Here slot 0 takes the kanji without a level: 6355 - (1207 + 739 + 181 + 103) = 4125.
    std::array<int, 5> loaded {};
    for (int k = 0; k < dict->kanjiCount(); ++k) {
        // Asserted, not just expected, because the value indexes the five-slot array two lines on.
        ASSERT_GE(kJlptLevel[k], 0);
        ASSERT_LE(kJlptLevel[k], 4);
        ++loaded[kJlptLevel[k]];
    }
    for (int level = 1; level <= 4; ++level)
        EXPECT_EQ(loaded[level], inFile[level]) << level;
    EXPECT_EQ(loaded[1], 1207);
    EXPECT_EQ(loaded[2], 739);
    EXPECT_EQ(loaded[3], 181);
    EXPECT_EQ(loaded[4], 103);
}

TEST_F(KanjiRealData, CodesAndLookups)
{
    const auto dict = load();
    // The codes at both ends of the table, and one outside each end.
    EXPECT_EQ(kanjiIndexOfSjisCode(0x889F), 0);
    EXPECT_EQ(kanjiIndexOfSjisCode(0x889E), -1);
    EXPECT_EQ(kanjiIndexOfSjisCode(0xEAA6), -1);
    EXPECT_EQ(kanjiIndexOfSjisCode(0xEAA4), 6354);
    ASSERT_EQ(gKanjiUnicodeCodes.size(), 6355u);

    const int32_t one = kanjiIndexOfCString(sjis("一").c_str());
    ASSERT_GE(one, 0);
    EXPECT_EQ(KanjiIndexService::current()->kanjiGrade(one), 1);
    // The first byte is the length, 5 for "u4e00", and zeros follow the text.
    std::array<unsigned char, 8> unicode = { 5, 'u', '4', 'e', '0', '0', 0 };
    EXPECT_EQ(findKanjiByIndexCode(unicode.data()), one);
    // The lookup works in the caller's buffer: "0x" now covers the length byte and the 'u'. A code
    // therefore has to be writable and can't be used for a second search as it stands.
    EXPECT_EQ(std::memcmp(unicode.data(), "0x", 2), 0);
    EXPECT_EQ(kanjiRadicalCode(kanjiIndexOfCString(sjis("語").c_str())), codeOf(sjis("言")));
    EXPECT_EQ(kanjiRadicalStrokeCount(kanjiIndexOfCString(sjis("語").c_str())), 7);

    // The SKIP search finds the lines with such a code (this kanjidic may carry none).
    std::ifstream in(mSource, std::ios::binary);
    // Counts lines, not occurrences. The hyphen after the 2 keeps codes such as 1-20-1 out, just
    // as the search compares whole parts.
    int32_t withCode = 0;
    for (std::string line; std::getline(in, line);)
        withCode += line.find(" P1-2-") != std::string::npos;
    std::array<unsigned char, 8> skip = { 4, 'p', '1', '-', '2', 0 };
    // Room for more than the 6355 kanji, so the capacity can't cut the number found.
    std::vector<int32_t> found(7000);
    EXPECT_EQ(findKanjiBySkipCode(skip.data(), found.data(), 7000), withCode);
}

TEST_F(KanjiRealData, EveryKanjiStringRoundTripsThroughItsNumberAndCode)
{
    const auto dict = load();
    ASSERT_EQ(dict->kanjiCount(), 6355);
    for (int32_t n = 0; n < dict->kanjiCount(); ++n) {
        const QString kanji = kanjiStringForIndex(n);
        // One UTF-16 unit for each kanji. The asserts end the loop at the first bad kanji instead
        // of reporting thousands.
        ASSERT_EQ(kanji.size(), 1) << n;
        ASSERT_EQ(kanjiIndexOfString(kanji), n) << n;
        ASSERT_EQ(sjisCodeOfString(kanji), kSjisCode[n]) << n;
    }
    EXPECT_EQ(kanjiStringForIndex(0), u"亜"_qs);
    EXPECT_TRUE(kanjiStringForIndex(6355).isNull());
}

TEST_F(KanjiRealData, EveryKanjiListsItsRadicalsComponentFirst)
{
    const auto dict = load();
    ASSERT_EQ(patternCount, 440);
    ASSERT_EQ(descriptorList.size(), 6355u);
    for (int32_t k = 0; k < dict->kanjiCount(); ++k) {
        const KanjiComponents& list = descriptorList[static_cast<size_t>(k)];
        ASSERT_GE(list.count, 1) << k;
        ASSERT_LE(list.count, kComponentsPerKanji) << k;
        // Component numbers in the list are one-based, hence the - 1 into patternList. Kanji whose
        // radical number is outside the classical range have no radical to compare and are passed
        // over.
        if (kRadical[k] >= 1 && kRadical[k] <= kClassicalRadicals) {
            EXPECT_EQ(patternList[list.components[0] - 1].radical, kRadical[k]) << k;
        }
    }
    // 活: water as 氵, radical 85's second form.
    const auto& water
        = descriptorList[static_cast<size_t>(kanjiIndexOfCString(sjis("活").c_str()))];
    // radComponent holds the one-based number of a radical's first form, at the slot of the
    // radical number less one. The second form comes right after it, hence + 1.
    EXPECT_EQ(water.components[0], radComponent[84] + 1);
    // Slot 8 is radical 9. The reading is length-prefixed, so its first byte is the byte count: 4
    // for two kana in Shift-JIS.
    EXPECT_EQ(dict->radTable()->radicalRecords()[8].reading[0], sjis("ひと").size());
    EXPECT_EQ(radStrokes[85], 4);
    // kRadicalComponent is zero-based where radComponent is one-based, hence the - 1.
    EXPECT_EQ(kRadicalComponent[0], radComponent[6] - 1); // 亜, radical 7
}

TEST(KanjiResourcesRealData, RadicalFormsExampleWordsAndJlptLists)
{
    // Each resource is required just before its use, so a missing one skips only the checks from
    // there on.
    REQUIRE_GENERATED(multirad, "multirad.txt");
    std::istringstream lines(readFile(multirad));
    std::vector<std::string> radicals;
    for (std::string line; std::getline(lines, line);)
        radicals.push_back(line);
    // The order of lines matters: radical r is on line r, at index r - 1.
    ASSERT_EQ(radicals.size(), 214u);
    EXPECT_EQ(radicals[84], "85 水氵氺");
    EXPECT_EQ(radicals[8], "9 人亻");

    REQUIRE_GENERATED(samples, "kanjiSamples.txt");
    std::istringstream words(readFile(samples));
    int count = 0;
    for (std::string line; std::getline(words, line); ++count) {
        ASSERT_NE(line.find("(P)"), std::string::npos) << utf8FromSjis(line);
        bool kanji = false;
        // Looks at the first three two-byte characters, i = 0, 2 and 4. Kanji lead bytes start at
        // 0x88, above those of the kana, 0x82 and 0x83. The bound on line.size() keeps a short
        // line from being read past its end.
        for (size_t i = 0; i + 1 < 6 && i + 1 < line.size(); i += 2)
            kanji = kanji || static_cast<uint8_t>(line[i]) >= 0x88;
        ASSERT_TRUE(kanji) << utf8FromSjis(line);
    }
    EXPECT_GT(count, 10000);

    const std::array<size_t, 4> levels = { 1207, 739, 181, 103 };
    for (int level = 1; level <= 4; ++level) {
        // The names the macro declares belong to one pass of the loop, so each level can reuse
        // them.
        REQUIRE_GENERATED(list, "jlpt_kanji/jlpt" + std::to_string(level));
        // Two bytes for each kanji: level 1 has 1207 and so 2414 bytes.
        EXPECT_EQ(std::filesystem::file_size(list), 2 * levels[level - 1]) << level;
    }
    REQUIRE_GENERATED(jlptlev, "jlptlev");
    EXPECT_EQ(std::filesystem::file_size(jlptlev), 6355u);
}

TEST_F(KanjiRealData, TheEntryOfAsiaShowsItsNumbersReadingsAndMeanings)
{
    const auto dict = load();
    const int32_t asia = kanjiIndexOfCString(sjis("亜").c_str());
    ASSERT_EQ(asia, 0);
    CStyleTextHandler handler(16384, 200);
    ASSERT_EQ(dict->AppendEntry(asia, &handler), 0);
    std::string text;
    std::string okurigana;
    for (const auto& [piece, style] : styledPieces(handler)) {
        text += piece;
        // Okurigana is told apart by its colour alone. The reading つ.ぐ loses its dot in the entry,
        // and only the ぐ after it has this colour.
        if (style.color.blue == 0xCCCC)
            okurigana += piece;
    }
    // Eleven bytes: eight of label and blanks, then the three of 亜 in UTF-8.
    EXPECT_EQ(text.substr(0, 11), "kanji:  亜");
    // A \r at both ends pins a whole line, so an extra reading on it would fail the search.
    for (const char* part : { "  strokes: 7", "    grade: 8 ", "     JLPT: 1 ",
             "\rradical: ", "\ron:  ア\r", "\rkun: つぐ\r", "\rnanori: や, つぎ, つぐ\r",
             "\rmeaning:  Asia,  rank next,  come after,  -ous\r" })
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    EXPECT_EQ(okurigana, "ぐ");
}

TEST_F(KanjiRealData, SearchesFindWaterByItselfByMeaningAndByReading)
{
    const auto dict = load();
    const std::string water = sjis("水");
    const auto lineOf = [&](const std::string& kanji) {
        // Zero-filled, so that a read which writes nothing gives an empty string.
        char line[kKanjiLineBufferSize] = {};
        dict->ReadKanjiLine(kanjiIndexOfCString(kanji.c_str()), line, sizeof line);
        return std::string(line);
    };
    const auto lowered = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return text;
    };
    SearchSettings settings;
    settings.mode = SearchMode::AnyMatch;
    struct Case {
        std::string key;
        std::vector<std::string> accepted; // the hit's kanjidic line holds one of them
    };
    for (const Case& c : { Case { water, { water } }, Case { "water", { "water" } },
             Case { sjis("みず"), { sjis("みず"), sjis("ミズ") } } }) {
        CStyleTextHandler output(1 << 20, 20000);
        unsigned char key[256] = {};
        // The length byte counts bytes, not characters, and limits a key to 255.
        key[0] = static_cast<unsigned char>(c.key.size());
        std::memcpy(key + 1, c.key.data(), c.key.size());
        int16_t fit = 0;
        int64_t total = 0;
        const int32_t hits = dict->Search(key, output, nullptr, &fit, &total, settings);
        EXPECT_GT(hits, 0) << c.key;
        // Built from pointer and length, so the text needs no terminator.
        std::istringstream text(std::string(output.GetText(), output.GetLength()));
        bool foundWater = false;
        int entries = 0;
        // Each entry ends in \r and begins with its kanji, two bytes of Shift-JIS, which leads
        // back to the kanjidic line.
        for (std::string entry; std::getline(text, entry, '\r');) {
            ASSERT_GE(entry.size(), 2u);
            const std::string kanji = entry.substr(0, 2);
            foundWater |= kanji == water;
            ++entries;
            const std::string line = lowered(lineOf(kanji));
            const bool holds = std::any_of(c.accepted.begin(), c.accepted.end(),
                [&](const std::string& part) { return line.find(part) != std::string::npos; });
            EXPECT_TRUE(holds) << utf8FromSjis(entry);
        }
        EXPECT_TRUE(foundWater) << utf8FromSjis(c.key);
        // The number returned must agree with the entries really written.
        EXPECT_EQ(entries, hits);
    }
}

// Kana queries of which only a first part is some reading: every entry shows its readings
// whole and marks only the part matched.
TEST_F(KanjiRealData, PartlyMatchedReadingsAreShownWholeAndMarkedBetweenCharacters)
{
    const auto dict = load();
    const struct {
        const char* query;
        std::vector<std::string> marked; // what each highlighted run may be
        std::vector<std::pair<std::string, std::string>> shown; // kanji listed with a reading
    } cases[] = {
        { "かたら", { "かた", "カタ" }, { { "塊", "かたまり" }, { "頑", "かたく.な" } } },
        { "かた", { "かた", "カタ" }, { { "塊", "かたまり" }, { "形", "かたち" } } },
        { "かたまり", { "かたまり" }, { { "塊", "かたまり" } } },
        { "よみら", { "よみ", "ヨミ" }, { { "蘇", "よみがえ.る" } } },
        { "ねね", { "ね", "ネ" }, { { "願", "ねが.う" } } },
        { "ぬぬ", { "ぬ", "ヌ" }, { { "緯", "ぬき" } } },
    };
    SearchSettings settings;
    settings.mode = SearchMode::AnyMatch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        CStyleTextHandler output(1 << 20, 20000);
        int16_t fit = 2; // the word page's least fit
        int64_t total = 0;
        const auto query = sjis(c.query);
        unsigned char key[256] = {};
        key[0] = static_cast<unsigned char>(query.size());
        std::memcpy(key + 1, query.data(), query.size());
        // How many kanji match depends on the kanjidic, so only some hit is required; the pairs in
        // shown name the ones that must be listed.
        EXPECT_GT(dict->Search(key, output, nullptr, &fit, &total, settings), 0);
        const ShownEntries shown = shownEntries(output);
        EXPECT_EQ(shown.runs, shown.whole);
        // One highlighted run for each entry line.
        EXPECT_EQ(shown.marked.size(), shown.lines.size());
        // Gathers the unexpected runs and compares them with an empty list, so that a failure
        // prints them.
        std::vector<std::string> otherMarks;
        std::ranges::copy_if(
            shown.marked, std::back_inserter(otherMarks), [&](const std::string& marked) {
                return std::ranges::find(c.marked, marked) == c.marked.end();
            });
        EXPECT_EQ(otherMarks, std::vector<std::string> {});
        for (const auto& [kanji, reading] : c.shown)
            EXPECT_NE(shown.lineOf(kanji).find(reading), std::string::npos) << kanji;
    }
}

} // namespace
