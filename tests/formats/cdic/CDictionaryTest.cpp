/*
 * Tests a dictionary file that begins with catalog lines, goes on with an index of sample keys and
 * ends with the records, either plain or compressed with dictzip. The tests write small files into
 * a temporary directory, by hand through writeRaw or with writeCdicFile, open them as CDictionary
 * and compare what comes back. They follow a query from the catalog's encoding and language,
 * through the sample range that narrows the search, to the matching, the rendered article and the
 * viewer's pages. The file has to be complete, and compressed where that is wanted, before the
 * dictionary is constructed on it.
 */
#include "formats/cdic/CDictionary.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/dict/CFileBlock.h"
#include "engine/dict/Results.h"
#include "engine/styled/StyleTextHandler.h"
#include "formats/cdic/CdicWriter.h"
#include "formats/dictzip/DictzipWriter.h"
#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"
#include "japanese/TextBuffers.h"
#include "support/OneDictLineIndex.h"
#include "support/TestSupport.h"

namespace {

using yomira::test::TempDir;
using yomira::test::writeFile;

using Entries = std::vector<std::pair<std::string, std::string>>;

// A dictionary file of the catalog lines and the data, without samples.
std::string writeRaw(
    const TempDir& dir, const char* name, const std::string& catalog, const std::string& data)
{
    // The size line is worked out from the data, so it always agrees with it: "a\tb\n" gives
    // dict-size=4. The empty index line ends the catalog, and the data starts right after it.
    const std::string path = dir.file(name).string();
    writeFile(path, catalog + "dict-size=" + std::to_string(data.size()) + "\nindex=\n" + data);
    return path;
}

// A valid UTF-8 dictionary of one record, for the operations that need no data.
std::unique_ptr<CDictionary> oneLineDict(const TempDir& dir)
{
    return std::make_unique<CDictionary>(
        writeRaw(dir, "one.dic", "encoding=UTF-8\n", "a\tb\n").c_str());
}

// Puts the length in front as one byte, so the text can have at most 255 bytes: "cat" becomes 3,
// c, a, t. The length counts bytes of the dictionary's encoding, not characters.
std::string pascal(const std::string& text)
{
    return std::string(1, static_cast<char>(text.size())) + text;
}

// The pointer is good only as long as the string lives. A temporary passed here lasts until the
// end of the whole call expression, which is enough for a search.
const unsigned char* bytes(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.c_str());
}

SearchSettings settingsWith(SearchMode mode, int16_t maxEntries = 1000)
{
    SearchSettings settings;
    settings.mode = mode;
    settings.maxEntries = maxEntries;
    return settings;
}

// Takes the length from the handler, so a NUL inside the text would not end it early.
std::string textOf(const CStyleTextHandler& output)
{
    return std::string(output.GetText(), static_cast<size_t>(output.GetLength()));
}

// What one search gave back: the entries written, the number of matches, the length matched, and
// the text with the font of its first run, or 0 when there is no run.
struct SearchRun {
    int32_t written = 0;
    int64_t total = 0;
    int16_t fit = 0;
    std::string text;
    int16_t firstFont = 0;
};

// Builds a new output for each search, so nothing from an earlier query can show up in the text.
// The key must already be in the dictionary's encoding, because it is passed on as plain bytes.
SearchRun searchIn(
    CDictionary& dict, const std::string& query, SearchMode mode, int16_t maxEntries = 1000)
{
    CStyleTextHandler output(8192, 200);
    SearchRun run;
    run.written = dict.Search(bytes(pascal(query)), output, nullptr, &run.fit, &run.total,
        settingsWith(mode, maxEntries));
    run.text = textOf(output);
    run.firstFont = output.GetRunCount() > 0 ? output.GetRun(0).scrpFont : 0;
    return run;
}

// Entries long enough that the file keeps samples (one per 30,000 bytes of file).
Entries longEntries(const std::vector<std::string>& headwords)
{
    // With 3,000 bytes to an article, about ten records are worth one sample.
    Entries entries;
    for (const std::string& headword : headwords)
        entries.emplace_back(headword, std::string(3000, 'x'));
    return entries;
}

TEST(CDictionary, OpensCatalogByName)
{
    TempDir dir;
    // source and target are language codes, -1 where the catalog names no language. The cases show
    // that id can stand in for the language line, that an unknown encoding falls back to MacRoman,
    // and that the amer names set the languages, and in a plain file the encoding, against the
    // catalog.
    struct Case {
        const char* name;
        const char* catalog;
        bool compressed;
        CFStringEncoding encoding;
        int16_t source;
        int16_t target;
    } const cases[] = {
        { "je.dic", "encoding=UTF-8\nlanguage=Japanese-English\n", false, Encoding::UTF8, 1, 0 },
        { "unknown.dic", "encoding=no-such-set\nid=Russian English\n", false, Encoding::MacRoman, 7,
            0 },
        { "latin.dic", "encoding=ISO-8859-1\n", false, Encoding::ISOLatin1, -1, -1 },
        // Compressed files are UTF-8 whatever the catalog says.
        { "packed.dic.dz", "encoding=ISO-8859-1\n", true, Encoding::UTF8, -1, -1 },
        { "amer.dic", "encoding=UTF-8\nlanguage=Japanese-Russian\n", false, Encoding::ISOLatin1, 0,
            0 },
        { "amer2.dic.dz", "encoding=ISO-8859-1\n", true, Encoding::UTF8, 0, 0 },
    };
    for (const Case& c : cases) {
        std::string path = writeRaw(dir, c.name, c.catalog, "a\tb\n");
        if (c.compressed) {
            // The raw file was written under the final .dz name, so it moves to the name without
            // those three characters before it is compressed back to that path.
            const std::string plain = path.substr(0, path.size() - 3);
            std::filesystem::rename(path, plain);
            ASSERT_EQ(dict_data_zip(plain.c_str(), path.c_str()), 0) << c.name;
        }
        CDictionary dict(path.c_str());
        EXPECT_TRUE(dict.IsValid()) << c.name;
        EXPECT_EQ(dict.GetEncoding(), c.encoding) << c.name;
        EXPECT_EQ(dict.GetSourceLanguage(), c.source) << c.name;
        EXPECT_EQ(dict.GetTargetLanguage(), c.target) << c.name;
        // The length is that of the uncompressed data, so the packed files report 4 bytes as well.
        EXPECT_EQ(dict.DataLength(), 4) << c.name;
    }
}

TEST(CDictionary, BadCatalogsLeaveItInvalid)
{
    TempDir dir;
    std::string noIndex;
    // The index line is there, but only after 100 other lines, and a catalog is not searched that
    // far.
    for (int i = 0; i < 100; ++i)
        noIndex += "comment line\n";
    noIndex += "dict-size=4\nindex=\na\tb\n";
    writeFile(dir.file("late.dic"), noIndex);
    // The data here is 4 bytes long, so the stated size goes past the end of the file.
    writeFile(dir.file("huge.dic"), "dict-size=999999\nindex=\na\tb\n");
    writeFile(dir.file("negative.dic"), "dict-size=-5\nindex=\na\tb\n");
    writeFile(dir.file("none.dic"), "dict-size=4\na\tb\n");
    // missing.dic is never written: a file that cannot be opened gives an invalid dictionary, and
    // searching one finds nothing.
    for (const char* name : { "late.dic", "huge.dic", "negative.dic", "none.dic", "missing.dic" }) {
        CDictionary dict(dir.file(name).string().c_str());
        EXPECT_FALSE(dict.IsValid()) << name;
        EXPECT_EQ(searchIn(dict, "ab", SearchMode::BeginsWith).written, 0) << name;
    }
}

TEST(CDictionary, SamplesOutsideTheDataEndTheTable)
{
    TempDir dir;
    const std::string data = std::string(70000, 'x') + "\n";
    const std::string size = std::to_string(data.size());
    // A sample is its key, an escape, n, the offset, a space, a number, an escape and 0. The
    // literals are split before each 0 and before 0bb because those are hexadecimal digits, which
    // the escape \x1B would otherwise take in.
    const std::string catalog = "dict-size=" + size
        + "\nindex=aa\x1Bn0 1\x1B"
          "0bb\x1Bn"
        + "999999 2"
        + "\x1B"
          "0cc\x1Bn10 3\x1B"
          "0\n";
    writeFile(dir.file("bad.dic"), catalog + data);
    CDictionary dict(dir.file("bad.dic").string().c_str());
    EXPECT_TRUE(dict.IsValid());
    // The second offset, 999999, lies beyond the 70,001 bytes of data and ends the table. The
    // third sample is not read, although its offset of 10 would fit; the dictionary itself stays
    // valid.
    EXPECT_EQ(dict.GetSampleCount(), 1);
}

TEST(CDictionary, SampleRanges)
{
    TempDir dir;
    CdicOptions options;
    options.sampleDistance = 1;
    options.encoding = "ISO-8859-1"; // UTF-8 dictionaries compare only first characters
    // Every record is sampled; the table keeps one sample per 30,000 bytes of file.
    const Entries entries = longEntries({ "ab", "cd", "cd", "ef", "gh" });
    const std::string path = dir.file("range.dic").string();
    ASSERT_TRUE(writeCdicFile(entries, options, path.c_str()));
    {
        CDictionary few(path.c_str());
        ASSERT_TRUE(few.IsValid());
        EXPECT_EQ(few.GetSampleCount(), 0) << "a file under 30,000 bytes keeps no samples";
        int64_t start = 0;
        int64_t end = 0;
        // Without samples there is nothing to narrow the search by, so the range is the whole
        // data.
        ASSERT_TRUE(few.FindSampleRange("cd", 2, &start, &end, true));
        EXPECT_EQ(start, few.DataStart());
        EXPECT_EQ(end, few.DataStart() + few.DataLength());
    }
    // The 55 records of about 3,000 bytes make some 165,000, enough for five samples. The table
    // then begins with the records ab, cd, cd, ef and gh.
    Entries many = entries;
    for (int i = 0; i < 50; ++i)
        many.emplace_back("zz" + std::to_string(i), std::string(3000, 'x'));
    ASSERT_TRUE(writeCdicFile(many, options, path.c_str()));
    CDictionary dict(path.c_str());
    ASSERT_TRUE(dict.IsValid());
    ASSERT_GE(dict.GetSampleCount(), 5);
    const auto& samples = dict.Samples();
    // A range runs from the last sample below the key to the first one above it. For "ca" that is
    // ab to the first cd; for "cd" it is ab to ef, because records equal to the key may also stand
    // before the first equal sample.
    struct Case {
        const char* key;
        int64_t start; // sample indexes; -1 for the data's start, the count for its end
        int64_t end;
    } const cases[] = {
        { "ca", 0, 1 },
        { "cd", 0, 3 }, // both equal samples lie inside
        { "zzz", 4, static_cast<int64_t>(samples.size()) },
    };
    // Sample offsets count from the start of the data, while FindSampleRange gives positions in
    // the file, so DataStart is added.
    const auto offsetOf = [&](int64_t sample) {
        if (sample < 0)
            return dict.DataStart();
        if (sample >= static_cast<int64_t>(samples.size()))
            return dict.DataStart() + dict.DataLength();
        return dict.DataStart() + samples[static_cast<size_t>(sample)].offset;
    };
    int64_t start = 0;
    int64_t end = 0;
    // The first sample is ab, and the records are sorted: a key below it cannot be found, which
    // false reports without a range.
    EXPECT_FALSE(dict.FindSampleRange("aa", 2, &start, &end, true)) << "before the first sample";
    for (const Case& c : cases) {
        if (std::strcmp(c.key, "zzz") == 0) {
            // Past the last sample: from it to the end of the data.
            ASSERT_TRUE(dict.FindSampleRange(c.key, 3, &start, &end, true));
            EXPECT_EQ(start, offsetOf(static_cast<int64_t>(samples.size()) - 1));
            EXPECT_EQ(end, offsetOf(c.end));
            continue;
        }
        ASSERT_TRUE(dict.FindSampleRange(c.key, 2, &start, &end, true)) << c.key;
        EXPECT_EQ(start, offsetOf(c.start)) << c.key;
        EXPECT_EQ(end, offsetOf(c.end)) << c.key;
    }
}

TEST(CDictionary, SearchKeepsTheBestLevel)
{
    TempDir dir;
    const std::string latin = "encoding=ISO-8859-1\nlanguage=English-English\n";
    // Of two equal matches the one the mode accepts opens the level.
    const std::string path = writeRaw(dir, "modes.dic", latin, "catalog\tx\ncat\ty\n");
    CDictionary dict(path.c_str());
    ASSERT_TRUE(dict.IsValid());
    // Both records match all three letters, and catalog comes first, but it does not end with the
    // query. It must neither be written nor counted, and must not keep cat from being taken.
    const SearchRun endsWith = searchIn(dict, "cat", SearchMode::EndsWith);
    EXPECT_EQ(endsWith.written, 1);
    EXPECT_EQ(endsWith.total, 1);
    EXPECT_EQ(endsWith.text.find("catalog"), std::string::npos);
    EXPECT_NE(endsWith.text.find("cat\ty"), std::string::npos);
    EXPECT_EQ(endsWith.fit, 3);
    // Under Contains both records are accepted at the same level of three letters, so both are
    // written.
    EXPECT_EQ(searchIn(dict, "cat", SearchMode::Contains).written, 2);
    // A single-byte key finds nothing.
    EXPECT_EQ(searchIn(dict, "c", SearchMode::Contains).written, 0);
    EXPECT_EQ(dict.FindEntries(QStringLiteral("c"), nullptr, nullptr).rows, nullptr);
}

TEST(CDictionary, MoreMatchesThanTheLimitAreCounted)
{
    TempDir dir;
    const std::string path = writeRaw(
        dir, "many.dic", "encoding=UTF-8\n", "cat1\ta\ncat2\tb\ncat3\tc\ncat4\td\ncat5\te\n");
    CDictionary dict(path.c_str());
    // The limit of 2 stops the writing but not the counting, so the total still gives all five
    // matches.
    const SearchRun limited = searchIn(dict, "cat", SearchMode::BeginsWith, 2);
    EXPECT_EQ(limited.written, 2);
    EXPECT_EQ(limited.total, 5);
}

TEST(CDictionary, FindEntriesListsHeadwordsUnderARoot)
{
    TempDir dir;
    const std::string path = writeRaw(dir, "je.dic", "encoding=UTF-8\n",
        ";食べる\tcomment\n食べる\tto eat\n食べ物\tfood\n食べるな\tdon't eat\n");
    CDictionary dict(path.c_str());
    int16_t matched = 0;
    const SearchResult resultsFound = dict.FindEntries(
        QStringLiteral("食べる"), nullptr, &matched, settingsWith(SearchMode::BeginsWith));
    CResults* results = resultsFound.rows.get();
    ASSERT_NE(results, nullptr);
    // The root and two headwords. The first line is a comment although it holds the query, and 食べ物
    // shares only two characters with it.
    ASSERT_EQ(results->RowCount(), 3);
    Result row;
    ASSERT_TRUE(results->GetRow(0, row));
    EXPECT_TRUE(row.root);
    EXPECT_EQ(row.items, 2);
    // Lengths are in characters here, 3 for 食べる, although the file holds it as 9 bytes.
    EXPECT_EQ(row.fitLen, 3);
    EXPECT_EQ(matched, 3);
    EXPECT_EQ(results->GetLevel(), 3);
    const char16_t* expected[] = { u"食べる", u"食べるな" };
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(results->GetRow(i, row));
        EXPECT_FALSE(row.root);
        EXPECT_EQ(QString::fromUtf16(row.uHeadword), QString::fromUtf16(expected[i - 1]));
    }
}

TEST(CDictionary, ExtractsHeadwords)
{
    TempDir dir;
    const auto dict = oneLineDict(dir);
    // A headword ends at a tab or a line feed, and spaces before it are dropped. Comment lines and
    // headwords of a single letter give an empty one.
    struct Case {
        const char* record;
        const char* headword;
    } const cases[] = {
        { "; comment", "" },
        { "  word\tarticle", "word" },
        { "word2\tarticle", "word" },
        { "x\tone letter", "" },
        { "head\nbrace {s}", "head" },
    };
    char out[256];
    for (const Case& c : cases) {
        // The returned length marks the end of the headword in out, so the comparison goes by it
        // and does not look for a NUL.
        const int64_t length
            = dict->ExtractHeadword(c.record, static_cast<int64_t>(std::strlen(c.record)), out);
        EXPECT_EQ(std::string(out, static_cast<size_t>(length)), c.headword) << c.record;
    }
}

TEST(CDictionary, CompressedRecordsRenderTheirBraceArticles)
{
    TempDir dir;
    CdicOptions options;
    options.brace = true;
    const std::string plain = dir.file("b.dic").string();
    ASSERT_TRUE(writeCdicFile(
        { { "cat", "{s}{ss}a small {sa}animal{/sa}{/ss}{/s}" }, { "catnip", "plain body" } },
        options, plain.c_str()));
    const std::string path = plain + ".dz";
    ASSERT_EQ(dict_data_zip(plain.c_str(), path.c_str()), 0);
    CDictionary dict(path.c_str());
    ASSERT_TRUE(dict.IsValid());
    const SearchRun found = searchIn(dict, "cat", SearchMode::BeginsWith);
    ASSERT_EQ(found.written, 2);
    // The brace article is rendered with its headword in front, and the {sa} text becomes the
    // link's target. The article without tags is shown as it stands, with no headword.
    EXPECT_EQ(found.text,
        "<font color=\"#aa0000\">cat</font><p>a small <a href=\"animal\">animal</a></p>plain body");
    EXPECT_EQ(found.firstFont, kFontCodeHtmlSecond);

    char text[64];
    const int64_t first = dict.DataStart();
    // With a capacity of 10 the result is 9 bytes: eight of text, "cat a sm", and the carriage
    // return that ends the line. The tags are left out, so they use up none of the space.
    EXPECT_EQ(dict.GetEntryTextAt(first, text, 10), 9);
    EXPECT_EQ(std::string(text, 9), "cat a sm\r");
}

TEST(CDictionary, FillsEmptyLinkTargets)
{
    TempDir dir;
    const auto dict = oneLineDict(dir);
    // An empty target is filled from the link's own text, with quotes escaped inside the
    // attribute. It stays empty when no text follows the tag or when the text is itself a web
    // address.
    struct Case {
        const char* body;
        const char* html;
    } const cases[] = {
        { "<a href=\"\">one</a> <a href=\"\">two</a>",
            "<a href=\"one\">one</a> <a href=\"two\">two</a>" },
        { "x <a href=\"\">", "x <a href=\"\">" },
        { "<a href=\"\">a\"b</a>", "<a href=\"a&quot;b\">a\"b</a>" },
        { "<a href=\"\">http://x</a>", "<a href=\"\">http://x</a>" },
    };
    for (const Case& c : cases) {
        // RenderArticle rewrites the string it is given and returns the new length, so each case
        // needs a copy of its own.
        std::string body = c.body;
        EXPECT_EQ(dict->RenderArticle(body, ""), static_cast<int64_t>(std::strlen(c.html)));
        EXPECT_EQ(body, c.html);
    }
}

TEST(CDictionary, ViewerLines)
{
    TempDir dir;
    const std::string path
        = writeRaw(dir, "v.dic", "encoding=UTF-8\n", "one\t1\ntwo\t2\nthree\t3\n");
    CDictionary dict(path.c_str());
    char text[256];
    // count is the number of lines after the first, so 0 still gives one. With a capacity of 14
    // the first two lines take 6 bytes each, and the third, 8 bytes long, would make 20, so it is
    // left out whole and not cut.
    struct Case {
        int64_t count;
        int64_t capacity;
        const char* lines;
    } const cases[] = {
        { 0, sizeof text, "one\t1\r" }, { 1, sizeof text, "one\t1\rtwo\t2\r" },
        { 9, sizeof text, "one\t1\rtwo\t2\rthree\t3\r" },
        { 9, 14, "one\t1\rtwo\t2\r" }, // what does not fit is left out
    };
    for (const Case& c : cases) {
        const int64_t length = dict.ReadViewerLines(dict.DataStart(), c.count, text, c.capacity);
        EXPECT_EQ(std::string(text, static_cast<size_t>(length)), c.lines) << c.count;
    }
}

std::string inEncoding(const QString& text, CFStringEncoding encoding)
{
    // Four bytes for each UTF-16 unit and one to spare leave room for the conversion; the string
    // is then cut to the length really written.
    std::string bytes(static_cast<size_t>(text.size()) * 4 + 1, '\0');
    int64_t length = 0;
    cfStringToBytes(text, bytes.data(), static_cast<int64_t>(bytes.size()), encoding, &length);
    bytes.resize(static_cast<size_t>(length));
    return bytes;
}

TEST(CDictionary, TheNameGivesTheContentKind)
{
    TempDir dir;
    // GetKind follows the file name, here for kanjidic and enamdic, and falls back to Dictd for
    // any other name in the table. GetKindCode stays Dictd whatever the name.
    const struct {
        const char* name;
        DictKindCode kind;
    } cases[] = {
        { "kanjidic.dic", DictKind::Kanj },
        { "enamdic.dic", DictKind::Enamdic },
        { "pets.dic", DictKind::Dictd },
    };
    for (const auto& c : cases) {
        CDictionary dict(writeRaw(dir, c.name, "encoding=UTF-8\n", "a\tb\n").c_str());
        EXPECT_EQ(dict.GetKind(), c.kind) << c.name;
        EXPECT_EQ(dict.GetKindCode(), DictKind::Dictd) << c.name;
    }
}

TEST(CDictionary, KanjidicRecordsShowTheirIndexTable)
{
    TempDir dir;
    // The character takes two bytes in Shift_JIS, so the query below is not refused as a
    // single-byte key.
    const std::string line = inEncoding(
        QStringLiteral("亜 3021 U4e9c B1 C7 G8 S7 ア つ.ぐ {Asia}"), Encoding::ShiftJIS);
    const std::string path = writeRaw(dir, "kanjidic.dic", "encoding=Shift_JIS\n", line + "\n");
    CDictionary dict(path.c_str());
    ASSERT_TRUE(dict.IsValid());
    const SearchRun found = searchIn(
        dict, inEncoding(QStringLiteral("亜"), Encoding::ShiftJIS), SearchMode::BeginsWith);
    EXPECT_EQ(found.written, 1);
    // The word does not occur in the record, so it can only come from the table made out of the
    // codes.
    EXPECT_NE(found.text.find("Strokes"), std::string::npos) << found.text;
    EXPECT_NE(found.text.find("Asia"), std::string::npos) << found.text;
}

TEST(CDictionary, WindowsCyrillicSampleKeysAreFoldedLikeTheQuery)
{
    TempDir dir;
    const auto cp1251 = [](const char* text) {
        return inEncoding(QString::fromUtf8(text), Encoding::WindowsCyrillic);
    };
    // Three stretches of 40,000 bytes, sampled by capitalised words.
    const std::string pad(40000, 'x');
    const std::string words[] = { cp1251("аист"), cp1251("кот"), cp1251("собака") };
    const std::string samples[] = { cp1251("АИСТ"), cp1251("КОТ"), cp1251("СОБАКА") };
    std::string data;
    std::string index;
    for (int i = 0; i < 3; ++i) {
        // The offset is where the record is about to be added, so the index line is built before
        // data grows. With one byte to a letter in this encoding the offsets are 0, 40006 and
        // 80011.
        index += samples[i] + "\x1Bn" + std::to_string(data.size()) + " " + std::to_string(i + 1)
            + "\x1B" + "0";
        data += words[i] + "\t" + pad + "\n";
    }
    const std::string catalog = "encoding=windows-1251\nlanguage=Russian-English\ndict-size="
        + std::to_string(data.size()) + "\nindex=" + index + "\n";
    writeFile(dir.file("ru.dic"), catalog + data);
    CDictionary dict(dir.file("ru.dic").string().c_str());
    ASSERT_TRUE(dict.IsValid());
    ASSERT_EQ(dict.GetSampleCount(), 3);
    // The query is in small letters and the sample keys are in capitals. Compared byte by byte,
    // кот would not equal КОТ, and the range would come out differently.
    int64_t start = 0;
    int64_t end = 0;
    const std::string cat = words[1];
    ASSERT_TRUE(
        dict.FindSampleRange(cat.c_str(), static_cast<int64_t>(cat.size()), &start, &end, false));
    // The equal sample widens the range back to the one before it.
    EXPECT_EQ(start, dict.DataStart() + dict.Samples()[0].offset);
    EXPECT_EQ(end, dict.DataStart() + dict.Samples()[2].offset);
    EXPECT_EQ(searchIn(dict, cat, SearchMode::BeginsWith).written, 1);
}

TEST(CDictionary, EntriesAreCountedWhenTheCatalogDoesNotSay)
{
    TempDir dir;
    const std::string plain
        = writeRaw(dir, "plain.dic", "encoding=UTF-8\n", "a\tb\n\nc\td\ne\tf\n");
    // The blank line is not a record, so four lines give three entries.
    EXPECT_EQ(CDictionary(plain.c_str()).GetEntryCount(), 3);
    const std::string told = writeRaw(dir, "told.dic", "dict-lines=7\n", "a\tb\n");
    // A dict-lines value is taken as it stands: 7, although the data holds one record.
    EXPECT_EQ(CDictionary(told.c_str()).GetCount(), 7);

    CdicOptions brace;
    brace.brace = true;
    const std::string packed = dir.file("packed.dic").string();
    // The first article has a line feed inside, so counting lines would give more than the two
    // records there are.
    ASSERT_TRUE(writeCdicFile({ { "a", "one\ntwo" }, { "b", "three" } }, brace, packed.c_str()));
    // Without its dict-lines line: records are counted, not lines.
    std::string text = yomira::test::readFile(packed);
    // Drops the catalog's first line. This has to happen before the compression below, since the
    // dictionary is opened on the packed copy.
    text.erase(0, text.find('\n') + 1);
    writeFile(packed, text);
    ASSERT_EQ(dict_data_zip(packed.c_str(), (packed + ".dz").c_str()), 0);
    CDictionary compressed((packed + ".dz").c_str());
    ASSERT_TRUE(compressed.IsValid());
    EXPECT_EQ(compressed.GetEntryCount(), 2);
    int64_t length = 0;
    const char* whole = compressed.GetText(length);
    ASSERT_NE(whole, nullptr);
    // The text covers the whole uncompressed file, the catalog lines included.
    EXPECT_EQ(std::string(whole, static_cast<size_t>(length)), text) << "uncompressed";
}

// A Latin-1 English-German dictionary without samples.
std::string englishGerman(const TempDir& dir, const std::string& data)
{
    return writeRaw(dir, "en.dic", "encoding=ISO-8859-1\nlanguage=English-German\n", data);
}

TEST(CDictionary, TheBufferSearchWritesTheBestEntries)
{
    TempDir dir;
    CDictionary dict(englishGerman(dir, "cat\tKatze\ncatalog\tKatalog\ndog\tHund\n").c_str());
    ASSERT_TRUE(dict.IsValid());
    char text[512];
    // best is the number of letters matched, and hits counts the entries that reach it. Without
    // kCopyAsIs the matched letters are coloured and each entry ends in a line break tag.
    struct Case {
        const char* key;
        int flags;
        int64_t best;
        int32_t hits;
        const char* text;
    } const cases[] = {
        { "cat", CDictionary::kCopyAsIs, 3, 2, "cat\tKatzecatalog\tKatalog" },
        { "cat", CDictionary::kCopyAsIs | CDictionary::kWholeWordsOnly, 3, 1, "cat\tKatze" },
        { "cat", 0, 3, 2,
            "<font color=\"#aa0000\">cat</font>\tKatze<br>"
            "<font color=\"#aa0000\">cat</font>alog\tKatalog<br>" },
        // The longer match restarts the text.
        { "catal", CDictionary::kCopyAsIs, 5, 1, "catalog\tKatalog" },
        { "c", CDictionary::kCopyAsIs, 0, 0, "" },
        { "cow", CDictionary::kCopyAsIs, 0, 0, "" },
    };
    for (const Case& c : cases) {
        CDictionary::BufferHits hits;
        EXPECT_EQ(dict.SearchText(c.key, text, sizeof text, 0, c.flags, &hits), c.best) << c.key;
        EXPECT_EQ(hits.count, c.hits) << c.key;
        // A search without hits leaves an empty text, not the one from the case before it.
        EXPECT_STREQ(text, c.text) << c.key;
    }
    // Entries that do not fit are left out.
    EXPECT_EQ(dict.SearchText("cat", text, 20, 0, CDictionary::kCopyAsIs), 3);
    EXPECT_STREQ(text, "cat\tKatze");

    CUniBuffer unicode(4096);
    int16_t fit = 0;
    bool exact = false;
    // Returns the number of entries, not the length matched, which goes to fit. exact is set
    // because one of the two headwords is the whole query.
    EXPECT_EQ(dict.SearchUnicodeText(QStringLiteral("cat"), &fit, &exact, unicode), 2);
    EXPECT_TRUE(exact);
    EXPECT_EQ(fit, 3);
    const QString shown = QString::fromUtf16(unicode.GetUniChars(), unicode.GetCharCount());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("<font color=\"#aa0000\">cat</font>")))
        << shown.toStdString();
    fit = 0;
    EXPECT_EQ(dict.SearchUnicode(QStringLiteral("dog"), nullptr, unicode, &fit), 1);
    EXPECT_EQ(dict.SearchUnicodeText(QStringLiteral("x"), &fit, &exact, unicode), 0);
}

TEST(CDictionary, BestLinesAndHeadwordsOneByOne)
{
    TempDir dir;
    CDictionary dict(
        englishGerman(dir, "; note\nabc\tx\nabd: tail text that runs on\tx\nabd\ty\n").c_str());
    ASSERT_TRUE(dict.IsValid());
    int64_t best = 0;
    std::string tail;
    // Record numbers count from 1 at the start of the range.
    EXPECT_EQ(dict.FindBestLine("abdz", &best, &tail), 3);
    EXPECT_EQ(best, 3);
    // The tail starts right after the colon, with its space, and is cut to 20 bytes.
    EXPECT_EQ(tail, std::string(" tail text that runs").substr(0, 20));
    EXPECT_EQ(dict.FindBestLine("xyz", &best, nullptr), 1) << "ties go to the first line";
    EXPECT_EQ(best, 0);

    CZFile file(dict.GetPath());
    ASSERT_GE(file.OpenRead(0), 0);
    // The file begins with the catalog, so reading has to start at the data, or its lines would be
    // taken for records.
    ASSERT_GE(file.Seek(dict.DataStart()), 0);
    char headword[256];
    std::vector<std::string> read;
    // A negative result is the end of the data and 1 means a headword was read. Any other result
    // is a record without one, kept here as "-" so that the comment line shows in the list. The
    // colon ends the headword abd just as the tab does.
    for (int result; (result = dict.ReadNextHeadword(file, headword)) >= 0;)
        read.push_back(result == 1 ? headword : "-");
    file.Close();
    EXPECT_EQ(read, (std::vector<std::string> { "-", "abc", "abd", "abd" }));
}

} // namespace

TEST(CDictionary, TheViewerReadsItsRecordsThroughTheDictionaryInterface)
{
    TempDir dir;
    CdicOptions options;
    options.brace = true; // NUL-ended records, as the compressed dictd form holds them
    const std::string plain = dir.file("v.dic").string();
    ASSERT_TRUE(writeCdicFile(
        { { "cat", "feline" }, { "dog", "hound" }, { "eel", "fish" } }, options, plain.c_str()));
    const std::string path = plain + ".dz";
    ASSERT_EQ(dict_data_zip(plain.c_str(), path.c_str()), 0);
    CDictionary dictionary(path.c_str());
    ASSERT_TRUE(dictionary.IsValid());
    // The calls below go through the base class, as the viewer makes them; dictionary is kept for
    // comparing with the direct calls.
    CDict& dict = dictionary;
    EXPECT_TRUE(dict.ReadsViewerRanges());
    EXPECT_EQ(dict.ViewerRangeEncoding(), dictionary.GetEncoding());
    const LineIndexDict about = dict.LineIndexFacts();
    EXPECT_EQ(about.firstRecordOffset, std::optional(dictionary.DataStart()));
    EXPECT_EQ(about.name, dictionary.GetName());
    EXPECT_EQ(about.kind, dictionary.GetKind());

    yomira::test::OneDictLineIndex dictionaries(dict);
    CFileBlock block;
    ASSERT_TRUE(block.setPath(path, dict.GetEncoding()));
    // The block learns its record offsets here, so lineCount and lineOffset are used only
    // afterwards.
    block.calcOffsets(nullptr, &dictionaries);
    ASSERT_EQ(block.lineCount(), 3);
    struct Case {
        int64_t first;
        int64_t count;
        qsizetype lines;
        const char* firstText;
    } const cases[] = {
        { 0, 1, 1, "feline\r" },
        { 1, 2, 2, "hound\r" },
        { 2, 5, 1, "fish\r" }, // the page asks past the last record
        { 3, 1, 0, "" }, // past the end
        { 0, 0, 0, "" },
    };
    char text[256];
    char direct[256];
    for (const Case& c : cases) {
        // A range past the end or of no lines still gives a value, a length of 0, and not an empty
        // optional.
        const std::optional<int64_t> length
            = dict.ReadViewerRange(block, c.first, c.count, false, text, sizeof text);
        ASSERT_TRUE(length) << c.first;
        const QByteArray page(text, static_cast<qsizetype>(*length));
        EXPECT_EQ(page.count('\r'), c.lines) << c.first << " " << page.toStdString();
        EXPECT_TRUE(page.startsWith(c.firstText)) << c.first << " " << page.toStdString();
        if (c.lines > 0) {
            // ReadViewerLines counts the lines after the first, ReadViewerRange counts all of
            // them, hence the minus one. Empty pages are skipped because record 3 has no offset to
            // start from.
            const int64_t expected = dictionary.ReadViewerLines(
                block.lineOffset(c.first), c.count - 1, direct, sizeof direct);
            EXPECT_EQ(page, QByteArray(direct, static_cast<qsizetype>(expected))) << c.first;
        }
    }
    // What only other formats have.
    EXPECT_FALSE(dict.SavesHeadwordRows());
    EXPECT_FALSE(dict.ArticleForLink(QStringLiteral("cat")));
    EXPECT_EQ(dict.InformationFilePath(), "");
}
