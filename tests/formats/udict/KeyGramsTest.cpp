// Contains and ends-with searches of the word index through the character-pair index of its
// keys give what reading every key gives: the entries, the matched length and the best key,
// on a small fixture, on Debian's ENAMDICT, and with index files that are cut or garbled.

#include "formats/udict/UDict.h"
#include "formats/udict/UDictCreator.h"

#include "UDictTestSupport.h"
#include "WordIndexTestSupport.h"
#include "engine/index/GramIndex.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace yomira::test;

namespace {

namespace fs = std::filesystem;

struct Found {
    std::vector<int32_t> offsets;
    int items = 0;
    int16_t matched = 0;
    bool operator==(const Found&) const = default;
};

Found headwordSearch(UDict& dict, const QString& query, SearchMode mode)
{
    Found found;
    found.items = headwordRow(dict, query, mode, &found.matched).items;
    found.offsets = entriesFound(dict, query, mode);
    return found;
}

// The longest part of the word that the keys hold, as SearchIndex reports it.
std::u16string bestKey(UDict& dict, const std::u16string& word, SearchMode mode)
{
    char encoded[kWordSlotUnits] = {};
    const QByteArray bytes = QString::fromStdU16String(word).toUtf8();
    std::copy(bytes.begin(), bytes.end(), encoded);
    char16_t key[kWordSlotUnits] = {};
    std::vector<int32_t> hits;
    int16_t matched = 0;
    WordSearchState state { mode, false };
    dict.SearchIndex(word.c_str(), encoded, key, hits, &matched, nullptr, nullptr, state);
    return key;
}

void expectSameResults(UDict& indexed, UDict& scanned, const std::vector<QString>& queries)
{
    ASSERT_NE(indexed.KeyGrams(), nullptr);
    ASSERT_EQ(scanned.KeyGrams(), nullptr);
    for (const SearchMode mode : { SearchMode::Contains, SearchMode::EndsWith }) {
        for (const QString& query : queries) {
            const Found expected = headwordSearch(scanned, query, mode);
            EXPECT_EQ(headwordSearch(indexed, query, mode), expected)
                << query.toStdString() << " in mode " << static_cast<int>(mode) << " ("
                << expected.offsets.size() << " entries found by reading every key)";
        }
    }
}

const char* const kFixture = "ice-cream\nICE CREAM\nicecream\nbobcat\nblack cat\ncatalog\n"
                             "cat\nмороженое\nёлка\nа.б*в\n(x)+[y]\nx\nconcatenate\nscat\n";

} // namespace

TEST(KeyGrams, InsideKeysTheIndexFindsWhatReadingEveryKeyFinds)
{
    TempDir folder;
    const auto indexed = indexedDict(folder, "words.txt", kFixture);
    ASSERT_TRUE(indexed->LoadKeyGrams());
    EXPECT_TRUE(fs::is_regular_file(folder.file("words.txt.idxn-grams")));
    // A second object over the same files that never loads the gram index.
    const auto scanned = makeUDict(folder, "words.txt", kFixture, DictKind::Universal);
    scanned->SetTextEncoding(Encoding::UTF8);
    scanned->SetLanguages(DictLanguage::English, DictLanguage::Russian);
    ASSERT_TRUE(scanned->LoadIndex());
    expectSameResults(*indexed, *scanned,
        { QStringLiteral("cat"), QStringLiteral("ca"), QStringLiteral("c"), QStringLiteral("at"),
            QStringLiteral("catx"), QStringLiteral("xcat"), QStringLiteral("cream"),
            QStringLiteral("ice cream"), QStringLiteral("оже"), QStringLiteral("ЁЛКА"),
            QStringLiteral("б*в"), QStringLiteral("."), QStringLiteral("(x)"),
            QStringLiteral("x"), QStringLiteral("zzz"), QStringLiteral("concatenation"),
            QStringLiteral("a query longer than any key of this small dictionary") });
    // The best key: the longest part found first, as the scan of every key reports it.
    for (const std::u16string word : { u"cat", u"catx", u"tena", u"zzz" }) {
        for (const SearchMode mode : { SearchMode::Contains, SearchMode::EndsWith })
            EXPECT_EQ(bestKey(*indexed, word, mode), bestKey(*scanned, word, mode));
    }
}

// Enough keys holding a pair of letters for the index's candidates to be read in pieces on
// several threads: whole and partial matches in turn along the keys, more hits than a word
// keeps, and a word that no key holds, which falls back to its first letter.
TEST(KeyGrams, CandidatesReadInPiecesFindWhatOneReadingFinds)
{
    TempDir folder;
    std::string text;
    for (int i = 0; i < 70000; ++i) {
        // The number in letters: digits would make words of their own.
        std::string n = std::to_string(i);
        for (char& digit : n)
            digit = static_cast<char>(digit - '0' + 'f');
        // qx: inside the keys first, at their ends after; wz: at the ends first, at the starts
        // after; a few keys of both.
        text += (i < 40000 ? "aqx" + n : "b" + n + "qx") + ' '
            + (i < 10000 ? "c" + n + "wz" : "wz" + n + "d") + ' ' + (i % 9000 == 5 ? "qxwz" : "e")
            + n + '\n';
    }
    const auto indexed = indexedDict(folder, "many.txt", text);
    ASSERT_TRUE(indexed->LoadKeyGrams());
    const auto scanned = makeUDict(folder, "many.txt", text, DictKind::Universal);
    scanned->SetTextEncoding(Encoding::UTF8);
    scanned->SetLanguages(DictLanguage::English, DictLanguage::Russian);
    ASSERT_TRUE(scanned->LoadIndex());
    const std::vector<std::u16string> words = { u"qx", u"wz", u"xw", u"zq", u"qxwz", u"bq" };
    std::vector<QString> queries;
    for (const std::u16string& word : words)
        queries.push_back(QString::fromStdU16String(word));
    expectSameResults(*indexed, *scanned, queries);
    for (const std::u16string& word : words) {
        for (const SearchMode mode : { SearchMode::Contains, SearchMode::EndsWith })
            EXPECT_EQ(bestKey(*indexed, word, mode), bestKey(*scanned, word, mode));
    }
}

TEST(KeyGrams, ACutOrGarbledIndexIsNeverTrustedAndMadeAgain)
{
    TempDir folder;
    Found expected;
    {
        const auto first = indexedDict(folder, "words.txt", kFixture);
        ASSERT_TRUE(first->LoadKeyGrams());
        expected = headwordSearch(*first, QStringLiteral("cat"), SearchMode::Contains);
        ASSERT_EQ(expected.offsets.size(), 6u);
    }
    const fs::path path = folder.file("words.txt.idxn-grams");
    const std::string written = readFile(path);
    std::string garbled = written;
    garbled[garbled.size() - 2] ^= 0x20;
    const auto loaded = [&] {
        auto dict = makeUDict(folder, "words.txt", kFixture, DictKind::Universal);
        dict->SetTextEncoding(Encoding::UTF8);
        EXPECT_TRUE(dict->LoadIndex());
        EXPECT_TRUE(dict->LoadKeyGrams());
        return dict;
    };
    for (const std::string& damaged : { written.substr(0, 70), garbled, std::string() }) {
        writeFile(path, damaged);
        // A cut file is made again at once; a garbled one is found out by the check begun at
        // the load, and the search reads every key instead.
        EXPECT_EQ(headwordSearch(*loaded(), QStringLiteral("cat"), SearchMode::Contains), expected);
        loaded();
        EXPECT_EQ(readFile(path), written);
    }
}

TEST(KeyGrams, EnamdictGivesTheSameResultsWithAndWithoutTheIndex)
{
    YOMIRA_REQUIRE_REAL_DATA(source, "enamdict");
    TempDir data;
    const fs::path path = data.file("enamdict");
    fs::copy_file(source, path);
    const auto indexed = createUDict(path.c_str(), DictKind::Enamdic, UDictRoad::Factory);
    ASSERT_NE(indexed, nullptr);
    RecordingProgress progress;
    ASSERT_TRUE(indexed->MakeIndex(&progress));
    const auto scanned = createUDict(path.c_str(), DictKind::Enamdic, UDictRoad::Factory);
    ASSERT_TRUE(scanned->LoadIndex());
    expectSameResults(*indexed, *scanned,
        { QStringLiteral("田中"), QStringLiteral("中"), QStringLiteral("たなか"),
            QStringLiteral("なか"), QStringLiteral("ナカ"), QStringLiteral("tanaka"),
            QStringLiteral("naka"), QStringLiteral("a"), QStringLiteral("ko"),
            QStringLiteral("東京都"), QStringLiteral("山登り"), QStringLiteral("yamada taro"),
            QStringLiteral("москва"), QStringLiteral("-"), QStringLiteral("(p)"),
            QStringLiteral("ーー"), QStringLiteral("水"), QStringLiteral("water"),
            QStringLiteral("a name far longer than any key of the names dictionary") });
}
