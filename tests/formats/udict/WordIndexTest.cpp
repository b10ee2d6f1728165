// Building, loading and searching the word index of small universal dictionaries.

#include "formats/udict/UDict.h"
#include "formats/udict/WordIndexFormat.h"

#include "UDictTestSupport.h"
#include "WordIndexTestSupport.h"
#include "support/EngineTestSupport.h"
#include "support/HeldKeys.h"
#include "support/Digest.h"
#include "support/MessageCapture.h"
#include "support/TestSupport.h"
#include "japanese/EncodingConversion.h"
#include "util/process/UserInput.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace yomira::test;

namespace {

// Offsets: 0, 10, 20, 38, 45.
constexpr const char* kEnglish = "black cat\n"
                                 "white dog\n"
                                 "theory of colours\n"
                                 "bobcat\n"
                                 "catalog\n";

std::string bigEndian32(uint32_t value)
{
    return { static_cast<char>(value >> 24), static_cast<char>(value >> 16),
        static_cast<char>(value >> 8), static_cast<char>(value) };
}

// The UTF-8 text in the encoding.
std::string encodedText(const std::string& utf8, CFStringEncoding encoding)
{
    std::string text(utf8.size() * 2, '\0');
    int64_t written = 0;
    cfStringToBytes(QString::fromUtf8(utf8), text.data(), static_cast<int64_t>(text.size()),
        encoding, &written);
    text.resize(static_cast<size_t>(written));
    return text;
}

std::string record(const std::string& key, std::vector<uint32_t> offsets)
{
    std::string bytes { static_cast<char>(key.size()), static_cast<char>(offsets.size() >> 8),
        static_cast<char>(offsets.size() & 0xFF) };
    bytes += key;
    for (const uint32_t offset : offsets)
        bytes += bigEndian32(offset);
    return bytes;
}

} // namespace

TEST(WordIndex, WritesTheFileByteForByte)
{
    TempDir folder;
    const auto dict = indexedDict(folder, "words.txt", "cat dog\ndog\n");
    std::string expected
        = "dictSize=12  entries=2  words=3 headwords=3 maxEntryLen=8 maxCount=1 "
          "maxWordLen=3 doubles=0 encoding=UTF-8 version=3 catItems==1 catLen==8\n";
    expected.resize(255, ' ');
    expected += '\n';
    // The catalog record: L 5, C 2, ";;;;;", then one item for the first record.
    expected += std::string("\x05\x00\x02;;;;;", 8)
        + "\x1B"
          "0cat\x1Bn0";
    // "dog" first in the second record, second in the first: two records, lower position first.
    expected += record("cat", { 0 }) + record("dog", { 8 }) + record("dog", { 0 });
    EXPECT_EQ(readFile(folder.file("words.txt.idxn")), expected);
    EXPECT_EQ(dict->CatalogLength(), 8);
    EXPECT_EQ(dict->GetEntryCount(), 2);
    EXPECT_EQ(dict->LongestEntry(), 8);
    EXPECT_EQ(dict->IndexWords(), 3);
}

// The index bytes of each record layout, and of a dictionary large enough to be read in several
// pieces on several threads, against digests recorded from an earlier build: how the build
// works may change, what it writes may not.
TEST(WordIndex, IndexBytesMatchTheRecordedDigests)
{
    // Words met all through a file of 300 KB, one of them in every record.
    std::string many;
    for (int i = 0; i < 10000; ++i) {
        many += "w" + std::to_string(i % 700) + " c" + std::to_string(i % 3) + " x"
            + std::to_string(i) + " \u043A\u043E\u0442 (pet)\n";
    }
    const struct {
        const char* file;
        DictKindCode kind;
        std::string text;
        const char* digest;
    } cases[] = {
        { "words.txt", DictKind::Universal,
            "cat \u043A\u043E\u0448\u043A\u0430; \u043A\u043E\u0442\ndog\nhot dog\n"
            "the cat, the dog\nab ab ab\n",
            "317329901c329b071d0df35ba5829dbb" },
        { "words.dsl8", DictKind::Dsl8,
            "cat [ref]dog[/ref] [c brown]mouse[/c]\r\rdog [*]a dog[/*] pup\r\r"
            "[b]bird[/b] [c brown]note\r\r",
            "2d2179d47126fac9b16a90f3b65d8c86" },
        { "words.xdxf", DictKind::Xdxf,
            "<xdxf>\n<ar><k>black cat</k> cat</ar>\n<ar><k>dog</k> hound</ar>\n", "c40cd6f4ca91ecf95c2b380221b652a6" },
        { "eiji-test.txt", DictKind::Eiji,
            "cat : \u732B\uFF5B\u306D\u3053\u30FB\u3061\u3083\u3093\uFF5D\n"
            "dog : \u72AC\uFF5B\u3044\u306C\uFF5D\n",
            "91ec107fa5a6a430bf1efc173b515fdd" },
        { "examples.utf", DictKind::Examples,
            "A: \u732B\u304C\u597D\u304D\tI like cats.\nB: \u732B \u597D\u304D\n"
            "A: \u72AC\tA dog.\n",
            "bbe4726269407c8f43688e34b8b7bcc1" },
        { "many.txt", DictKind::Universal, many, "e866f9a1de50ea065c2ca7c1afab6635" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir folder;
        indexedDict(folder, c.file, c.text, c.kind);
        Digest digest;
        digest.add("index", readFile(folder.file(std::string(c.file) + ".idxn")));
        EXPECT_EQ(digest.hex(), c.digest);
    }
}

TEST(WordIndex, RecordsWithoutWordsGiveAHeaderAlone)
{
    TempDir folder;
    const auto dict = indexedDict(folder, "words.txt", ". , ;\n!!\n");
    const std::string index = readFile(folder.file("words.txt.idxn"));
    ASSERT_EQ(index.size(), 256u);
    EXPECT_NE(index.find(" words=0 "), std::string::npos);
    EXPECT_NE(index.find("catItems==0 catLen==0\n"), std::string::npos);
    EXPECT_EQ(headwordRow(*dict, QStringLiteral("x")).items, -1);
}

TEST(WordIndex, QueriesFindTheirEntries)
{
    TempDir folder;
    const std::string text = kEnglish;
    const auto dict = indexedDict(folder, "words.txt", text);
    const struct {
        const char16_t* query;
        SearchMode mode;
        std::vector<std::string> lines;
        int16_t matched;
        int16_t wholeQuery;
        bool wholeWordFound;
    } cases[] = {
        { u"cat", SearchMode::Contains, { "bobcat", "black cat", "catalog" }, 3, 1, false },
        { u"cat", SearchMode::BeginsWith, { "black cat", "catalog" }, 3, 1, false },
        { u"cat", SearchMode::EndsWith, { "bobcat", "black cat" }, 3, 1, false },
        // Whole words only: the partial match found first is dropped, the later one skipped.
        { u"cat", SearchMode::WholeText, { "black cat" }, 3, 1, true },
        // "the black" is looked up whole first, then "black" alone: "the" is a stop word.
        { u"the black", SearchMode::Contains, { "black cat" }, 5, 0, false },
        // The words inside parentheses are not part of the joined query.
        { u"cat (pet)", SearchMode::WholeText, { "black cat" }, 6, 1, true },
        { u"white dog", SearchMode::Contains, { "white dog" }, 8, 0, false },
        // No common entry: the longer match stands; with equal lengths, the first word's.
        { u"black dog", SearchMode::Contains, { "black cat" }, 5, 0, false },
        { u"dog black", SearchMode::Contains, { "black cat" }, 5, 0, false },
        { u"dog cat", SearchMode::WholeText, { "white dog" }, 3, 0, true },
        { u"colour", SearchMode::Contains, { "theory of colours" }, 6, 1, false },
        // Until a whole word is found, partial matches stand in whole-word modes too.
        { u"colour", SearchMode::WholeWord, { "theory of colours" }, 6, 1, false },
        { u"cats", SearchMode::Contains, { "bobcat", "black cat", "catalog" }, 3, 0, false },
        { u"...", SearchMode::Contains, {}, 0, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.query).toStdString() + " mode "
            + std::to_string(static_cast<int>(c.mode)));
        WordSearchState state { c.mode, false };
        QueryWords work;
        std::vector<int32_t> offsets;
        int16_t matched = -1;
        dict->FindQuery(c.query, static_cast<int64_t>(std::u16string(c.query).size()), work,
            nullptr, &matched, offsets, state);
        EXPECT_EQ(linesAt(text, offsets), c.lines);
        EXPECT_EQ(matched, c.matched);
        EXPECT_EQ(work.wholeQuery, c.wholeQuery);
        EXPECT_EQ(state.wholeWordFound, c.wholeWordFound);
    }
}

TEST(WordIndex, WholeWordFoundStartsLaterSearchesInWholeWordState)
{
    TempDir folder;
    const std::string text = kEnglish;
    const auto dict = indexedDict(folder, "words.txt", text);
    // Another dictionary found a whole word: partial matches no longer count.
    WordSearchState state { SearchMode::WholeText, true };
    QueryWords work;
    std::vector<int32_t> offsets;
    dict->FindQuery(u"colour", 6, work, nullptr, nullptr, offsets, state);
    EXPECT_TRUE(offsets.empty());

    SearchSettings wholeText = currentSearchSettings();
    wholeText.mode = SearchMode::WholeText;
    const SearchResult cat = dict->FindEntries(QStringLiteral("cat"), nullptr, nullptr, wholeText);
    ASSERT_TRUE(cat.hasRows());
    EXPECT_TRUE(cat.wholeMatch);
    // The whole match of the search before is not carried over: the partial match stands.
    const SearchResult colour
        = dict->FindEntries(QStringLiteral("colour"), nullptr, nullptr, wholeText);
    ASSERT_TRUE(colour.hasRows());
    EXPECT_FALSE(colour.wholeMatch);
}

TEST(WordIndex, HeadwordSearchGivesOneGroupRow)
{
    TempDir folder;
    const auto dict = indexedDict(folder, "words.txt", kEnglish);
    int16_t matched = 0;
    const Result row = headwordRow(*dict, QStringLiteral("Cat"), SearchMode::Contains, &matched);
    EXPECT_TRUE(row.root);
    EXPECT_EQ(row.items, 3);
    EXPECT_EQ(row.fitLen, 3);
    EXPECT_EQ(row.offset, 0);
    EXPECT_EQ(row.uHeadword[0], 0);
    EXPECT_EQ(matched, 3);
    EXPECT_EQ(headwordRow(*dict, QStringLiteral("white")).items, 1);

    // Only the first 64 units of a query are looked at.
    const QString longQuery
        = QStringLiteral("dog") + QString(61, QLatin1Char(' ')) + QStringLiteral("cat");
    EXPECT_EQ(headwordRow(*dict, longQuery).items, 1);
    EXPECT_EQ(headwordRow(*dict, QStringLiteral("...")).items, -1);
}

TEST(WordIndex, JapaneseDictionariesFindKatakanaKeysForHiragana)
{
    TempDir folder;
    const std::string text = "猫 [ねこ] /cat/\n犬 [いぬ] /dog/\n";
    const auto dict = indexedDict(folder, "words.txt", text, DictKind::Universal,
        DictLanguage::Japanese, DictLanguage::English);
    for (const QString& query : { QStringLiteral("ねこ"), QStringLiteral("ネコ") }) {
        EXPECT_EQ(headwordRow(*dict, query).items, 1) << query.toStdString();
        EXPECT_EQ(linesAt(text, entriesFound(*dict, query)),
            std::vector<std::string> { "猫 [ねこ] /cat/" });
    }
    EXPECT_EQ(dict->LookupWordUTF16(u"イヌ"), 19);
}

// A file named as UTF-8 whose text is EUC-JP or Shift-JIS is read in that encoding, said once
// with its path, and read so again from its index; one that is UTF-8 but for a stray entry
// keeps UTF-8 and reports what it leaves out of the index, with the path.
TEST(WordIndex, TextNamedAsUtf8IsReadInTheEncodingItHoldsOrItsStrayEntriesReported)
{
    const std::string words = "\xE7\x8A\xAC\tdog\n" // 犬
                              "\xE7\x8C\xAB\tcat\n" // 猫
                              "owl\t\xE3\x83\x95\xE3\x82\xAF\xE3\x83\xAD\n"; // フクロ
    const QString stray = QString::fromUtf8("\xE9\xB3\xA5"); // 鳥, in EUC-JP below
    const struct {
        const char* file;
        CFStringEncoding written; // the text's encoding
        std::string extra; // bytes appended as they are
        CFStringEncoding read;
        const char* message; // the one message naming the file; empty for none
    } cases[] = {
        { "euc.u8", Encoding::EUCJP, "", Encoding::EUCJP, "its text is EUC-JP: read as EUC-JP" },
        { "sjis.txt", Encoding::ShiftJISX0213, "", Encoding::ShiftJISX0213,
            "its text is Shift_JISX0213" },
        { "mixed.dsl8", Encoding::UTF8, "\xC4\xBB\xA4\xCE\tbird's\n", Encoding::UTF8,
            ": 1 of 4 entries are not UTF-8 text (the first at byte 30)" },
        { "plain.txt", Encoding::UTF8, "", Encoding::UTF8, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir folder;
        const std::string text = encodedText(words, c.written) + c.extra;
        MessageCapture messages;
        const auto dict = indexedDict(
            folder, c.file, text, DictKind::Universal, DictLanguage::Japanese, DictLanguage::English);
        const auto named = std::count_if(messages.lines().begin(), messages.lines().end(),
            [&](const QString& line) { return line.contains(QString::fromUtf8(c.file)); });
        if (*c.message) {
            EXPECT_EQ(named, 1) << messages.lines().join('\n').toStdString();
            EXPECT_TRUE(messages.lines().join('\n').contains(QString::fromUtf8(c.message)))
                << messages.lines().join('\n').toStdString();
        } else {
            EXPECT_EQ(named, 0) << messages.lines().join('\n').toStdString();
        }
        EXPECT_EQ(dict->GetEncoding(), c.read);
        EXPECT_EQ(headwordRow(*dict, QString::fromUtf8("\xE7\x8A\xAC")).items, 1);
        EXPECT_EQ(headwordRow(*dict, QStringLiteral("owl")).items, 1);
        EXPECT_LT(headwordRow(*dict, stray).items, 1);

        // The next start reads the index in the encoding found, without a word.
        const MessageCapture again;
        UDict reopened(folder.file(c.file).c_str(), DictKind::Universal);
        reopened.SetTextEncoding(Encoding::UTF8);
        reopened.SetLanguages(DictLanguage::Japanese, DictLanguage::English);
        ASSERT_TRUE(reopened.LoadIndex());
        EXPECT_EQ(reopened.GetEncoding(), c.read);
        EXPECT_TRUE(again.lines().isEmpty()) << again.lines().join('\n').toStdString();
    }
}

// An index written before files named as UTF-8 were checked for the text they hold: as UTF-8
// it may lack every row that did not decode, so it is built again; in any other encoding it
// stays, byte for byte.
TEST(WordIndex, AnIndexBuiltAsUtf8BeforeTheTextWasCheckedIsBuiltAgain)
{
    const std::string words = "\xE7\x8A\xAC\tdog\nowl\tbird\n"; // 犬
    const struct {
        const char* file;
        CFStringEncoding written;
        const char* recorded; // the old index's encoding
        bool rebuilt;
    } cases[] = {
        { "euc.u8", Encoding::EUCJP, "UTF-8", true },
        { "plain.txt", Encoding::UTF8, "UTF-8", true },
        { "euc2.u8", Encoding::EUCJP, "EUC-JP", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir folder;
        const std::string text = encodedText(words, c.written);
        indexedDict(folder, c.file, text, DictKind::Universal, DictLanguage::Japanese,
            DictLanguage::English);
        // The index as the earlier build left it: version 2, the encoding it read the text in.
        const auto indexPath = folder.file(std::string(c.file) + ".idxn");
        std::string index = readFile(indexPath);
        ParsedWordIndexHeader old = parseWordIndexHeader(index.data(), WordIndex::kHeaderSize);
        ASSERT_EQ(old.fields, 12);
        old.header.version = 2;
        old.header.encoding = c.recorded;
        const auto header = formatWordIndexHeader(old.header);
        ASSERT_TRUE(header);
        index.replace(0, header->size(), header->data(), header->size());
        writeFile(indexPath, index);

        UDict reopened(folder.file(c.file).c_str(), DictKind::Universal);
        reopened.SetTextEncoding(Encoding::UTF8);
        reopened.SetLanguages(DictLanguage::Japanese, DictLanguage::English);
        RecordingProgress progress;
        ASSERT_EQ(reopened.MakeIndex(&progress), 1);
        EXPECT_EQ(readFile(indexPath) != index, c.rebuilt);
        EXPECT_EQ(headwordRow(reopened, QString::fromUtf8("\xE7\x8A\xAC")).items, 1);
        EXPECT_EQ(reopened.GetEncoding(), c.written);
        if (c.rebuilt) {
            const std::string again = readFile(indexPath);
            EXPECT_EQ(parseWordIndexHeader(again.data(), WordIndex::kHeaderSize).header.version,
                WordIndex::kVersion);
        }
    }
}

TEST(WordIndex, LookupWordFindsTheFirstKeyHoldingTheWord)
{
    TempDir folder;
    const auto dict = indexedDict(folder, "words.txt", kEnglish);
    EXPECT_EQ(dict->LookupWordUTF16(u"cat"), 38); // "bobcat" comes first in key order
    EXPECT_EQ(dict->LookupWordUTF16(u"white"), 10);
    EXPECT_EQ(dict->LookupWordUTF16(u"cats"), -1);
    EXPECT_EQ(dict->LookupWordUTF16(u""), -1);
}

TEST(WordIndex, KindsChooseTheirKeys)
{
    TempDir folder;
    // An example and its word line: both file "cat" under the example, once.
    const auto examples = indexedDict(
        folder, "examples.utf", "A: 猫。\tThe cat sat.#ID=1\nB: cat\n", DictKind::Examples);
    EXPECT_EQ(examples->LookupWordUTF16(u"sat"), 0);
    const std::string exampleIndex = readFile(folder.file("examples.utf.idxn"));
    EXPECT_NE(exampleIndex.find(record("cat", { 0 })), std::string::npos);
    EXPECT_EQ(exampleIndex.find(record("cat", { 0, 0 })), std::string::npos);
    EXPECT_EQ(examples->LookupWordUTF16(u"猫"), -1); // before the tab: not part of the key

    // EIJIRO readings in full-width braces are keys of their own.
    const auto eijiro
        = indexedDict(folder, "eiji-test.txt", "cat : 猫｛ねこ・ちゃん｝\n", DictKind::Eiji);
    EXPECT_EQ(eijiro->LookupWordUTF16(u"ネコ・チャン"), 0);

    // DSL records lose their comments and references before their words are taken.
    const auto dsl = indexedDict(
        folder, "words.dsl8", "cat [ref]dog[/ref] [c brown]mouse\r\r", DictKind::Dsl8);
    EXPECT_EQ(dsl->LookupWordUTF16(u"mouse"), 0);
    EXPECT_EQ(dsl->LookupWordUTF16(u"dog"), -1);

    // XDXF articles are keyed by their plain text (small dictionaries keep the whole article).
    const auto xdxf = indexedDict(folder, "words.xdxf",
        "<xdxf>\n<ar><k>black cat</k> кошка</ar>\n<ar><k>dog</k> собака</ar>\n", DictKind::Xdxf);
    EXPECT_EQ(xdxf->LookupWordUTF16(u"black"), 11);
    EXPECT_EQ(xdxf->LookupWordUTF16(u"собака"), 48);
    EXPECT_EQ(xdxf->LookupWordUTF16(u"ar"), -1);
}

TEST(WordIndex, EscapeDuringABuildTheUserWaitsForLeavesNoIndex)
{
    TempDir folder;
    auto dict = makeUDict(folder, "words.txt", kEnglish);
    const std::filesystem::path index = folder.file("words.txt.idxn");
    {
        const ForegroundJob waitedFor;
        const InstalledKeys escape({ kKeyCodeEscape });
        RecordingProgress progress;
        EXPECT_EQ(dict->BuildIndex(&progress), -1);
        EXPECT_EQ(progress.count("stop"), 1);
        EXPECT_EQ(folderEntryNames(folder.path()), std::vector<std::string> { "words.txt" });
        EXPECT_FALSE(dict->MakeIndex(&progress));

        // An index that was there stays as it was.
        writeFile(index, "older index");
        EXPECT_EQ(dict->BuildIndex(&progress), -1);
        EXPECT_EQ(readFile(index), "older index");
    }
    RecordingProgress progress;
    EXPECT_TRUE(dict->MakeIndex(&progress));
    EXPECT_TRUE(dict->IsIndexed());
    // The word index and, built from it, the character-pair index of its keys.
    EXPECT_EQ(folderEntryNames(folder.path()),
        (std::vector<std::string> { "words.txt", "words.txt.idxn", "words.txt.idxn-grams" }));
}

TEST(WordIndex, BuildsWithTheFactorysProgressWhenGivenNone)
{
    TempDir folder;
    auto dict = makeUDict(folder, "words.txt", kEnglish);
    EXPECT_EQ(dict->BuildIndex(nullptr), 0);
    // Opening a dictionary loads an index but never builds one.
    std::filesystem::remove(folder.file("words.txt.idxn"));
    EXPECT_FALSE(dict->MakeIndex(nullptr));
    EXPECT_FALSE(dict->IsIndexed());
}

// Damaged or foreign index files are rejected, or read only as far as they hold whole records.
TEST(WordIndex, DamagedIndexesAreRejectedOrReadWithinBounds)
{
    TempDir folder;
    const std::string text = kEnglish;
    indexedDict(folder, "words.txt", text);
    const std::filesystem::path indexPath = folder.file("words.txt.idxn");
    const std::string good = readFile(indexPath);
    const auto withHeader = [&](const std::function<void(WordIndexHeader&)>& change) {
        ParsedWordIndexHeader parsed = parseWordIndexHeader(good.data(), 256);
        change(parsed.header);
        const auto header = formatWordIndexHeader(parsed.header);
        return std::string(header->data(), header->size()) + good.substr(256);
    };
    const struct {
        const char* name;
        std::string index;
        bool loads;
        int16_t catItems; // found in "cat": -1 none
    } cases[] = {
        { "intact", good, true, 3 },
        { "dictionary changed", withHeader([](WordIndexHeader& h) { ++h.dictSize; }), false, -1 },
        { "zero header", std::string(256, '\0') + good.substr(256), false, -1 },
        { "six fields",
            "dictSize=" + std::to_string(text.size()) + "  entries=5  words=8 "
                + "headwords=8 maxEntryLen=18 maxCount=1" + std::string(256 - 74, ' ')
                + good.substr(256),
            false, -1 },
        { "header only, cut", good.substr(0, 200), false, -1 },
        // Records are read as far as they lie whole in the file.
        { "last record cut", good.substr(0, good.size() - 2), true, 3 },
        { "catalog past the end", withHeader([](WordIndexHeader& h) { h.catLen = 1 << 30; }), true,
            3 },
        { "catalog items past its text",
            withHeader([](WordIndexHeader& h) { h.catItems = 1 << 30; }), true, 3 },
        { "negative catalog", withHeader([](WordIndexHeader& h) { h.catLen = -8; }), true, 3 },
        // Added to the headers' length it would overflow.
        { "largest catalog length",
            withHeader([](WordIndexHeader& h) { h.catLen = std::numeric_limits<int64_t>::max(); }),
            true, 3 },
        { "no records", good.substr(0, 256 + 8 + 8), true, -1 },
        { "huge counts", good.substr(0, 256 + 16) + std::string(good.size() - 272, '\xFF'), true,
            -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(indexPath, c.index);
        auto dict = makeUDict(folder, "words.txt", text);
        dict->SetTextEncoding(Encoding::UTF8);
        EXPECT_EQ(dict->LoadIndex(), c.loads);
        EXPECT_EQ(headwordRow(*dict, QStringLiteral("cat")).items, c.catItems);
        dict->LookupWordUTF16(u"white");
    }
}

TEST(WordIndex, ASearchArrivingDuringAnotherOfTheSameDictionaryGetsItsOwnResults)
{
    TempDir folder;
    const auto dict = indexedDict(folder, "words.txt", kEnglish);
    const auto rendered = [&](const QString& query, CProgressT* progress) {
        CStyleTextHandler output(0x10000, 1000);
        const int32_t written = dict->SearchString(query, output, progress, nullptr, nullptr);
        return std::to_string(written) + ":"
            + std::string(output.GetText(), static_cast<size_t>(output.GetLength()));
    };
    const std::string catAlone = rendered(QStringLiteral("cat"), nullptr);
    const std::string whiteAlone = rendered(QStringLiteral("white"), nullptr);

    // Every progress report of one search runs others of the same dictionary in its middle,
    // between the entries it writes (and while it scans the word index without key pairs).
    class Reentering : public CProgressT {
    public:
        explicit Reentering(std::function<void()> nested)
            : mNested(std::move(nested))
        {
        }
        int Update(int16_t kind, float value) override
        {
            ++reports;
            mNested();
            return CProgressT::Update(kind, value);
        }
        int reports = 0;

    private:
        std::function<void()> mNested;
    };
    int nestedWrong = 0;
    Reentering progress([&] {
        nestedWrong += dict->FindEntries(QStringLiteral("dog"), nullptr, nullptr).rows == nullptr;
        nestedWrong += dict->LookupWordUTF16(u"dog") != 10;
        nestedWrong += rendered(QStringLiteral("white"), nullptr) != whiteAlone;
    });
    EXPECT_EQ(rendered(QStringLiteral("cat"), &progress), catAlone);
    EXPECT_GE(progress.reports, 1);
    EXPECT_EQ(nestedWrong, 0);
    EXPECT_EQ(catAlone.substr(0, 2), "2:");
    EXPECT_EQ(whiteAlone.substr(0, 2), "1:");
}

TEST(WordIndex, NearKeysCountOnlyWhenTheRequestAsksForThem)
{
    TempDir folder;
    const auto dict = indexedDict(folder, "words.txt", kEnglish);
    SearchSettings exact = currentSearchSettings();
    exact.mode = SearchMode::Contains;
    SearchSettings near = exact;
    near.nearKeys = true;
    // Alt held while the search runs: the search no longer asks for it.
    const InstalledKeys alt({ kKeyCodeOption });
    int16_t exactFit = 0;
    int16_t nearFit = 0;
    dict->FindEntries(QStringLiteral("whxte"), nullptr, &exactFit, exact);
    const SearchResult nearHits
        = dict->FindEntries(QStringLiteral("whxte"), nullptr, &nearFit, near);
    // One letter off "white": near keys match four of its letters, the exact search two.
    EXPECT_LT(exactFit, nearFit);
    EXPECT_TRUE(nearHits.hasRows());
}
