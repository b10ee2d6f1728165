/*
 * Tests the path from a gzip list of words and readings, through the loader into an LDictionary,
 * to lookups that split a word into listed pieces, combine their readings, format them or choose
 * one. Helpers write small UTF-16 lists to a temporary folder and capture the message the loader
 * prints. Most lookup tests use a dictionary of their own, but choosing a reading works on the one
 * the application shares, so those tests fill that one instead. Threaded tests check that shared
 * dictionary under simultaneous reads and on first use. The real-data tests need the list that the
 * build generates.
 */
#include "japanese/KanjiKana.h"

#include "engine/prefs/EngineGlobals.h"
#include "engine/styled/StyleTextHandler.h"
#include "support/EngineTestSupport.h"
#include "support/KanjiKanaUnloaded.h"
#include "support/MessageCapture.h"
#include "support/TestSupport.h"
#include "util/containers/KeyedStrings.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <zlib.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using yomira::test::KanjiKanaUnloaded;
using yomira::test::ScopedGlobal;
using yomira::test::sjis;
using yomira::test::TempDir;
using yomira::test::TemporaryEdict;
using yomira::test::utf8FromSjis;

namespace {

// Puts the low byte first whatever the byte order of the host: 食, U+98DF, becomes DF 98. No
// byte-order mark is added.
std::string utf16le(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// The assertions leave only this function, so a caller carries on after a failed write. gzclose is
// checked as well because zlib may hold data back until then, and an error can first show there.
void writeGzip(const std::filesystem::path& path, std::string_view bytes)
{
    gzFile file = gzopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())),
        static_cast<int>(bytes.size()));
    ASSERT_EQ(gzclose(file), Z_OK);
}

// A list file as the build writes it: the lines in UTF-16 order, each ended by CR.
std::string listBytes(std::vector<std::u16string> lines)
{
    // Lookups bisect the list, so a word out of order could be missed. The comparison goes by code
    // unit, and the vector is a copy, which lets callers pass their lines in any order.
    std::sort(lines.begin(), lines.end());
    std::u16string text;
    for (const auto& line : lines)
        text += line + u'\r';
    return utf16le(text);
}

std::vector<QString> itemsOf(const LDictionary& dictionary)
{
    std::vector<QString> items;
    for (int32_t i = 1; i <= dictionary.GetCount(); ++i)
        items.push_back(uniDictStringAt(dictionary, i).value_or(u"<none>"_s));
    return items;
}

// Loads the file with the standard output captured: the count and the message.
std::pair<int32_t, std::string> loadCapturing(
    LDictionary& dictionary, const std::filesystem::path& path)
{
    // GoogleTest allows one capture of standard output at a time, so a caller must not have one
    // open. The braces in the return evaluate nothing out of order: the load is finished before
    // the captured text is fetched.
    testing::internal::CaptureStdout();
    const int32_t count = loadKanjiKanaDict(dictionary, path.c_str());
    return { count, testing::internal::GetCapturedStdout() };
}

// The loader prints this line for every load tested here, failed ones included, which then report
// 0 items.
std::string message(int32_t count)
{
    return "\nKanjiKana dict with " + std::to_string(count) + " items.\n";
}

// The lines overlap so that a wrong match shows: 食べ is a prefix of 食べる, and 生 begins both 生物 and
// 生き. For 東京 the usual reading comes second, and 重 has two blanks, which gives it an empty first
// reading.
const std::vector<std::u16string> kFixtureLines {
    u"食べ たべ",
    u"食べる たべる",
    u"物 もの ぶつ もつ",
    u"生 せい しょう なま い う",
    u"生物 せいぶつ",
    u"生き いき",
    u"学 がく",
    u"東京 ひがしきょう とうきょう",
    u"大阪 おおざか だいはん",
    u"重  おも",
};

// A dictionary loaded from the fixture lines.
class KanjiKana : public testing::Test {
protected:
    void SetUp() override { load(mDictionary); }

    // Takes the dictionary as a parameter so that a test can put the same lines into the
    // application's dictionary. When the count check fails during SetUp, GoogleTest skips the test
    // body; when a test calls this itself, the body goes on.
    void load(LDictionary& dictionary)
    {
        const auto path = mDir.file("kanjiKanaDict");
        writeGzip(path, listBytes(kFixtureLines));
        testing::internal::CaptureStdout();
        loadKanjiKanaDict(dictionary, path.c_str());
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(dictionary.GetCount(), static_cast<int32_t>(kFixtureLines.size()));
    }

    TempDir mDir;
    LDictionary mDictionary;
};

} // namespace

TEST(KanjiKanaLoader, SplitsLinesAtCrOnly)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<QString> items;
    };
    // CR is the one separator, so LF is ordinary text. In the odd-byte case the 4 units take 8
    // bytes, and the ninth has no partner to form a unit with. The long line takes 200,000 bytes,
    // so its pieces have to be joined across reads.
    const std::vector<Case> cases {
        { "an empty line adds nothing", utf16le(u"A a\r\rB b\r"), { u"A a"_s, u"B b"_s } },
        { "a last line without CR is kept", utf16le(u"A a\rB b"), { u"A a"_s, u"B b"_s } },
        { "LF stays in the line", utf16le(u"A a\nB b\r"), { u"A a\nB b"_s } },
        { "an odd last byte is no unit", utf16le(u"A a\r") + 'x', { u"A a"_s } },
        { "lines of CR alone", utf16le(u"\r\r\r"), {} },
        { "a line longer than one read",
            utf16le(u"A a\r" + std::u16string(100000, u'か') + u"\rB b"),
            { u"A a"_s, QString(100000, u'か'), u"B b"_s } },
    };
    TempDir dir;
    for (const Case& c : cases) {
        const auto path = dir.file("list");
        writeGzip(path, c.bytes);
        LDictionary dictionary;
        const auto [count, printed] = loadCapturing(dictionary, path);
        EXPECT_EQ(count, static_cast<int32_t>(c.items.size())) << c.what;
        EXPECT_EQ(printed, message(count)) << c.what;
        EXPECT_EQ(itemsOf(dictionary), c.items) << c.what;
    }
}

TEST(KanjiKanaLoader, MarksTheListSortedAndReplacesEarlierItems)
{
    TempDir dir;
    LDictionary dictionary;
    // The second argument is a length in bytes, not characters: three UTF-16 units make 6.
    dictionary.AddItem(u"Z z", 6);
    writeGzip(dir.file("list"), listBytes({ u"B b", u"A a" }));
    // An uncompressed file reads unchanged.
    yomira::test::writeFile(dir.file("plain"), listBytes({ u"C c" }));

    EXPECT_EQ(loadCapturing(dictionary, dir.file("list")).first, 2);
    EXPECT_EQ(itemsOf(dictionary), (std::vector { u"A a"_s, u"B b"_s }));
    EXPECT_EQ(dictionary.GetMaxKeyLength(), kKanjiKanaMaxKeyLength);
    EXPECT_TRUE(dictionary.IsSorted());

    EXPECT_EQ(loadCapturing(dictionary, dir.file("plain")).first, 1);
    EXPECT_EQ(itemsOf(dictionary), (std::vector { u"C c"_s }));
}

TEST(KanjiKanaLoader, UnreadableFilesLeaveTheDictionaryEmpty)
{
    TempDir dir;
    std::u16string lines;
    // The second character rises from U+4E00 to U+6187, so the 5000 lines are distinct and already
    // in sorted order and can be written without listBytes.
    for (char16_t i = 0; i < 5000; ++i) {
        lines += u'語';
        lines += static_cast<char16_t>(u'一' + i);
        lines += u" ご\r";
    }
    writeGzip(dir.file("whole"), utf16le(lines));
    const std::string gzip = yomira::test::readFile(dir.file("whole"));
    // With more than 200 bytes, the 16 bytes inverted below start past the short gzip header and
    // end well before the trailer, so the damage falls in the compressed data.
    ASSERT_GT(gzip.size(), 200u);
    // Half a file still unpacks to some complete lines at first. The test requires that none of
    // them stay in the dictionary.
    yomira::test::writeFile(dir.file("truncated"), gzip.substr(0, gzip.size() / 2));
    std::string corrupt = gzip;
    for (size_t i = gzip.size() / 3; i < gzip.size() / 3 + 16; ++i)
        corrupt[i] = static_cast<char>(~corrupt[i]);
    yomira::test::writeFile(dir.file("corrupt"), corrupt);
    yomira::test::writeFile(dir.file("empty"), "");
    std::filesystem::create_directory(dir.file("folder"));

    for (const char* name : { "missing", "truncated", "corrupt", "empty", "folder" }) {
        LDictionary dictionary;
        // Filling the dictionary first makes each failure prove that the 5000 earlier items are
        // removed, not merely that nothing was added.
        ASSERT_EQ(loadCapturing(dictionary, dir.file("whole")).first, 5000);
        const auto [count, printed] = loadCapturing(dictionary, dir.file(name));
        EXPECT_EQ(count, 0) << name;
        EXPECT_EQ(printed, message(0)) << name;
        EXPECT_EQ(dictionary.GetCount(), 0) << name;
        // Still kept in order, as a new dictionary is.
        dictionary.AddItem(u"B b", 6);
        dictionary.AddItem(u"A a", 6);
        EXPECT_EQ(itemsOf(dictionary), (std::vector { u"A a"_s, u"B b"_s })) << name;
    }
    LDictionary dictionary;
    testing::internal::CaptureStdout();
    EXPECT_EQ(loadKanjiKanaDict(dictionary, nullptr), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), message(0));
}

TEST(KanjiKanaLoader, ReadsNoMoreThanTheByteLimit)
{
    // Lines of 1000 units (2000 bytes) fill the limit exactly; more lines lie beyond it.
    const std::u16string line = u"漢字 " + std::u16string(996, u'か') + u'\r';
    ASSERT_EQ(line.size() * 2, 2000u);
    // A limit of 14,000,000 bytes gives 7000 lines of 2000 bytes. Both files must load exactly
    // that many, though one goes on past the limit.
    const size_t linesWithin = kKanjiKanaByteLimit / 2000;
    std::u16string text;
    for (size_t i = 0; i < linesWithin; ++i)
        text += line;
    TempDir dir;
    writeGzip(dir.file("full"), utf16le(text));
    text += u"漢字 こえた\r漢字 こえた\r";
    writeGzip(dir.file("big"), utf16le(text));

    for (const char* name : { "big", "full" }) {
        LDictionary dictionary;
        const MessageCapture messages;
        EXPECT_EQ(
            loadCapturing(dictionary, dir.file(name)).first, static_cast<int32_t>(linesWithin));
        // The last item must be a complete line: 999 units, the thousandth being the CR that the
        // loader takes off.
        EXPECT_EQ(uniDictStringAt(dictionary, dictionary.GetCount()),
            QString::fromStdU16String(line.substr(0, 999)));
        // The lines beyond the limit are dropped, but never in silence.
        const bool told = messages.lines().filter(u"holds more than 14000000 bytes"_s).size() == 1;
        EXPECT_EQ(told, std::string(name) == "big") << messages.lines().join(u'\n').toStdString();
    }
}

TEST_F(KanjiKana, FindsTheItemOfExactlyTheWord)
{
    // Gives the position in the loaded, sorted dictionary, counted from 1, because the order of
    // kFixtureLines is different. A line that is not there would give the count plus 1, which no
    // lookup should return.
    const auto indexOf = [&](std::u16string_view line) {
        const auto items = itemsOf(mDictionary);
        return static_cast<int32_t>(
            std::find(items.begin(), items.end(), QString::fromUtf16(line.data(), line.size()))
            - items.begin() + 1);
    };
    struct Case {
        const char16_t* word;
        int32_t index; // 0: none
    };
    const std::vector<Case> cases {
        { u"生", indexOf(u"生 せい しょう なま い う") }, // not 生き or 生物
        { u"生物", indexOf(u"生物 せいぶつ") },
        { u"食べ", indexOf(u"食べ たべ") },
        { u"食べる", indexOf(u"食べる たべる") },
        { u"生き物", 0 },
        { u"食", 0 },
        { u"", 0 },
    };
    for (const Case& c : cases) {
        const QString word = QString::fromUtf16(c.word);
        EXPECT_EQ(uniDictFind(mDictionary, word), c.index) << word.toStdString();
        // Starting from -1 shows that the lookup sets the index on a miss too, to 0.
        int32_t index = -1;
        const auto entry = uniDictEntry(mDictionary, word, &index);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(entry.has_value(), c.index != 0);
    }
    LDictionary empty;
    EXPECT_EQ(uniDictFind(empty, u"生"_s), 0);

    // Valid numbers run from 1 to the count; the neighbours on both sides give no string.
    EXPECT_EQ(uniDictStringAt(mDictionary, 0), std::nullopt);
    EXPECT_EQ(uniDictStringAt(mDictionary, mDictionary.GetCount() + 1), std::nullopt);
}

TEST_F(KanjiKana, ReadingsOfAKeySplitAtEveryBlank)
{
    EXPECT_EQ(
        readingsOfKey(mDictionary, u"物"_s), (QStringList { u"もの"_s, u"ぶつ"_s, u"もつ"_s }));
    // The first blank ends the key and the second ends an empty reading. That differs from an
    // unknown key, which has no list at all.
    EXPECT_EQ(readingsOfKey(mDictionary, u"重"_s), (QStringList { u""_s, u"おも"_s }));
    EXPECT_EQ(readingsOfKey(mDictionary, u"犬"_s), std::nullopt);
}

TEST(KanjiKanaScan, ReadingKanjiAndKanaRuns)
{
    // 一 is U+4E00 and 龥 is U+9FA5, the two ends of the accepted range; U+4DFF and U+9FA6 lie just
    // outside. ヶ, ゖ and 々 are accepted although they are outside it.
    for (const char16_t unit : { u'一', u'龥', u'ヶ', u'ゖ', u'々' })
        EXPECT_TRUE(isReadingKanjiChar(unit)) << static_cast<int>(unit);
    for (const char16_t unit : { u'あ', u'カ', u'ー', u'a', u'\u9FA6', u'\u4DFF', u'\uF900' })
        EXPECT_FALSE(isReadingKanjiChar(unit)) << static_cast<int>(unit);

    struct Case {
        const char16_t* word;
        int64_t start;
        TextRange run;
    };
    // A run is a start and a length. In お食べなさい a search from 1 skips 食 and finds the four kana
    // from 2, while a search from 4, inside that run, returns just the remaining two. 三ヶ月 has no
    // run because ヶ counts as kanji here.
    const std::vector<Case> cases {
        { u"食べ物", 0, { 1, 1 } },
        { u"お食べなさい", 0, { 0, 1 } },
        { u"お食べなさい", 1, { 2, 4 } },
        { u"お食べなさい", 4, { 4, 2 } },
        { u"三ヶ月", 0, {} },
        { u"食べ", 2, {} },
        { u"食べ", -1, {} },
        { u"", 0, {} },
    };
    for (const Case& c : cases) {
        const QString word = QString::fromUtf16(c.word);
        EXPECT_EQ(findKanaRun(word, c.start), c.run) << word.toStdString() << " " << c.start;
    }
}

TEST_F(KanjiKana, CombinesTheReadingsOfThePieces)
{
    struct Case {
        const char16_t* word;
        int32_t maxCount;
        std::optional<QStringList> readings;
    };
    // 食べ物 splits into 食べ and 物, so one reading times three gives three words, cut to two by a
    // limit of 2; a limit of 0 asks for all of them. Kana outside a listed piece stands for
    // itself, as in お物を. One kanji without a listing, as in 食べ犬, leaves the whole word without
    // readings.
    const std::vector<Case> cases {
        { u"食べ物", 2, QStringList { u"たべもの"_s, u"たべぶつ"_s } },
        { u"食べ物", 0, QStringList { u"たべもの"_s, u"たべぶつ"_s, u"たべもつ"_s } },
        // One part: the limit does not apply.
        { u"生", 2, QStringList { u"せい"_s, u"しょう"_s, u"なま"_s, u"い"_s, u"う"_s } },
        // The longest listed piece wins over its kanji one by one.
        { u"生物学", 0, QStringList { u"せいぶつがく"_s } },
        { u"生き物", 2, QStringList { u"いきもの"_s, u"いきぶつ"_s } },
        { u"お物を", 0, QStringList { u"おものを"_s, u"おぶつを"_s, u"おもつを"_s } },
        { u"たべる", 0, QStringList { u"たべる"_s } }, { u"", 0, QStringList { u""_s } },
        { u"犬", 0, std::nullopt }, { u"食べ犬", 0, std::nullopt },
        { u"あいうえおかきくけこさしすせそたちつてとな", 0, std::nullopt }, // 21 units
    };
    for (const Case& c : cases) {
        const QString word = QString::fromUtf16(c.word);
        EXPECT_EQ(getReadingsAlt(mDictionary, word, c.maxCount), c.readings)
            << word.toStdString() << " " << c.maxCount;
    }
    // Twenty units is the longest word accepted; the case of 21 above fails although it is all
    // kana.
    EXPECT_EQ(
        getReadingsAlt(mDictionary, QString(20, u'あ'), 0), QStringList { QString(20, u'あ') });
}

TEST_F(KanjiKana, TheLastPartTurnsFastest)
{
    // Three readings of 物 times five of 生 make 15. Reading b of 生 with reading a of 物, both
    // counted from 0, stands at 5a + b, so もつう is at 5 * 2 + 4 = 14.
    const auto readings = getReadingsAlt(mDictionary, u"物生"_s, 0);
    ASSERT_TRUE(readings);
    ASSERT_EQ(readings->size(), 15);
    EXPECT_EQ(readings->at(0), u"ものせい"_s);
    EXPECT_EQ(readings->at(1), u"ものしょう"_s);
    EXPECT_EQ(readings->at(4), u"ものう"_s);
    EXPECT_EQ(readings->at(5), u"ぶつせい"_s);
    EXPECT_EQ(readings->at(14), u"もつう"_s);
}

TEST(KanjiKanaCombinations, AreCappedForLongKanjiWords)
{
    // Twenty kanji of four readings each: 4^20 combinations without the cap.
    std::vector<std::u16string> lines;
    QString word;
    // Each kanji from U+4E00 on is listed alone, so no longer piece can match and the word must
    // split into twenty parts.
    for (char16_t i = 0; i < 20; ++i) {
        const auto kanji = static_cast<char16_t>(u'一' + i);
        lines.push_back(std::u16string(1, kanji) + u" あ い う え");
        word += QChar(kanji);
    }
    TempDir dir;
    writeGzip(dir.file("list"), listBytes(lines));
    LDictionary dictionary;
    ASSERT_EQ(loadCapturing(dictionary, dir.file("list")).first, 20);

    const auto readings = getReadingsAlt(dictionary, word, 0);
    ASSERT_TRUE(readings);
    EXPECT_EQ(readings->size(), kMaxReadingCombinations);
    // The cap cuts the end of the sequence, so the first combination still takes the first reading
    // of every kanji. A smaller limit from the caller, 3 below, still applies.
    EXPECT_EQ(readings->first(), QString(20, u'あ'));
    EXPECT_EQ(getReadingsAlt(dictionary, word, 3)->size(), 3);
}

TEST(KanjiKanaCombinations, NeedAMaximumKeyLength)
{
    // Only the loader sets the piece length; a dictionary filled by hand looks up nothing.
    LDictionary dictionary;
    const std::u16string item = u"物 もの";
    dictionary.AddItem(item.data(), static_cast<uint32_t>(item.size() * 2));
    EXPECT_EQ(getReadingsAlt(dictionary, u"物"_s, 0), std::nullopt);
    // The item has not changed since the failed lookup; the maximum key length alone makes it
    // reachable.
    dictionary.SetMaxKeyLength(kKanjiKanaMaxKeyLength);
    EXPECT_EQ(getReadingsAlt(dictionary, u"物"_s, 0), QStringList { u"もの"_s });
}

TEST_F(KanjiKana, FormatsTheWordAndItsReadings)
{
    struct Case {
        const char16_t* word;
        bool withWord;
        QString separator;
        QString formatted;
    };
    // A word listed whole shows every reading, five for 生, but one built from pieces shows two:
    // 食べ物 leaves out たべもつ. Two blanks part the word from its readings and stay even when there are
    // none, as for 犬.
    const std::vector<Case> cases {
        { u"生", true, u" • "_s, u"生  せい • しょう • なま • い • う"_s },
        { u"食べ物", false, QString(), u"たべもの, たべぶつ"_s },
        { u"食べ物", true, u""_s, u"食べ物  たべもの, たべぶつ"_s },
        { u"生物", true, u"/"_s, u"生物  せいぶつ"_s },
        { u"犬", true, u" • "_s, u"犬  "_s },
        { u"犬", false, u" • "_s, u""_s },
    };
    for (const Case& c : cases) {
        const QString word = QString::fromUtf16(c.word);
        EXPECT_EQ(formatReadings(mDictionary, word, c.withWord, c.separator), c.formatted)
            << word.toStdString();
    }
}

TEST_F(KanjiKana, ChoosesOneReadingFromTheApplicationDictionary)
{
    const KanjiKanaUnloaded unloaded;
    // readingOfWord takes no dictionary, so the lines have to go into the application's own; the
    // fixture's mDictionary would have no effect on it.
    load(kanjiKanaDictionary());
    struct Case {
        const char16_t* word;
        std::optional<QString> reading;
    };
    // For 東京 the first candidate is ひがしきょう, yet the second wins because the transliteration agrees
    // with it. The order of candidates decides only when none agrees, as for 大阪.
    const std::vector<Case> cases {
        { u"たべる", std::nullopt }, // no kanji
        { u"食べる", u"たべる"_s }, // the only candidate
        { u"犬", u"いぬ"_s }, // no candidate: the transliteration
        { u"東京", u"とうきょう"_s }, // a candidate agrees with the transliteration
        { u"大阪", u"おおざか"_s }, // none does: the first candidate
    };
    for (const Case& c : cases) {
        const QString word = QString::fromUtf16(c.word);
        EXPECT_EQ(readingOfWord(word), c.reading) << word.toStdString();
    }
    // Items count from 1, so removing those after 0 empties the dictionary.
    kanjiKanaDictionary().RemoveItemsAfter(0);
    EXPECT_EQ(readingOfWord(u"食べる"_s), u"たべる"_s); // now from the transliteration alone
}

// Readers on worker threads share the application's dictionary: lookups must write nothing
// to it (under ThreadSanitizer any write shows as a race). Beside them two searches run in
// different modes while the search preference keeps changing: each gets its own mode's
// entries.
TEST_F(KanjiKana, FourThreadsReadTheApplicationDictionaryAtOnce)
{
    const KanjiKanaUnloaded unloaded;
    load(kanjiKanaDictionary());
    const std::vector<QString> words { u"食べる"_s, u"東京"_s, u"大阪"_s, u"生物"_s, u"食べ物"_s,
        u"生"_s, u"重"_s, u"学生"_s, u"犬"_s };
    // The expected texts are made on this thread before any other starts, so they cannot be
    // affected by the concurrent reads they are compared with.
    std::vector<QString> expected;
    for (const QString& word : words) {
        expected.push_back(readingOfWord(word).value_or(u"-"_s) + u'|'
            + formatReadings(kanjiKanaDictionary(), word, true, u","_s));
    }

    const TemporaryEdict edict;
    ASSERT_TRUE(edict.indexed());
    const std::string query = sjis("日本");
    // The mode travels in the settings of each call, so a search has no need to read the changing
    // preference.
    const auto search = [&](CDictIndex& dict, SearchMode mode) {
        SearchSettings settings;
        settings.mode = mode;
        return yomira::test::searchFor(dict, query, settings).text();
    };
    // The two results have to differ, or a search that ran in the wrong mode would go unnoticed.
    // 日本語 contains 日本 but is not that whole word, so it appears in the first result only.
    const std::string contains = search(*edict.open(), SearchMode::Contains);
    const std::string wholeWords = search(*edict.open(), SearchMode::WholeWord);
    EXPECT_NE(contains.find(sjis("日本語")), std::string::npos) << utf8FromSjis(contains);
    EXPECT_EQ(wholeWords.find(sjis("日本語")), std::string::npos) << utf8FromSjis(wholeWords);

    // Worker threads count their mismatches here, and the total is checked once after they have
    // all ended.
    std::atomic<int> mismatches = 0;
    std::atomic<bool> searching = true;
    std::vector<std::thread> readers;
    for (const SearchMode mode : { SearchMode::Contains, SearchMode::WholeWord }) {
        // The mode is captured by value because the loop variable changes while the thread runs.
        // Each thread also opens its own index, so the two searches do not share one.
        readers.emplace_back([&, mode] {
            const auto dict = edict.open();
            const std::string& expected = mode == SearchMode::Contains ? contains : wholeWords;
            for (int round = 0; round < 50; ++round) {
                if (search(*dict, mode) != expected)
                    ++mismatches;
            }
        });
    }
    // The preferences window changing the mode meanwhile changes neither search.
    const ScopedGlobal setting(gShowCompound, int16_t(0));
    // Steps through the values 0 to 6 and back to 0 for as long as the searches and lookups run.
    std::thread preferences([&] {
        for (int16_t mode = 0; searching; mode = static_cast<int16_t>((mode + 1) % 7))
            gShowCompound = mode;
    });
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                // Adding t starts each thread at a different word. With nine words, 200 rounds
                // take every thread through the whole list at least 22 times.
                const size_t i = static_cast<size_t>(round + t) % words.size();
                const QString got = readingOfWord(words[i]).value_or(u"-"_s) + u'|'
                    + formatReadings(kanjiKanaDictionary(), words[i], true, u","_s);
                if (got != expected[i])
                    ++mismatches;
            }
        });
    }
    // The readers are joined before the flag is cleared, which keeps the preference changing until
    // the last search ends. Joining the preferences thread before clearing the flag would wait for
    // ever.
    for (std::thread& reader : readers)
        reader.join();
    searching = false;
    preferences.join();
    EXPECT_EQ(mismatches, 0);
    // Nothing was left behind: the dictionary still takes a new line.
    const std::u16string line = u"犬 いぬ";
    EXPECT_NE(
        kanjiKanaDictionary().AddItem(line.data(), static_cast<uint32_t>(line.size() * 2)), 0);
}

TEST(KanjiKanaScan, FindsTheJapaneseWordBeforeAPosition)
{
    struct Case {
        const char16_t* text;
        int32_t position;
        TextRange word;
    };
    // The search goes back from the position over kana to the kanji before them and stops at the
    // next kana: in 私は食べる it starts at る, reaches 食 and leaves out は. The range ends at the
    // character where the search began, so position 3 gives only 食べ. Without kanji, as in あいう, the
    // kana run itself is the word.
    const std::vector<Case> cases {
        { u"私は食べる。", 4, { 2, 3 } },
        { u"私は食べる  ", 6, { 2, 3 } }, // blanks are stepped over
        { u"私は食べ", 3, { 2, 2 } },
        { u"漢字", 1, { 0, 2 } },
        { u"あいう", 2, { 0, 3 } },
        { u"カタカナ食", 4, { 4, 1 } },
        { u"食べる", 10, { 0, 3 } }, // a position past the end reads the last character
        { u"私は食べる。", 5, {} }, // the full stop is no Japanese
        { u"abc  ", 4, {} },
        { u"   食", 2, {} },
        { u"食べる", -1, {} },
        { u"", 0, {} },
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(findJapaneseWordStart(text, c.position), c.word)
            << text.toStdString() << " at " << c.position;
    }
}

// The list the build generates from the installed edict and kanjidic.
class KanjiKanaRealData : public testing::Test {
protected:
    void SetUp() override
    {
        YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
        YOMIRA_REQUIRE_REAL_DATA(kanjidic, "kanjidic");
        (void)edict; // the build makes the list from these two
        (void)kanjidic;
        ASSERT_FALSE(kanjiKanaDictPath().isEmpty());
        ASSERT_TRUE(std::filesystem::exists(kanjiKanaDictPath().toStdString()))
            << kanjiKanaDictPath().toStdString()
            << " is missing: build the target yomira_kanjikana_data";
        testing::internal::CaptureStdout();
        // The capture surrounds the reload alone, and the count and message are kept so that a
        // test can compare both with the dictionary.
        mCount = reloadKanjiKanaDictionary();
        mPrinted = testing::internal::GetCapturedStdout();
    }
    const KanjiKanaUnloaded mUnloaded;
    int32_t mCount = 0;
    std::string mPrinted;
};

TEST_F(KanjiKanaRealData, LoadsTheGeneratedListAndFindsEveryWord)
{
    LDictionary& dictionary = kanjiKanaDictionary();
    EXPECT_GT(mCount, 100000);
    EXPECT_EQ(mCount, dictionary.GetCount());
    EXPECT_EQ(mPrinted, message(mCount));
    // The build's order is the bisection's order: every word is found at its own line.
    for (int32_t i = 1; i <= dictionary.GetCount(); ++i) {
        const QString line = *uniDictStringAt(dictionary, i);
        // The part before the first blank is the word. A word listed twice would fail here too,
        // since a lookup returns a single position.
        ASSERT_EQ(uniDictFind(dictionary, line.section(u' ', 0, 0)), i) << line.toStdString();
    }
}

TEST_F(KanjiKanaRealData, ReadingsOfListedAndBuiltWords)
{
    LDictionary& dictionary = kanjiKanaDictionary();
    const QString formatted = formatReadings(dictionary, u"生"_s, true, u" • "_s);
    EXPECT_TRUE(formatted.startsWith(u"生  せい • しょう • "_s)) << formatted.toStdString();
    EXPECT_TRUE(formatted.contains(u" • なま"_s)) << formatted.toStdString();

    EXPECT_EQ(readingOfWord(u"食べる"_s), u"たべる"_s);
    // Not listed as a whole: built from 食べる and the readings of 物.
    ASSERT_EQ(uniDictFind(dictionary, u"食べる物"_s), 0);
    const auto built = getReadingsAlt(dictionary, u"食べる物"_s, 2);
    ASSERT_TRUE(built);
    ASSERT_EQ(built->size(), 2);
    // Only the part from 食べる is checked exactly, because the readings of 物 depend on the installed
    // dictionaries.
    EXPECT_TRUE(built->at(0).startsWith(u"たべる"_s));
}

// Nothing loads the list at start: the first readers, on several threads at once, find it
// loaded once, whole, and all read the same readings.
TEST(KanjiKanaFirstUse, ThreadsReadingAtOnceShareOneLoadOfTheList)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    (void)edict; // the build makes the list from it
    const KanjiKanaUnloaded unloaded;
    ASSERT_EQ(kanjiKanaDictionary().GetCount(), 0) << "loaded by an earlier test of this process";
    // A separate dictionary supplies the expected count and leaves the shared one unloaded for the
    // threads.
    LDictionary whole;
    // The capture stays open until the readers have ended, so it holds every load message: two if
    // the threads share one load, five if each of the four made its own.
    testing::internal::CaptureStdout();
    const int32_t count = loadKanjiKanaDict(whole, kanjiKanaDictPath().toUtf8().constData());
    ASSERT_GT(count, 100000);

    std::vector<std::thread> readers;
    // Both vectors have their full size before the threads start, so each thread writes its own
    // element without a lock and nothing is reallocated.
    std::vector<int32_t> counts(4);
    std::vector<std::optional<QString>> readings(4);
    for (size_t t = 0; t < counts.size(); ++t) {
        readers.emplace_back([&, t] {
            // This call comes first in each thread, so choosing a reading must itself bring about
            // the load; the count taken next shows that the thread sees the whole list.
            readings[t] = readingOfWord(u"食べる"_s);
            counts[t] = loadedKanjiKanaDictionary().GetCount();
        });
    }
    for (std::thread& reader : readers)
        reader.join();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, message(count) + message(count)) << "the test's own load and one more";
    for (size_t t = 0; t < counts.size(); ++t) {
        EXPECT_EQ(counts[t], count);
        EXPECT_EQ(readings[t], u"たべる"_s);
    }
}
