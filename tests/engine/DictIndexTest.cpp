/*
 * Runs the dictionary index from build to lookup on a small EDICT text in a temporary folder.
 * LoadIndex checks the .idxn file beside the dictionary and builds it again when it is absent,
 * stale or damaged; searches and lookups then go from a key to line addresses and from there to
 * styled or plain text. The fixture's helpers do the loading, run a query and flatten the styled
 * runs into UTF-8 strings. The dictionary and the queries are Shift-JIS, so sizes and offsets
 * count Shift-JIS bytes. Other tests call the splitting, matching and formatting functions
 * directly, with no index built.
 */
#include "engine/index/DictIndex.h"

#include "StyledTextDump.h"
#include "engine/index/EdictWordLists.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/prefs/KanjiIndexService.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/EdictEntries.h"
#include "support/EngineTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"
#include "util/files/DataFolder.h"
#include "util/process/UserInput.h"

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

using yomira::test::FileSizeLimit;
using yomira::test::lineIndexEntries;
using yomira::test::readFile;
using yomira::test::RecordingProgress;
using yomira::test::runsOf;
using yomira::test::runText;
using yomira::test::ScopedGlobal;
using yomira::test::sjis;
using yomira::test::smallEdictLines;
using yomira::test::smallEdictText;
using yomira::test::TempDir;
using yomira::test::utf8FromSjis;
using yomira::test::writeFile;

namespace {

// Makes a Pascal string: the length in byte 0, the text from byte 1, zeros behind it. The text may
// have at most 255 bytes, since the length must fit one byte and the buffer has 255 bytes after
// it.
std::vector<unsigned char> pascal(const std::string& bytes)
{
    std::vector<unsigned char> p(256, 0);
    p[0] = static_cast<unsigned char>(bytes.size());
    bytes.copy(reinterpret_cast<char*>(p.data() + 1), bytes.size());
    return p;
}

// The result of one search as plain values, so a test can keep it and compare it with a later
// search after the handler is gone.
struct StyledHits {
    int32_t written = 0;
    // Bytes of the query that were matched: 3 for "dog" and also for "dogx", 4 for the two
    // double-byte characters of 日本.
    int16_t fit = 0;
    // The hits before the entry limit applies: with maxEntries at 1, "dog" gives written 1 but
    // total 3.
    int64_t total = 0;
    bool wholeMatch = false;
    std::string text; // UTF-8
    std::vector<std::string> highlighted; // UTF-8 bytes of the runs in the match style
};

class DictIndexTest : public ::testing::Test {
protected:
    // Each test gets its own fixture and so its own folder, with a dictionary but no index yet.
    // Tests that need another text overwrite the file before they load it.
    void SetUp() override { writeFile(mPath, smallEdictText()); }

    // Builds the index on the first call in a test, because only the dictionary exists then. A
    // failed load is reported with EXPECT, as ASSERT cannot be used in a function that returns a
    // value; the dictionary is returned even then.
    std::unique_ptr<CDictIndex> loaded()
    {
        auto dict = std::make_unique<CDictIndex>(mPath.c_str());
        RecordingProgress progress;
        EXPECT_TRUE(dict->LoadIndex(&progress));
        return dict;
    }

    // The handler's text in UTF-8: runs in the HTML font code hold UTF-8 (the common-word
    // mark), the others Shift-JIS.
    static std::string runUtf8(const CStyleTextHandler& handler, int i)
    {
        // The font code is what tells the two encodings apart. Converting a UTF-8 run as if it
        // were Shift-JIS would garble the common-word mark.
        const std::string bytes = runText(handler, i);
        return handler.GetRun(i).scrpFont == kFontCodeHtml ? bytes : utf8FromSjis(bytes);
    }

    // The settings of the searches here: the defaults, without romaji.
    static SearchSettings noRomaji()
    {
        SearchSettings settings;
        settings.format.romaji = 0;
        return settings;
    }

    // Takes the query as Shift-JIS bytes, so Japanese queries go through sjis() while ASCII ones
    // can be given as they are. The text joins the runs in order; the highlighted list holds only
    // the runs in the match colour.
    static StyledHits search(
        CDictIndex& dict, const std::string& query, const SearchSettings& settings = noRomaji())
    {
        const yomira::test::SearchOutcome outcome = yomira::test::searchFor(dict, query, settings);
        const CStyleTextHandler& handler = *outcome.handler;
        StyledHits result;
        result.written = outcome.written;
        result.fit = outcome.fit;
        result.total = outcome.total;
        result.wholeMatch = outcome.wholeMatch;
        // Runs are compared by colour, not by style number, so a run counts as highlighted when
        // its colour equals that of style 2.
        const RGBColor matchColor = handler.GetStyle(2).color;
        for (int i = 0; i < handler.GetRunCount(); ++i) {
            result.text += runUtf8(handler, i);
            if (handler.GetRun(i).scrpColor == matchColor)
                result.highlighted.push_back(runUtf8(handler, i));
        }
        return result;
    }

    std::string indexPath() const { return mPath + ".idxn"; }

    // Must stay declared before mPath: members are initialised in the order of their declaration,
    // and mPath is made from this folder.
    TempDir mDir;
    std::string mPath = mDir.file("edict").string();
};

} // namespace

TEST_F(DictIndexTest, LoadIndexBuildsOnceAndRebuildsWhenStale)
{
    CDictIndex dict(mPath.c_str());
    EXPECT_STREQ(dict.GetTitle(), "Japanese-English Electronic Dictionary");
    // Without a reporter the index is built all the same.
    EXPECT_TRUE(dict.LoadIndex(nullptr));
    EXPECT_TRUE(dict.IsIndexed());
    ASSERT_TRUE(std::filesystem::exists(indexPath()));
    const std::string built = readFile(indexPath());
    // With the index gone the next load has to build it again, this time with a reporter. The
    // comparison with the first build's bytes further down shows that the reporter does not change
    // the file.
    std::filesystem::remove(indexPath());

    RecordingProgress progress;
    ASSERT_TRUE(dict.LoadIndex(&progress));
    EXPECT_TRUE(dict.IsIndexed());
    EXPECT_EQ(progress.events.front(), "start");
    const int64_t length = static_cast<int64_t>(std::filesystem::file_size(indexPath()));
    const DictHeader& header = dict.GetHeader();
    EXPECT_EQ(header.fields[DictHeader::kFileLength], length);
    EXPECT_EQ(header.fields[DictHeader::kSectionsEnd], length);
    // The records begin at byte 256, right behind the header, and the three sections follow one
    // another up to the end of the file.
    EXPECT_EQ(header.fields[DictHeader::kSection1Start], 256);
    EXPECT_LE(header.fields[DictHeader::kSection1Start], header.fields[DictHeader::kSection2Start]);
    EXPECT_LE(header.fields[DictHeader::kSection2Start], header.fields[DictHeader::kSection3Start]);
    EXPECT_EQ(
        header.fields[DictHeader::kDictionarySize], static_cast<int32_t>(smallEdictText().size()));
    EXPECT_EQ(header.fields[DictHeader::kLinesIndexed], 10); // the title line is not indexed
    EXPECT_EQ(readFile(indexPath()), built);
    EXPECT_GT(header.fields[DictHeader::kDistinctKeys], 20);
    // The file's own header holds the same, big-endian, and the short name.
    const std::string bytes = readFile(indexPath());
    DictHeader stored;
    stored.ReadFields(reinterpret_cast<const unsigned char*>(bytes.data()));
    EXPECT_EQ(stored.fields[DictHeader::kFileLength], length);
    // The name starts at byte 96 and ends with a NUL, where the string constructor stops reading.
    EXPECT_EQ(std::string(bytes.data() + 96), "edict");
    EXPECT_EQ(lineIndexEntries(mPath + ".idxl").size(), smallEdictLines().size());

    // A second load finds the index valid.
    CDictIndex again(mPath.c_str());
    RecordingProgress second;
    EXPECT_TRUE(again.LoadIndex(&second));
    // No events at all, not even "start", is how a test sees that nothing was built.
    EXPECT_TRUE(second.events.empty());

    // A header whose dictionary size is one byte off is rebuilt.
    std::string changed = bytes;
    // Byte 11 is the low end of a big-endian number, so this changes the stored size while the
    // file keeps its length and all else. Only the comparison with the real dictionary can reveal
    // it.
    changed[11] = static_cast<char>(changed[11] + 1);
    writeFile(indexPath(), changed);
    RecordingProgress third;
    EXPECT_TRUE(again.LoadIndex(&third));
    ASSERT_FALSE(third.events.empty());
    EXPECT_EQ(readFile(indexPath()), bytes);
}

// A search holds the dictionary's text in memory; a rebuild after the file changed reads the new
// text, where every entry moved.
TEST_F(DictIndexTest, ARebuiltDictionaryIsSearchedInItsNewText)
{
    const auto dict = loaded();
    EXPECT_EQ(search(*dict, "dog").highlighted.front(), "dog");
    // The new line takes 24 bytes in Shift-JIS, so each old entry moves by 24. Old text searched
    // with new addresses, or the other way round, would start in the middle of lines.
    writeFile(mPath, sjis("猫 [ねこ] /(n) cat/(P)/\n") + smallEdictText());
    RecordingProgress progress;
    ASSERT_TRUE(dict->LoadIndex(&progress));
    ASSERT_FALSE(progress.events.empty()); // rebuilt
    // The entry must come out from its headword on, which shows that the text in memory and the
    // addresses belong to the same version of the file.
    const StyledHits dog = search(*dict, "dog");
    EXPECT_NE(dog.text.find("犬 [いぬ] dog"), std::string::npos) << dog.text;
    EXPECT_NE(search(*dict, "cat").text.find("猫 [ねこ] cat"), std::string::npos);
}

TEST_F(DictIndexTest, SectionBoundariesThatNoKeyReachesStayAt256)
{
    // Keys of ASCII only: the kana and kanji sections start nowhere, so all records count as
    // the last section, as the file format has it.
    writeFile(mPath, "dog /the dog/\ncat /a cat/\n");
    CDictIndex dict(mPath.c_str());
    RecordingProgress progress;
    // BuildIndex is called directly, without the check for a valid index that LoadIndex makes. A
    // positive result means that the index was built.
    ASSERT_GT(dict.BuildIndex(&progress), 0);
    const int32_t* fields = dict.GetHeader().fields;
    EXPECT_EQ(fields[DictHeader::kSection1Start], 256);
    EXPECT_EQ(fields[DictHeader::kSection2Start], 256);
    EXPECT_EQ(fields[DictHeader::kSection3Start], 256);
    int64_t first = 0;
    int64_t last = 0;
    dict.GetScriptRange(kScriptLatin, &first, &last);
    // The Latin range runs from the start of section 1 to the start of section 2. Both are 256
    // here, so it is empty although the keys are Latin; the last range takes the records up to the
    // end of the file.
    EXPECT_EQ(last - first, 0);
    dict.GetScriptRange(kScriptKanji, &first, &last);
    EXPECT_EQ(last, fields[DictHeader::kFileLength]);
}

TEST_F(DictIndexTest, AnEmptyIndexIsValidOnlyForAnEmptyDictionary)
{
    writeFile(mPath, "");
    writeFile(indexPath(), "");
    CDictIndex dict(mPath.c_str());
    EXPECT_TRUE(dict.CheckIndexHeader());
    // One byte in the dictionary is enough to make the empty index stale. The same object is asked
    // again, so the check has to look at the files anew.
    writeFile(mPath, "x");
    EXPECT_FALSE(dict.CheckIndexHeader());
}

TEST_F(DictIndexTest, DamagedIndexFilesAreRebuilt)
{
    // Called only for the index it leaves on disk; the dictionary object itself is destroyed at
    // the end of this statement.
    loaded();
    const std::string good = readFile(indexPath());
    std::string badSections = good;
    // The fields are four bytes wide and big-endian, so 0x7F in the second byte puts the offset at
    // 0x7F0000 or more, over eight million, in a file that is far smaller. Its length stays right,
    // so only the check of the section starts can reject it.
    badSections[57] = 0x7F; // section 2 starts far past the end
    const std::string cases[] = {
        good.substr(0, good.size() - 3), // truncated
        good.substr(0, 100), // shorter than a header
        "", // empty: valid only for an empty dictionary
        badSections,
    };
    for (const std::string& damaged : cases) {
        writeFile(indexPath(), damaged);
        CDictIndex dict(mPath.c_str());
        // The check is asked before LoadIndex, since the load replaces the damaged file and would
        // hide whether it was recognised.
        EXPECT_FALSE(dict.CheckIndexHeader()) << damaged.size();
        RecordingProgress progress;
        EXPECT_TRUE(dict.LoadIndex(&progress));
        // The same dictionary gives the same index byte for byte, so the repaired file can be
        // compared as a whole.
        EXPECT_EQ(readFile(indexPath()), good);
    }
}

TEST_F(DictIndexTest, ACancelledBuildLeavesNoIndex)
{
    // Leaves a complete index on disk, so that the cancelled build below has an old file to deal
    // with and not just an empty place.
    loaded();
    writeFile(mPath, smallEdictText() + sjis("猫 [ねこ] /(n) cat/\n")); // now stale
    CDictIndex dict(mPath.c_str());
    RecordingProgress progress;
    {
        const CancelToken cancelled;
        cancelled.cancel();
        // The token is cancelled before the job starts, and the scope makes it the current one
        // until the closing brace. The load after the brace runs without it and succeeds.
        const CancelScope job(cancelled);
        EXPECT_FALSE(dict.LoadIndex(&progress));
        EXPECT_FALSE(dict.IsIndexed());
        // Neither a half-written index nor the stale one may remain, for a later load could
        // otherwise find a file that does not fit the dictionary.
        EXPECT_FALSE(std::filesystem::exists(indexPath()));
    }
    EXPECT_TRUE(dict.LoadIndex(&progress));
    EXPECT_EQ(search(dict, "cat").written, 1);
}

TEST_F(DictIndexTest, ARebuiltIndexReplacesTheOldOneWholeUnderItsReaders)
{
    // The first dictionary holds the index mapped; a second one builds it again meanwhile (as
    // another process would): the file is replaced, not rewritten under the first one.
    CDictIndex first(mPath.c_str());
    ASSERT_TRUE(first.LoadIndex(nullptr));
    const StyledHits before = search(first, "dog");
    ASSERT_NE(before.text.find("犬 [いぬ] dog"), std::string::npos) << before.text;
    struct stat old {};
    ASSERT_EQ(::stat(indexPath().c_str(), &old), 0);

    CDictIndex second(mPath.c_str());
    ASSERT_GT(second.BuildIndex(nullptr), 0);
    struct stat rebuilt {};
    ASSERT_EQ(::stat(indexPath().c_str(), &rebuilt), 0);
    // The first dictionary still maps the old file, so its inode cannot be given to another file
    // meanwhile. A different number therefore proves that a new file took over the name.
    EXPECT_NE(rebuilt.st_ino, old.st_ino);
    // The first dictionary was not loaded again and still gives the same text, read through its
    // old mapping.
    EXPECT_EQ(search(first, "dog").text, before.text);
}

TEST_F(DictIndexTest, AnIndexThatCannotBeWrittenLeavesTheDictionaryUnindexed)
{
    // A full disk: no file grows past a few bytes, so every write of the index fails.
    CDictIndex dict(mPath.c_str());
    RecordingProgress progress;
    {
        // The limit holds only inside this block, so the checks after it work on a normal file
        // system.
        const FileSizeLimit full(16);
        EXPECT_FALSE(dict.LoadIndex(&progress));
    }
    EXPECT_FALSE(dict.IsIndexed());
    // symlink_status does not follow links, so even a link to nowhere left at this path would
    // count as existing.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(indexPath())));
    // Nor is its temporary left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(indexPath()).parent_path()))
        EXPECT_EQ(entry.path().string().find(".idxn."), std::string::npos) << entry.path();

    // A folder in the index's place cannot be created at all.
    std::filesystem::create_directory(indexPath());
    EXPECT_FALSE(dict.LoadIndex(&progress));
    EXPECT_FALSE(dict.IsIndexed());
}

TEST_F(DictIndexTest, BuildCountsLinesAndWritesTheirStarts)
{
    // No title line; empty lines get no entry; far more lines than the size / 100 first guess.
    std::string text;
    std::vector<int32_t> starts;
    for (int i = 0; i < 30; ++i) {
        starts.push_back(static_cast<int32_t>(text.size()));
        text += sjis("犬 /dog/\n");
        if (i % 10 == 0)
            text += "\n";
    }
    writeFile(mPath, text);
    CDictIndex dict(mPath.c_str());
    RecordingProgress progress;
    EXPECT_GT(dict.BuildIndex(&progress), 0);
    // The first line is an entry and not a title, so it counts too; the three blank lines do not.
    EXPECT_EQ(dict.GetHeader().fields[DictHeader::kLinesIndexed], 30);
    EXPECT_EQ(lineIndexEntries(mPath + ".idxl"), starts);
}

TEST_F(DictIndexTest, IndexKeysRecordEachLineOnce)
{
    auto dict = loaded();
    // Filled anew by each lookup below. Its entries are numbered from 1, as OffsetAt(1) shows, and
    // the returned count tells how many there are.
    COffsetArray offsets;
    const SearchMode wholeWord = SearchMode::WholeWord;
    // "dog" is twice on the puppy's line: three lines, three addresses.
    EXPECT_EQ(dict->FindWordOffsets(QStringLiteral("dog"), offsets, wholeWord), 3);
    EXPECT_EQ(dict->FindWordOffsets(QStringLiteral("犬"), offsets, wholeWord), 1);
    // An address is the byte offset of the line's start in the dictionary. 犬 is on the second
    // line, so it is the size of the first line plus 1 for its line feed.
    EXPECT_EQ(offsets.OffsetAt(1), static_cast<int32_t>(sjis(smallEdictLines()[0]).size() + 1));
    // Hiragana readings fold into katakana keys.
    EXPECT_EQ(dict->FindWordOffsets(QStringLiteral("テレビ"), offsets, wholeWord), 1);
    // A single ASCII letter is too short to be a key, so the lookup finds nothing, even though the
    // letter occurs in the text.
    EXPECT_EQ(dict->FindWordOffsets(QStringLiteral("a"), offsets, wholeWord), 0);
}

TEST_F(DictIndexTest, SearchWritesRatedHighlightedEntries)
{
    auto dict = loaded();
    const StyledHits dog = search(*dict, "dog");
    EXPECT_EQ(dog.written, 3);
    EXPECT_EQ(dog.total, 3);
    EXPECT_EQ(dog.fit, 3);
    EXPECT_TRUE(dog.wholeMatch);
    // The common word first (after its part-of-speech mark), its mark kept at the line's end.
    const std::string firstLine = dog.text.substr(0, dog.text.find('\r'));
    EXPECT_NE(firstLine.find("犬 [いぬ] dog ＊"), std::string::npos) << dog.text;
    ASSERT_FALSE(dog.highlighted.empty());
    EXPECT_EQ(dog.highlighted.front(), "dog");

    const StyledHits japan = search(*dict, sjis("日本"));
    EXPECT_EQ(japan.written, 2);
    // Two characters of two bytes each. The shorter headword equals the whole query and has to
    // come before 日本語, which only begins with it.
    EXPECT_EQ(japan.fit, 4);
    EXPECT_LT(japan.text.find("日本 [にほん]"), japan.text.find("日本語 [にほんご]")) << japan.text;

    // Sense numbers become circled numbers.
    const StyledHits eat = search(*dict, "eat");
    EXPECT_EQ(eat.written, 1);
    EXPECT_NE(eat.text.find("①"), std::string::npos) << eat.text;
    EXPECT_NE(eat.text.find("②"), std::string::npos) << eat.text;

    // Kana queries find katakana and hiragana alike.
    EXPECT_EQ(search(*dict, sjis("たべる")).written, 1);
    EXPECT_EQ(search(*dict, sjis("ホットドッグ")).written, 1);
}

TEST_F(DictIndexTest, PartialMatchesAreNoWholeMatch)
{
    auto dict = loaded();
    // A whole match first: nothing of it carries over into the next search.
    ASSERT_TRUE(search(*dict, "dog").wholeMatch);
    // No key holds the x, so the search falls back on the 3 bytes that do match and finds the same
    // three lines as "dog", but the match is not whole.
    const StyledHits partial = search(*dict, "dogx");
    EXPECT_EQ(partial.written, 3);
    EXPECT_EQ(partial.fit, 3); // one byte of the query was not matched
    EXPECT_FALSE(partial.wholeMatch);
}

TEST_F(DictIndexTest, SearchQueriesThatGiveNothing)
{
    auto dict = loaded();
    // "zebra" is on no line, and what stands in parentheses is left out of a query, so "(dog)" has
    // no word to look for. A query without hits must also leave the text empty, not just the count
    // at 0.
    const std::string queries[] = {
        "d", // one ASCII letter: a script 1 key needs 2 coded bytes
        "",
        "to",
        "zebra",
        "(dog)",
    };
    for (const std::string& query : queries) {
        const StyledHits result = search(*dict, query);
        EXPECT_EQ(result.written, 0) << query;
        EXPECT_TRUE(result.text.empty()) << query;
    }
}

TEST_F(DictIndexTest, SeveralWordsNarrowToTheLinesHoldingAll)
{
    auto dict = loaded();
    // "young" is only on the puppy's line; both words are highlighted there.
    const StyledHits both = search(*dict, "young dog");
    EXPECT_EQ(both.written, 1);
    // "dog" stands twice on the puppy's line but is listed once, so only one place is highlighted
    // for each word. The list follows the order of the text.
    EXPECT_EQ(both.highlighted, (std::vector<std::string> { "young", "dog" }));
    // A word found nowhere does not narrow the result.
    EXPECT_EQ(search(*dict, "dog zebra").written, 3);
    // The part in parentheses gives no word.
    EXPECT_EQ(search(*dict, "dog (young)").written, 3);
}

TEST_F(DictIndexTest, FiltersAndLimitsApplyToTheEntries)
{
    auto dict = loaded();
    {
        SearchSettings marked = noRomaji();
        marked.format.wordShown = 2; // common words only
        // Three lines hold "dog", but only one of them has the (P) mark.
        EXPECT_EQ(search(*dict, "dog", marked).written, 1);
    }
    {
        SearchSettings one = noRomaji();
        one.maxEntries = 1;
        const StyledHits result = search(*dict, "dog", one);
        EXPECT_EQ(result.written, 1);
        // The limit cuts what is written and not what is counted, so a caller can still tell that
        // there were more hits.
        EXPECT_EQ(result.total, 3);
        EXPECT_NE(result.text.find("犬 [いぬ]"), std::string::npos); // the best one stays
    }
}

// An entry loses its slashes, its part-of-speech mark and leading blanks, and ends in exactly one
// carriage return whether the line had one or not. The (P) mark turns into a blank and ＊; in "dog
// (P)" the blank before the mark stays as well, which gives two.
TEST_F(DictIndexTest, EntryPreparation)
{
    const struct {
        const char* line;
        // Cuts the sentence number from "#ID=" on, as in the example sentences; when false it
        // stays in the text.
        bool dropId;
        const char* shown;
        bool common;
    } cases[] = {
        { "犬 [いぬ] /(n) dog/(P)/\r", false, "犬 [いぬ] dog ＊\r", true },
        { "犬 [いぬ] /dog (P)", false, "犬 [いぬ] dog  ＊\r", true },
        { "猫 [ねこ] /cat/", false, "猫 [ねこ] cat\r", false },
        { " 猫 /cat/", false, "猫 cat\r", false },
        { "A: 犬です。\tIt is a dog.#ID=12_34", true, "A: 犬です。\tIt is a dog.\r", false },
        { "A: 犬です。\tIt is a dog.#ID=12_34", false, "A: 犬です。\tIt is a dog.#ID=12_34\r",
            false },
    };
    for (const auto& c : cases) {
        const std::string line = sjis(c.line);
        char output[512];
        int16_t partOfSpeech = -1;
        bool common = false;
        const int64_t length = prepareEdictEntry(line.data(), static_cast<int64_t>(line.size()),
            output, sizeof output, &partOfSpeech, &common, c.dropId, noRomaji().format);
        EXPECT_EQ(utf8FromSjis(std::string(output, static_cast<size_t>(length))), c.shown)
            << c.line;
        // The length does not include the closing NUL, so the NUL is found right at that index.
        EXPECT_EQ(output[length], 0);
        EXPECT_EQ(common, c.common) << c.line;
    }
    char output[512];
    int16_t partOfSpeech = 0;
    bool common = false;
    const std::string noun = sjis("犬 [いぬ] /(n) dog/");
    prepareEdictEntry(noun.data(), static_cast<int64_t>(noun.size()), output, sizeof output,
        &partOfSpeech, &common, false, noRomaji().format);
    // A mark of one letter is coded with a blank as its second character.
    EXPECT_EQ(partOfSpeech, posCode('n', ' '));
}

// The dictionary is only constructed here, since the matching works on the line it is given and
// needs no index. The result is the number of key bytes matched, and start is the byte offset of
// the match: in "a hot dog" the word begins at 6.
TEST_F(DictIndexTest, FindKeyInLineSkipsMarkedUpRuns)
{
    CDictIndex dict(mPath.c_str());
    // The run from the byte 5 up to the bracket is passed over, so its DOG is not found. That line
    // is joined from two literals because a hex escape would take the D as one more digit.
    const struct {
        std::string line;
        std::string key;
        int matched;
        int64_t start;
        bool whole;
    } cases[] = {
        { "a hot dog", "dog", 3, 6, true }, { "a Dog!", "dog", 3, 2, true },
        { "dot", "dog", 2, 0, false }, // a part of at least 2 bytes counts
        { "d", "dog", 0, -1, false }, { std::string("x \x05") + "DOG] cat", "dog", 0, -1, false },
        { sjis("テレビ"), sjis("テレビ"), 6, 0, true },
        { sjis("てれび"), sjis("テレビ"), 6, 0, true }, // folded
    };
    for (const auto& c : cases) {
        // Starts at -1, so a match at offset 0 can be told from no match.
        int64_t start = -1;
        int64_t end = -1;
        bool whole = false;
        const int matched = dict.FindKeyInLine(c.line.c_str(), static_cast<int64_t>(c.line.size()),
            c.key.c_str(), static_cast<int>(c.key.size()), 2, &start, &end, &whole, true);
        EXPECT_EQ(matched, c.matched) << c.line;
        EXPECT_EQ(start, c.start) << c.line;
        EXPECT_EQ(whole, c.whole) << c.line;
    }
}

// SplitQuery drops little words such as "to" and the part in parentheses. Japanese text has no
// blanks, so a new word begins where kanji follow kana: 日本語の本 gives 日本語の and 本.
TEST_F(DictIndexTest, QueryWords)
{
    CDictIndex dict(mPath.c_str());
    const struct {
        std::string query;
        std::vector<std::string> words;
        // The number of words before the and-mark: 1 for "cat and dog", 2 for たべる犬＆猫, where two
        // words come first. It is 0 when there is no such mark.
        int separator;
    } cases[] = {
        { "cat and dog", { "cat", "dog" }, 1 },
        { "cat & dog", { "cat", "dog" }, 1 },
        { "to eat", { "eat" }, 0 },
        { "hot dog (food)", { "hot", "dog" }, 0 },
        { sjis("食べる"), { sjis("食べる") }, 0 },
        { sjis("日本語の本"), { sjis("日本語の"), sjis("本") }, 0 },
        { "android", { "android" }, 0 },
        // The word before a full-width ampersand stays a word of its own.
        { sjis("たべる犬＆猫"), { sjis("たべる"), sjis("犬"), sjis("猫") }, 2 },
        { "a", {}, 0 },
    };
    for (const auto& c : cases) {
        QueryCandidates candidates {};
        int separator = -1;
        // Only the first count entries are read. Each candidate is a Pascal string like the query,
        // with its length in byte 0 and its text from byte 1.
        const int count
            = dict.SplitQuery(pascal(c.query).data(), candidates, &separator, SearchMode::AnyMatch);
        std::vector<std::string> words;
        for (int i = 0; i < count; ++i)
            words.emplace_back(
                reinterpret_cast<const char*>(candidates[i].data() + 1), candidates[i][0]);
        EXPECT_EQ(words, c.words) << c.query;
        EXPECT_EQ(separator, c.separator) << c.query;
    }
}

TEST(DictIndexText, AlternativeMarks)
{
    const struct {
        std::string text;
        bool found;
        // Points just behind the mark: " and more" gives 4, the blank and three letters, and ＆
        // alone gives 2 for its two bytes. Blanks and commas before the mark count too.
        uint32_t offset;
    } cases[] = {
        { " and more", true, 4 },
        { "AND dog", true, 3 },
        { "andes", false, 0 },
        { " and", false, 0 }, // the end of the text is no separator
        { "& b", true, 1 },
        { " , & b", true, 4 },
        { sjis("＆犬"), true, 2 },
        { sjis("　＆犬"), true, 4 }, // a full-width blank is passed over
        { sjis("犬＆猫"), false, 0 }, // a word is never passed over
        { "x and y", false, 0 },
        { "", false, 0 },
    };
    for (const auto& c : cases) {
        // 99 is no offset that a case expects, so finding it again shows that the value is left
        // alone when there is no mark.
        uint32_t offset = 99;
        EXPECT_EQ(findAndSeparator(c.text.c_str(), &offset), c.found) << c.text;
        EXPECT_EQ(offset, c.found ? c.offset : 99u) << c.text;
    }
    // The offset may be null for callers that only want to know whether there is a mark. A lone
    // ampersand is enough, while "and" needs something after it.
    EXPECT_TRUE(findAndSeparator("&", nullptr));

    EXPECT_TRUE(startsWithAmpersand("&"));
    EXPECT_TRUE(startsWithAmpersand("  & x"));
    EXPECT_TRUE(startsWithAmpersand(" -, & x"));
    EXPECT_TRUE(startsWithAmpersand(sjis(" ＆").c_str()));
    EXPECT_FALSE(startsWithAmpersand("x & y"));
    EXPECT_FALSE(startsWithAmpersand(""));
}

TEST_F(DictIndexTest, TryTranslateAsNameNeedsALineStartingWithTheMatch)
{
    auto dict = loaded();
    char output[1024];
    int16_t fit = 0;
    const std::string tv = sjis("テレビ局");
    const int64_t length = dict->TryTranslateAsName(tv.c_str(), &fit, output, sizeof output);
    EXPECT_GT(length, 0);
    // Looking backwards from position 0 can match only at the start, so this tests how the output
    // begins. The key matches テレビ and leaves 局 over.
    EXPECT_EQ(utf8FromSjis(output).rfind("テレビ /", 0), 0u);
    // Here the fit is 3, the characters of テレビ and not its 6 bytes.
    EXPECT_EQ(fit, 3);
    // "dogs" matches the key "dog", but no line begins with "dog": nothing, not the last line.
    fit = 0;
    // The fit was set back to 0 just before, so the check after this call shows that a failed
    // lookup leaves no fit of its own.
    EXPECT_EQ(dict->TryTranslateAsName("dogs", &fit, output, sizeof output), 0);
    EXPECT_EQ(fit, 0);
    EXPECT_EQ(dict->TryTranslateAsName("a", &fit, output, sizeof output), 0);
}

TEST_F(DictIndexTest, ViewerLookups)
{
    auto dict = loaded();
    // Whole-word lookups, whatever mode the setting holds.
    const ScopedGlobal mode(gShowCompound, static_cast<int16_t>(SearchMode::Contains));
    EXPECT_EQ(dict->FindFirstGloss(QStringLiteral("犬"), QString()), QStringLiteral("dog"));
    EXPECT_EQ(
        dict->FindFirstGloss(QStringLiteral("家"), QStringLiteral("うち")), QStringLiteral("home"));
    // 家 has one entry for いえ and one for うち. Without a reading the first of them wins, with うち the
    // second, and the common-word lookup below picks うち for its (P) mark.
    EXPECT_EQ(dict->FindFirstGloss(QStringLiteral("家"), QString()), QStringLiteral("house"));
    EXPECT_EQ(
        dict->FindFirstGloss(QStringLiteral("日本語"), QString()), QStringLiteral("Japanese"));
    // A word without an entry gives no value at all, which is different from an empty gloss.
    EXPECT_FALSE(dict->FindFirstGloss(QStringLiteral("猫"), QString()));
    EXPECT_FALSE(dict->FindFirstGloss(QString(), QString()));
    // The "(P)" entry wins over an earlier unmarked one.
    EXPECT_EQ(dict->FindCommonEntry(QStringLiteral("家")), QStringLiteral("home\tうち"));
    EXPECT_EQ(
        dict->FindCommonEntry(QStringLiteral("子犬")), QStringLiteral("puppy,young dog\tこいぬ"));
    EXPECT_FALSE(dict->FindCommonEntry(QStringLiteral("猫")));
    EXPECT_EQ(gShowCompound, static_cast<int16_t>(SearchMode::Contains)); // left as it was
}

TEST(DictIndexFormat, CommonEntryGloss)
{
    const struct {
        const char* line;
        // No value means that the line is not a usable entry: no headword, no slash, or a gloss
        // that is not closed. An entry with only remarks is still usable and gives an empty string
        // or just its reading.
        std::optional<QString> gloss;
    } cases[] = {
        { "犬 [いぬ] /(n) dog/(P)/", QStringLiteral("dog\tいぬ") },
        { "子犬 [こいぬ] /(n) puppy/young dog/puppy dog/",
            QStringLiteral("puppy,young dog\tこいぬ") },
        { "テレビ /(n) television/", QStringLiteral("television") },
        { "テレビ /(n) television/TV/", QStringLiteral("television,TV") },
        { "犬 /(n) /(P)/", QString() }, // only a remark: trimmed to nothing
        { "犬 [いぬ] /(n) /(P)/", QStringLiteral("いぬ") },
        { "犬 [いぬ] /dog", std::nullopt },
        { "犬", std::nullopt },
        { " [いぬ] /dog/", std::nullopt },
    };
    // At most two glosses are taken, joined by a comma, then a tab and the reading: "puppy dog" is
    // dropped from 子犬. A (P) remark is no gloss, so "dog" stays alone in the first case.
    for (const auto& c : cases) {
        std::string line = sjis(c.line);
        EXPECT_EQ(formatCommonEntryGloss(line.data()), c.gloss) << c.line;
    }
}

TEST_F(DictIndexTest, ExamplesPointToTheirSentence)
{
    // A B line lists the words of the A line before it, and the A line holds the sentence with its
    // translation.
    const std::string text = sjis("A: 犬が好きです。\tI like dogs.#ID=1_2\n") + sjis("B: 犬 好き\n")
        + sjis("A: 猫です。\tIt is a cat.#ID=3_4\n");
    writeFile(mPath, text);
    CDictIndex dict(mPath.c_str());
    dict.SetKind(DictKind::Examples);
    RecordingProgress progress;
    ASSERT_TRUE(dict.LoadIndex(&progress));
    COffsetArray offsets;
    EXPECT_EQ(dict.FindWordOffsets(QStringLiteral("好き"), offsets, SearchMode::WholeWord), 1);
    // The address is 0, the start of the A line, although 好き is a word of the B line. A hit thus
    // leads to the sentence and not to the list of words.
    EXPECT_EQ(offsets.OffsetAt(1), 0);
    const StyledHits likes = search(dict, "like");
    EXPECT_EQ(likes.written, 1);
    EXPECT_EQ(likes.text.find("#ID"), std::string::npos) << likes.text;
}

// The reading is looked for whole characters at a time: the bytes of もり (82 E0 82 E8) lie
// across 高烽錙 (8D 82 | E0 82 | E8 40) without being there.
TEST_F(DictIndexTest, FirstGlossMatchesTheReadingOnCharacterBoundaries)
{
    writeFile(
        mPath, sjis("森 [しん] /(n) forest (高烽錙)/\n") + sjis("森 [もり] /(n) woods/(P)/\n"));
    auto dict = loaded();
    // The "forest" line comes first and holds the searched bytes from the second byte of 高 on, so
    // a plain byte search would return "forest" here.
    EXPECT_EQ(dict->FindFirstGloss(QStringLiteral("森"), QStringLiteral("もり")),
        QStringLiteral("woods"));
    EXPECT_EQ(dict->FindFirstGloss(QStringLiteral("森"), QStringLiteral("しん")),
        QStringLiteral("forest"));
}

TEST_F(DictIndexTest, WordListOfAMark)
{
    auto dict = loaded();
    // The folder needs its closing slash, because the list paths are made by appending to it.
    const ScopedGlobal folder(gDataFolder, mDir.path().string() + "/");
    EXPECT_EQ(dict->ExportWordList("n"), 7);
    const std::string list = utf8FromSjis(readFile(mDir.file("list/edict/n")));
    // A line has the headword, the reading and the glosses between tabs; the mark that the list is
    // named after is taken out of the glosses.
    EXPECT_EQ(list.rfind("犬\tいぬ\t/ dog/(P)/\n", 0), 0u) << list;
    EXPECT_EQ(list.find("ホットドッグ"), std::string::npos); // katakana lines are left out
    EXPECT_EQ(dict->ExportWordList("v1"), 1);
    EXPECT_EQ(dict->ExportWordList(""), 0);
    // The mark becomes a file name, so one that contains a slash or starts with a dot is refused
    // with -2. "../n" would otherwise end up as list/n, outside the folder of the lists.
    for (const char* bad : { "../n", "a/b", ".hidden" })
        EXPECT_EQ(dict->ExportWordList(bad), -2) << bad;
    EXPECT_FALSE(std::filesystem::exists(mDir.file("list/n")));
    EXPECT_EQ(makeEdictListPath("v5"), mDir.path().string() + "/list/edict/v5");

    // The list written at the start of the test is still there, so its absence after the failed
    // export means that the export took it away.
    std::filesystem::remove(mPath);
    EXPECT_EQ(dict->ExportWordList("n"), -3);
    EXPECT_FALSE(std::filesystem::exists(mDir.file("list/edict/n"))); // no empty list left
}

TEST_F(DictIndexTest, KanjiSubLists)
{
    auto dict = loaded();
    const ScopedGlobal folder(gDataFolder, mDir.path().string() + "/");
    EXPECT_EQ(dict->ReportUniqueWords(), 0);
    const std::string kanji1 = utf8FromSjis(readFile(mDir.file("list/edict-kanji1.list")));
    EXPECT_NE(kanji1.find("犬\tいぬ"), std::string::npos) << kanji1;
    // A word with several entries gets one line, with its readings joined by a semicolon.
    EXPECT_NE(kanji1.find("家\tいえ; うち"), std::string::npos) << kanji1;
    EXPECT_NE(kanji1.find("茶\tちゃ"), std::string::npos) << kanji1; // the shared お skipped
    EXPECT_TRUE(std::filesystem::exists(mDir.file("list/edict-kanji2.list")));
    EXPECT_FALSE(std::filesystem::exists(mDir.file("list/edict-kanji1Hira.list")));
}

TEST(DictIndexComparators, OrderKeysAndStrings)
{
    const PackedStringComparator packed;
    // count (2 bytes), key length, key
    const unsigned char ab[] = { 0, 9, 2, 'a', 'b' };
    const unsigned char abc[] = { 0, 1, 3, 'a', 'b', 'c' };
    const unsigned char b[] = { 0, 1, 1, 'b' };
    EXPECT_LT(packed.Compare(ab, abc, sizeof ab, sizeof abc), 0);
    EXPECT_GT(packed.Compare(b, abc, sizeof b, sizeof abc), 0);
    EXPECT_EQ(packed.Compare(ab, ab, sizeof ab, 99), 0); // sizes are not consulted

    const StringComparator strings;
    // The result is the difference of the first bytes that differ, with the end of a string
    // counted as 0. So 0 - 'c' gives -'c', and 'c' - 'b' gives 1.
    EXPECT_EQ(strings.Compare("ab", "abc", 2, 3), -'c');
    EXPECT_EQ(strings.Compare("abc", "ab", 3, 2), 'c');
    EXPECT_EQ(strings.Compare("ab", "ab", 2, 2), 0);
    EXPECT_EQ(strings.Compare("ac", "ab", 2, 2), 1);
    // A NUL after a common prefix is still a longer string.
    EXPECT_LT(strings.Compare("ab", "ab\0", 2, 3), 0);
    EXPECT_GT(strings.Compare("ab\0", "ab", 3, 2), 0);
}

TEST(DictIndexLists, ClassifyWord)
{
    const struct {
        const char* headword;
        const char* reading;
        // In these cases the index is twice the number of kanji less one, plus 1 when one hiragana
        // follows: 日本 gives 2, 高い gives 1, and seven kanji give 12. It is -1 when the word fits no
        // list.
        int index;
        // The headword without the kana that it shares with the start of the reading, so お茶 leaves
        // 茶. Null means that this part is not checked.
        const char* kanji;
    } cases[] = {
        { "お茶", "おちゃ", 0, "茶" },
        { "犬", "いぬ", 0, "犬" },
        { "高い", "たかい", 1, "高い" },
        { "日本", "にほん", 2, "日本" },
        { "食べる", "たべる", -1, nullptr }, // two hiragana after the kanji
        { "一二三四五六七", "x", 12, "一二三四五六七" }, // seven kanji: not listed
        { "ねこ", "ねこ", -1, nullptr },
    };
    for (const auto& c : cases) {
        const std::string headword = sjis(c.headword);
        const std::string reading = sjis(c.reading);
        ClassifiedWord word;
        CDictIndex::ClassifyWord(word, headword.c_str(), reading.c_str());
        EXPECT_EQ(word.listIndex, c.index) << c.headword;
        if (c.kanji) {
            // The part is given by a start and a length, so it is compared by length and not up to
            // a NUL.
            EXPECT_EQ(
                std::string(word.kanjiStart, static_cast<size_t>(word.kanjiLength)), sjis(c.kanji));
        }
    }
}

TEST(DictIndexLists, SplitEdictLine)
{
    std::string line = sjis("犬 [いぬ] /(n) (vs) dog/(P)/");
    char* headword = nullptr;
    char* reading = nullptr;
    char* glosses = nullptr;
    char* group = nullptr;
    // The result is 2 for an entry with a reading in brackets, 1 for a word without one and 0 for
    // a line without a slash. Each part comes back with its own NUL at the end, which is why it
    // can be read as a string.
    EXPECT_EQ(splitEdictLine(line.data(), &headword, &reading, &glosses, &group), 2);
    EXPECT_EQ(std::string(headword), sjis("犬"));
    EXPECT_EQ(std::string(reading), sjis("いぬ"));
    EXPECT_EQ(std::string(group), "(n) (vs)");
    EXPECT_EQ(std::string(glosses), "dog/(P)/");

    line = sjis("テレビ /television/");
    EXPECT_EQ(splitEdictLine(line.data(), &headword, &reading, &glosses, &group), 1);
    // Without brackets the word itself is the reading and the headword is null, so callers must
    // look at the result before they read the headword. The blank before the slash stays on the
    // word.
    EXPECT_EQ(headword, nullptr);
    EXPECT_EQ(std::string(reading), sjis("テレビ "));
    EXPECT_EQ(group, nullptr);
    line = "no slash";
    EXPECT_EQ(splitEdictLine(line.data(), &headword, &reading, &glosses, &group), 0);

    // The second value is the index of the last closing parenthesis of the leading groups: in "(n)
    // (vs) study" that is 7. Leading blanks are passed over and nested pairs are counted, so "  (a
    // (b)) c" gives 2 and 8. A group that is never closed gives -1.
    EXPECT_EQ(leadingParenRange("(n) (vs) study").second, 7);
    EXPECT_EQ(leadingParenRange("  (a (b)) c").first, 2);
    EXPECT_EQ(leadingParenRange("  (a (b)) c").second, 8);
    EXPECT_EQ(leadingParenRange("study (n)").first, -1);
    EXPECT_EQ(leadingParenRange("(open").second, -1);
}

TEST_F(DictIndexTest, KanjiStatistics)
{
    writeFile(
        mPath, sjis("犬 [いぬ] /dog/\n日本 [にほん] /Japan/\nねこ /cat/\nテレビ /TV/\n1 /one/\n"));
    // Two kanji with a number: 犬 of grade 5, 日 of grade 2.
    class TwoKanji : public KanjiIndexService {
    public:
        int16_t kanjiGrade(int kanjiIndex) const override
        {
            return kanjiIndex == 1 ? 5 : kanjiIndex == 2 ? 2 : 0;
        }

    protected:
        int lookUpKanji(uint16_t code) const override
        {
            return code == 0x8CA2 ? 1 : code == 0x93FA ? 2 : -1;
        }
    };
    // Must be in place before the statistics are taken, and stays installed until the end of the
    // test.
    const KanjiIndexService::Installed kanjiData(std::make_shared<const TwoKanji>());
    CDictIndex dict(mPath.c_str());
    EdictStatistics statistics;
    dict.DumpKanjiStatistics(statistics);

    EXPECT_EQ(statistics.fileLength, static_cast<int64_t>(std::filesystem::file_size(mPath)));
    // The five lines are sorted by how their headword begins: 犬 and 日本 with kanji, ねこ with
    // hiragana, テレビ with katakana and 1 with none of these.
    EXPECT_EQ(statistics.kanjiLines, 2);
    EXPECT_EQ(statistics.hiraganaLines, 1);
    EXPECT_EQ(statistics.katakanaLines, 1);
    EXPECT_EQ(statistics.otherLines, 1);
    EXPECT_EQ(statistics.kanji1, 2); // 本 has no kanji number: 日本 counts one leading kanji
    EXPECT_EQ(statistics.level2, 1); // 犬, grade 5
    EXPECT_EQ(statistics.level5, 1); // 日, grade 2
    EXPECT_EQ(statistics.levelN, 0);
}
