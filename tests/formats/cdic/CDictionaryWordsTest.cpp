// Whether a word is a headword of a catalogued dictionary: plain and brace records, EDICT
// lines, and an encoding that lacks some characters.

#include "formats/cdic/CDictionary.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "formats/cdic/CdicWriter.h"
#include "formats/dictzip/DictzipWriter.h"
#include "support/TestSupport.h"

namespace {

using yomira::test::TempDir;

using Entries = std::vector<std::pair<std::string, std::string>>;

struct WordCase {
    const char* word;
    bool isWord;
};

// The entries, each with a long article, among fifty more: the file keeps samples, and a
// word's records lie inside a range of them.
Entries amongOthers(const Entries& entries)
{
    Entries all;
    for (const auto& [headword, article] : entries)
        all.emplace_back(headword, article + std::string(3000, ' '));
    for (int i = 0; i < 50; ++i)
        all.emplace_back("filler" + std::to_string(i), std::string(3000, 'x'));
    return all;
}

} // namespace

// The part of a record before its article is its headword, whole and compared by search keys;
// a word of a longer headword or of an article is none.
TEST(CDictionaryWords, HeadwordsOfEachLayout)
{
    const TempDir dir;
    struct Layout {
        const char* name;
        CdicOptions options;
        Entries entries;
        bool compressed;
        std::vector<WordCase> cases;
    };
    CdicOptions english;
    english.language = "English-Russian";
    CdicOptions latin1 = english;
    latin1.encoding = "ISO-8859-1";
    CdicOptions brace = english;
    brace.brace = true;
    const Layout layouts[] = {
        { "words.dic", english,
            { { "ice cream", "мороженое" }, { "Cat", "кошка" }, { "dog", "hot dog" } }, false,
            { { "ice cream", true }, { "cat", true }, { "CAT", true }, { "ice", false },
                { "cream", false }, { "мороженое", false }, { "hot dog", false }, { "", false },
                // Among the samples of one first letter.
                { "filler0", true }, { "filler30", true }, { "filler49", true },
                { "filler", false }, { "filler50", false } } },
        { "latin.dic", latin1, { { "caf\xE9", "cafe" } }, false,
            { { "café", true }, { "Café", true }, { "caf", false }, { "кафе", false } } },
        { "brace.dic", brace, { { "ice cream", "one\ntwo" }, { "tea", "чай" } }, true,
            { { "ice cream", true }, { "tea", true }, { "one", false }, { "ice", false } } },
        // "headword [reading]" before the glosses: the headword without its marks. (The
        // records are ordered by their first form: a search finds them by it.)
        { "edict.dic", CdicOptions(),
            { { "雨(P) [あめ]", "/rain/" }, { "雨雲 [あまぐも]", "/rain cloud/" },
                { "子供騒げば雨が降る [こどもさわげばあめがふる]", "/proverb/" } },
            false,
            { { "雨", true }, { "雨雲", true }, { "子供騒げば雨が降る", true }, { "雨が降", false },
                { "子供", false }, { "rain", false }, { "雨(P)", false } } },
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        std::string path = dir.file(layout.name).string();
        ASSERT_TRUE(writeCdicFile(amongOthers(layout.entries), layout.options, path.c_str()));
        if (layout.compressed) {
            ASSERT_EQ(dict_data_zip(path.c_str(), (path + ".dz").c_str()), 0);
            path += ".dz";
        }
        CDictionary dict(path.c_str());
        ASSERT_TRUE(dict.IsValid());
        ASSERT_GT(dict.GetSampleCount(), 2);
        for (const WordCase& c : layout.cases)
            EXPECT_EQ(dict.HasWord(QString::fromUtf8(c.word)), c.isWord) << c.word;
    }
}
