/*
 * Tests both sides of KanaDict: answering a word with its reading, and keeping an index file of
 * words and readings. A reading is looked up in the index first and transliterated when the index
 * has none. Tests that write files set up a temporary data folder, where the index and the logs of
 * duplicates and conflicts appear under "kana". The last test reaches the same code through the
 * lookup that articles use. Queries and index files are in Shift-JIS, so helpers convert them for
 * comparison.
 */
#include "formats/edict/KanaDict.h"

#include "engine/styled/StyleTextHandler.h"
#include "formats/edict/KanaDictReadingLookup.h"
#include "formats/udict/ArticleCleanups.h"
#include "japanese/EncodingTable.h"
#include "japanese/KanjiKana.h"

#include "support/EngineTestSupport.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include <gtest/gtest.h>

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

// Takes the length from the handler, so the result does not depend on a closing NUL.
std::string outputText(const CStyleTextHandler& output)
{
    return std::string(output.GetText(), static_cast<size_t>(output.GetLength()));
}

// Passes the query as a Pascal string, whose first byte is the length, so it must not exceed 255
// bytes. The romaji switch is set in a copy of the current settings and affects this search only.
// Both fit and total may be null.
int32_t searchKana(KanaDict& kana, const std::string& query, CStyleTextHandler& output,
    int16_t* fit, int64_t* total, bool romaji)
{
    unsigned char pascal[256] = {};
    cToPascalString(query.c_str(), pascal);
    SearchSettings settings = currentSearchSettings();
    settings.format.romaji = romaji ? 1 : 0;
    return kana.Search(pascal, output, nullptr, fit, total, settings);
}

// Splits at carriage returns, which end the entries. Text after the last one is dropped, so
// "a\rb\rc" gives only a and b, and an entry written without its ending shows up as missing.
std::vector<std::string> linesOf(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    const std::string text = readFile(path);
    size_t start = 0;
    for (size_t end = text.find('\r'); end != std::string::npos; end = text.find('\r', start)) {
        lines.push_back(utf8FromSjis(text.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

} // namespace

TEST(KanaDict, KanjiQueryGivesAReadingLine)
{
    KanaDict kana;
    CStyleTextHandler output(0x10000, 100);
    int16_t fit = 0;
    int64_t total = 0;
    const std::string query = sjis("日本語");
    EXPECT_EQ(searchKana(kana, query, output, &fit, &total, true), 1);
    // The fit is in bytes: three characters of two bytes each give 6.
    EXPECT_EQ(fit, static_cast<int16_t>(query.size()));
    EXPECT_EQ(total, 1);
    EXPECT_NE(outputText(output).find("日本語 • にほんご • NIHONGO"), std::string::npos)
        << outputText(output);
    // Builds the Pascal string by hand, the length 6 and then the bytes. ReadingOf returns romaji
    // in lower case, while the line above shows it in capitals.
    const std::string pascal = char(query.size()) + query;
    const auto reading = kana.ReadingOf(reinterpret_cast<const unsigned char*>(pascal.data()));
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->word, u"日本語"_s);
    EXPECT_EQ(reading->hiragana, u"にほんご"_s);
    EXPECT_EQ(reading->romaji, u"nihongo"_s);

    CStyleTextHandler plain(0x10000, 100);
    EXPECT_EQ(searchKana(kana, query, plain, nullptr, nullptr, false), 1);
    EXPECT_EQ(outputText(plain).find("NIHONGO"), std::string::npos);

    // Hiragana only, or an ASCII start: nothing.
    for (const std::string& other : { sjis("にほんご"), "a" + sjis("日本"), std::string() }) {
        CStyleTextHandler none(0x10000, 100);
        // A query without an answer returns 0 and must also leave the output empty.
        EXPECT_EQ(searchKana(kana, other, none, nullptr, nullptr, true), 0);
        EXPECT_EQ(none.GetLength(), 0);
    }
}

TEST(KanaDict, IndexPathsStayInTheKanaFolder)
{
    const TemporaryDataFolder data;
    const std::string folder = data.path().string() + "/kana/";
    // Only the last part of the path counts, and leading dots are removed: "../../etc/passwd"
    // becomes "passwd" and ".hidden" becomes "hidden". Where nothing remains, as with ".." or a
    // trailing slash, the name is "dictionary".
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        { "edict", "edict.kana" },
        { "../../etc/passwd", "passwd.kana" },
        { "..", "dictionary.kana" },
        { ".hidden", "hidden.kana" },
        { "/abs/", "dictionary.kana" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(kanaIndexPath(QString::fromUtf8(c.name)), folder + c.file) << c.name;
}

TEST(KanaDict, ImportAddsEntriesAndLogsDuplicatesAndConflicts)
{
    const TemporaryDataFolder data;
    // Four of the eight lines are added. The second repeats a pair and is only logged. The third
    // gives 日本 another reading, so it is added and also logged as a conflict. The katakana
    // reading, the headword without kanji and the line without a reading are passed over.
    const std::filesystem::path source = data.write("source",
        sjis("日本 [にほん] /(n) Japan/\n"
             "日本 [にほん] /(n) Japan (again)/\n"
             "日本 [にっぽん] /(n) Japan/\n"
             "犬 [イヌ] /(n) dog/\n"
             "ねこ [ねこ] /(n) cat/\n"
             "no reading /x/\n"
             "お茶 [おちゃ] /(n) tea/\n"
             "東京 [ひがしきょう] /(n) east capital/\n"));
    KanaDict kana(kanaIndexPath(u"edict"_s));
    RecordingProgress progress;
    EXPECT_EQ(kana.ImportDictionary(source.string().c_str(), &progress), 4);
    EXPECT_TRUE(progress.stopped);
    const std::filesystem::path folder = data.path() / "kana";
    // The order is that of the Shift-JIS codes: 東 (0x938C) comes before 日 (0x93FA), while Unicode
    // would put them the other way round.
    EXPECT_EQ(linesOf(folder / "edict.kana"),
        (std::vector<std::string> {
            "お茶 おちゃ", "東京 ひがしきょう", "日本 にっぽん", "日本 にほん" }));
    EXPECT_EQ(linesOf(folder / "kana.dup"), (std::vector<std::string> { "日本 にほん" }));
    EXPECT_EQ(
        linesOf(folder / "kana.diff"), (std::vector<std::string> { "日本 にっぽん 日本 にほん" }));
    // A source that cannot be opened gives -1, distinct from the 0 of an import that finds nothing
    // new.
    EXPECT_EQ(kana.ImportDictionary((data.path() / "missing").string().c_str(), nullptr), -1);

    // The reading line takes the reading from the index file, else the transliteration.
    EXPECT_EQ(kana.ReadingLine(u"東京"_s, false), u"東京 • ひがしきょう"_s);
    // 大阪 is not in the source, so its reading is transliterated. The 東京 line above gives the
    // source's ひがしきょう and not the usual とうきょう, which proves that the index is asked first.
    EXPECT_EQ(kana.ReadingLine(u"大阪"_s, true), u"大阪 • おおさか • OOSAKA"_s);
    EXPECT_EQ(kana.ReadingLine(u"cat"_s, true), QString());
}

TEST(KanaDict, IndexFileReadsBackAsWritten)
{
    const TemporaryDataFolder data;
    KanaDict written(kanaIndexPath(u"edict"_s));
    for (const char* entry : { "日本 にほん", "お茶 おちゃ", "日本語 にほんご", "一 いち" })
        EXPECT_TRUE(written.AddEntry(sjis(entry)));
    EXPECT_EQ(written.WriteIndex(), 4);
    const std::filesystem::path file = data.path() / "kana" / "edict.kana";
    // Kept to compare with the file after reading it and writing it again, which must give the
    // same bytes, order included.
    const std::string first = readFile(file);

    KanaDict read(kanaIndexPath(u"edict"_s));
    EXPECT_EQ(read.ReadIndex(), 4);
    EXPECT_EQ(read.Entries(), written.Entries());
    EXPECT_EQ(read.WriteIndex(), 4);
    EXPECT_EQ(readFile(file), first);

    // Anything but entries (here a line without a blank) means rebuild: nothing is taken.
    data.write("kana/bad.kana", sjis("日本 にほん\rgarbage\r"));
    // The first line of this file is a valid entry, so the empty result shows that one bad line
    // also discards the entries read before it.
    KanaDict bad(kanaIndexPath(u"bad"_s));
    EXPECT_EQ(bad.ReadIndex(), -1);
    EXPECT_TRUE(bad.Entries().empty());
    // A missing file gives the same -1 as a malformed one, so a caller can treat both alike.
    EXPECT_EQ(KanaDict(kanaIndexPath(u"missing"_s)).ReadIndex(), -1);
}

TEST(KanaDict, AppendsTheCandidateReadingsOfTheKanjiData)
{
    // Loads the kanji data that the candidate readings come from, and stops the test if nothing
    // was loaded.
    ASSERT_GT(reloadKanjiKanaDictionary(), 0);
    const KanaDict kana;
    CStyleTextHandler output(0x10000, 100);
    EXPECT_TRUE(kana.AppendReadings(u"生"_s, output));
    EXPECT_NE(outputText(output).find("せい"), std::string::npos) << outputText(output);
}

TEST(KanaDict, AnswersTheArticlesReadingLookups)
{
    const auto kana = std::make_shared<KanaDict>();
    // Kept in a named variable to the end of the test, because the calls below are not handed a
    // lookup and depend on the installed one.
    const KanaReadingLookup::Installed lookup(std::make_shared<const KanaDictReadingLookup>(kana));
    CStyleTextHandler output(0x10000, 100);
    EXPECT_GT(KanaReadingLookup::current()->LookupWord(u"日本語"_s, output), 0);
    const std::string text = outputText(output);
    // The output here is Shift-JIS with ・ between the parts, whereas Search above gave UTF-8 with
    // •.
    EXPECT_NE(utf8FromSjis(text).find("日本語 ・ にほんご ・ NIHONGO"), std::string::npos);

    CStyleTextHandler none(0x10000, 100);
    EXPECT_EQ(KanaReadingLookup::current()->LookupWord(u"cat"_s, none), 0);

    // An article line gets the reading after its last gloss.
    std::string entry = sjis("word /gloss/日本語");
    // The reading is added in place, so the buffer is enlarged first to the 512 bytes passed below
    // as its capacity. The zero padding lets strlen still find the end of the text.
    entry.resize(512, '\0');
    const int64_t length = appendKanaReading(entry.data(),
        static_cast<int64_t>(std::strlen(entry.c_str())), Encoding::ShiftJISX0213, 512);
    EXPECT_NE(utf8FromSjis(entry.substr(0, static_cast<size_t>(length))).find("にほんご"),
        std::string::npos);
}
