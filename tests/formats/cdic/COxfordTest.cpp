/*
 * Runs COxford against tiny dictionary bundles written into a temporary folder and checks the
 * index file, the validity state and the rendered search results. The data path is the same
 * throughout: lines of markup go into a bundle's body file, a COxford is opened on that path, an
 * index is built in the folder named by gDictsFolder, and lookups follow. The fixture redirects
 * that global, so the index lands in the temporary tree. A search needs a successful MakeIndex
 * first.
 */
#include "formats/cdic/COxford.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/dict/Results.h"
#include "engine/styled/StyleTextHandler.h"
#include "engine/styled/StyledText.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"
#include "util/files/DataFolder.h"

namespace {

using yomira::test::RecordingProgress;
using yomira::test::ScopedGlobal;
using yomira::test::TempDir;
using yomira::test::writeFile;

// Uses the word as both sort key and headword, without escaping it, and adds no line feed: callers
// append one, since an entry is one line of the body.
std::string entry(const std::string& word, const std::string& part = "noun")
{
    return "<o:ent sortkey=\"" + word + "\"><o:hw>" + word + "</o:hw><o:ps>" + part
        + "</o:ps></o:ent>";
}

// Binary mode keeps the bytes as they are on disk, so that sizes and offsets can be compared
// exactly.
std::string readAll(const std::filesystem::path& path)
{
    std::ifstream input(path, std::ios::binary);
    std::ostringstream text;
    text << input.rdbuf();
    return text.str();
}

class OxfordFixture : public testing::Test {
protected:
    std::string body(const std::string& lines, const char* bundle = "Oxford.dict")
    {
        const auto path = mRoot.file(bundle) / "Contents" / "dict_body";
        std::filesystem::create_directories(path.parent_path());
        writeFile(path, lines);
        return path.string();
    }
    // Gives the path without creating the folder; a test that expects an index must create "Dicts"
    // itself.
    std::filesystem::path indexFile(const char* name) const { return mRoot.file("Dicts") / name; }

    // Must stay declared before mDicts, whose initializer calls mRoot.file(); members are
    // initialized in declaration order and destroyed in reverse.
    TempDir mRoot;
    ScopedGlobal<std::string> mDicts { gDictsFolder, mRoot.file("Dicts").string() + "/" };
    RecordingProgress mProgress;
};

TEST_F(OxfordFixture, NamesAndIndexFilesFollowThePath)
{
    std::filesystem::create_directories(mRoot.file("Dicts"));
    const struct {
        const char* bundle;
        const char* name;
    } cases[] = {
        { "Oxford American Writers Thesaurus.dict", "Thesaurus" },
        { "New Oxford American Dictionary.dict", "Oxford" },
    };
    // The first bundle name contains "Oxford" as well, so "Thesaurus" has to take precedence. The
    // differing names also give separate index files, which is why the second dictionary still
    // starts out invalid.
    for (const auto& c : cases) {
        COxford dict(body(entry("cat") + "\n", c.bundle).c_str(), false);
        EXPECT_STREQ(dict.GetName(), c.name);
        EXPECT_EQ(dict.IndexPath(), indexFile((std::string(c.name) + ".idx").c_str()).string());
        EXPECT_EQ(dict.GetKind(), DictKind::Oxford);
        EXPECT_EQ(dict.GetEncoding(), Encoding::UTF8);
        EXPECT_EQ(dict.GetSourceLanguage(), DictLanguage::English);
        EXPECT_FALSE(dict.IsValid());
        EXPECT_EQ(dict.MakeIndex(nullptr), 0) << "no index is built without a progress";
        EXPECT_FALSE(std::filesystem::exists(dict.IndexPath()));
        EXPECT_EQ(dict.MakeIndex(&mProgress), 1);
        EXPECT_TRUE(dict.IsValid());
    }
}

TEST_F(OxfordFixture, TheIndexSamplesLinesWithASortKeyAtMostEvery32KB)
{
    std::filesystem::create_directories(mRoot.file("Dicts"));
    // One padded entry stays below 32 KB and two exceed it: cat starts about 20,100 bytes after
    // apple, dog about 40,200.
    const std::string pad(20000, 'x');
    // No sortkey on the first line: the first sample is the next one that has one. Empty
    // lines are neither entries nor distance.
    const std::string lines = "<o:ent>" + pad + "</o:ent>\n\n" + entry("apple") + "\n\n\n"
        + entry("bee", pad) + "\n" + entry("cat", pad) + "\n" + entry("dog") + "\n";
    const std::string path = body(lines);
    COxford dict(path.c_str(), false);
    // BuildIndex reports success as 0, whereas MakeIndex reports it as 1.
    ASSERT_EQ(dict.BuildIndex(), 0);
    const std::string index = readAll(dict.IndexPath());
    ASSERT_GE(index.size(), 100u);
    EXPECT_EQ(index[99], '\n');
    // The header has a fixed size of 100 bytes: text padded to 99, then the line feed, with the
    // samples right after it. Its count of 5 includes the line without a sort key.
    const std::string header = index.substr(0, 100);
    // The numbers, then blanks up to the line feed.
    const std::string numbers = "Words= 5 maxEntryLen= " + std::to_string(entry("bee", pad).size())
        + " fileLength = " + std::to_string(lines.size());
    EXPECT_EQ(header, numbers + std::string(99 - numbers.size(), ' ') + "\n");
    // Offsets count from the start of the body, empty lines included. The number after an offset
    // is the entry's position: apple is 2, behind the unkeyed line, and dog is 5.
    const size_t appleOffset = lines.find("<o:ent sortkey=\"apple");
    const size_t dogOffset = lines.find("<o:ent sortkey=\"dog");
    // apple opens the first stretch; bee and cat lie within 32 KB of it; dog follows more.
    EXPECT_EQ(index.substr(100),
        "\x1B"
        "0apple\x1Bn"
            + std::to_string(appleOffset) + " 2\x1B" + "0dog\x1Bn" + std::to_string(dogOffset)
            + " 5");

    // The index just written matches the body, so it is accepted without a progress.
    ASSERT_EQ(dict.MakeIndex(nullptr), 1);
    EXPECT_EQ(dict.GetEntryCount(), 5);
    EXPECT_EQ(dict.DataStart(), 0);
    EXPECT_EQ(dict.DataLength(), static_cast<int64_t>(lines.size()));
}

TEST_F(OxfordFixture, AStaleIndexIsRejectedAndRebuiltOnlyWithAProgress)
{
    std::filesystem::create_directories(mRoot.file("Dicts"));
    const std::string path = body(entry("cat") + "\n");
    {
        COxford dict(path.c_str(), false);
        ASSERT_EQ(dict.MakeIndex(&mProgress), 1);
    }
    // The extra empty line adds a byte but no entry, so the entry count alone could not reveal the
    // change; the recorded file length does.
    writeFile(path, entry("cat") + "\n" + "\n");
    COxford dict(path.c_str(), true);
    EXPECT_FALSE(dict.CheckIndex()) << "one byte longer";
    EXPECT_FALSE(dict.IsValid());
    EXPECT_EQ(dict.MakeIndex(nullptr), 0);
    EXPECT_EQ(dict.MakeIndex(&mProgress), 1);
    EXPECT_TRUE(dict.CheckIndex());

    // A dictionaries folder that cannot be written leaves no index and an invalid dictionary.
    ScopedGlobal<std::string> missing { gDictsFolder, mRoot.file("none/deeper").string() + "/" };
    // The valid index built above remains in the former folder and must not be picked up here.
    COxford unwritable(path.c_str(), false);
    EXPECT_EQ(unwritable.MakeIndex(&mProgress), 0);
    EXPECT_FALSE(unwritable.IsValid());
}

TEST_F(OxfordFixture, SearchesMatchTheSortKeyAndRenderTheEntries)
{
    std::filesystem::create_directories(mRoot.file("Dicts"));
    const std::string lines = entry("cat") + "\n" + entry("catalog") + "\n" + entry("dog", "verb")
        + "\n" + "<o:ent sortkey=\"o'clock\"><o:hw>o'clock</o:hw></o:ent>\n";
    COxford dict(body(lines).c_str(), false);
    ASSERT_EQ(dict.MakeIndex(&mProgress), 1);

    CStyleTextHandler output(8192, 100);
    int16_t fit = 0;
    int64_t total = 0;
    SearchSettings settings;
    settings.mode = SearchMode::WholeText;
    // A length-prefixed string: the first byte, 3, counts the letters. The literal is split
    // because "\x03d" would take the d as another hex digit.
    const unsigned char query[] = "\x03"
                                  "dog";
    EXPECT_EQ(dict.Search(query, output, nullptr, &fit, &total, settings), 1);
    EXPECT_EQ(std::string(output.GetText(), static_cast<size_t>(output.GetLength())),
        "<font face=Georgia, Times New Roman, Times, serif>"
        "<b><font size=+1>dog</b></font><i>verb</i><br></font>");
    EXPECT_EQ(output.GetRun(0).scrpFont, kFontCodeHtmlSecond);

    SearchSettings beginsWith;
    beginsWith.mode = SearchMode::BeginsWith;
    int16_t matched = 0;
    const SearchResult resultsFound
        = dict.FindEntries(QStringLiteral("cat"), nullptr, &matched, beginsWith);
    // Borrowed from resultsFound, which must outlive this pointer.
    CResults* results = resultsFound.rows.get();
    ASSERT_NE(results, nullptr);
    // Two entries match, yet there are three rows: the matches start at row 1.
    ASSERT_EQ(results->RowCount(), 3);
    Result row;
    ASSERT_TRUE(results->GetRow(1, row));
    EXPECT_EQ(QString::fromUtf16(row.uHeadword), QStringLiteral("cat"));
    ASSERT_TRUE(results->GetRow(2, row));
    EXPECT_EQ(QString::fromUtf16(row.uHeadword), QStringLiteral("catalog"));

    char text[256];
    // The whole key as a word: the first entry, and with the stop flag only that one.
    struct Case {
        int flags;
        int32_t hits;
        const char* html;
    } const cases[] = {
        { 0, 2,
            "<b><font size=+1>cat</b></font><i>noun</i><br>"
            "<b><font size=+1>catalog</b></font><i>noun</i><br>" },
        { CDictionary::kStopAtWholeMatch, 1, "<b><font size=+1>cat</b></font><i>noun</i><br>" },
    };
    for (const Case& c : cases) {
        CDictionary::BufferHits hits;
        // The result is 3 in both cases, the length of the matched key, not of the text written;
        // the number of entries comes back through hits.
        EXPECT_EQ(dict.SearchText("cat", text, sizeof text, 0, c.flags, &hits), 3);
        EXPECT_EQ(hits.count, c.hits);
        EXPECT_STREQ(text, c.html);
    }
    // Ignored characters drop out of the key.
    EXPECT_EQ(dict.SearchText("o'clock", text, sizeof text, 0, 0), 7);
    EXPECT_STREQ(text, "<b><font size=+1>o&apos;clock</b></font><br>");

    const int64_t dogOffset = static_cast<int64_t>(lines.find("<o:ent sortkey=\"dog"));
    // Here the result is the length of the text: the tags are dropped with nothing put between the
    // parts, so "dog" and "verb" give 7.
    EXPECT_EQ(dict.GetEntryTextAt(dogOffset, text, sizeof text), 7);
    EXPECT_STREQ(text, "dogverb");
}

} // namespace
