// The word index file format, the key text of records and the splitting of queries into words.

#include "formats/udict/WordIndexFormat.h"
#include "formats/udict/QueryWords.h"
#include "formats/udict/WordCollector.h"
#include "formats/udict/WordIndexKeys.h"

#include "formats/udict/UDictText.h"
#include "japanese/CodePageCatalog.h"
#include "util/containers/UnivComparator.h"

#include <QString>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Reads up to the first zero unit, so the slot must be terminated and whatever lies behind its
// word is ignored.
std::u16string slot(const char16_t* units)
{
    return std::u16string(units);
}

// The size is passed explicitly because the header has a zero as its second byte, where a string
// built from a plain pointer would end.
std::string bytesOf(const std::array<uint8_t, 8>& bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace

TEST(WordIndexFormat, CatalogRecordHeaderReadsAsOneRecord)
{
    // The header makes the catalog look like an ordinary record: key length, two-byte count, key,
    // then four bytes per offset. 100 bytes are 25 offsets (0x19) behind a five-byte key. For 101
    // the count is 26, and the key shrinks to two bytes so that the size still comes out: 3 + 2 +
    // 104 = 8 + 101.
    EXPECT_EQ(bytesOf(catalogRecordHeader(100)), std::string("\x05\x00\x19;;;;;", 8));
    EXPECT_EQ(bytesOf(catalogRecordHeader(101)), std::string("\x02\x00\x1A;;;;;", 8));
    // The lengths cover every remainder of a division by four, as the key length makes up for what
    // is not a whole number of offsets.
    for (const int64_t catLen : { 1, 2, 3, 4, 5, 100, 101, 102, 103, 13519 }) {
        std::string bytes = bytesOf(catalogRecordHeader(catLen)) + std::string(catLen, 'x');
        const auto record = readWordIndexRecord(
            reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int64_t>(bytes.size()));
        ASSERT_TRUE(record) << catLen;
        EXPECT_EQ(record->size, static_cast<int64_t>(bytes.size())) << catLen;
        // Two bytes are the shortest key the header uses, so only these can be compared for every
        // length; any further semicolons may count as offset bytes.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(record->key), 2), ";;") << catLen;
    }
}

TEST(WordIndexFormat, HeaderIsOneLineOf256Bytes)
{
    WordIndexHeader header;
    header.dictSize = 26557437;
    header.entries = 741380;
    header.words = header.headwords = 1339761;
    header.maxEntryLen = 249;
    header.maxCount = 20057;
    header.maxWordLen = 84;
    header.doubles = 1321467;
    header.encoding = "EUC-JP";
    header.catItems = 788;
    header.catLen = 13519;
    header.version = 2;
    const auto bytes = formatWordIndexHeader(header);
    ASSERT_TRUE(bytes);
    const std::string text(bytes->data(), bytes->size());
    // The spelling is part of the format: two blanks after the first two fields, and a doubled
    // equals sign in the catalog fields.
    const std::string line = "dictSize=26557437  entries=741380  words=1339761 headwords=1339761 "
                             "maxEntryLen=249 maxCount=20057 maxWordLen=84 doubles=1321467 "
                             "encoding=EUC-JP version=2 catItems==788 catLen==13519\n";
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(text.substr(0, line.size()), line);
    // The line is 182 bytes long with its own line feed, so 73 blanks fill it up to byte 254 and a
    // second line feed takes byte 255.
    EXPECT_EQ(text.substr(line.size(), 255 - line.size()), std::string(255 - line.size(), ' '));
    EXPECT_EQ(text.back(), '\n');

    const ParsedWordIndexHeader parsed = parseWordIndexHeader(bytes->data(), 256);
    EXPECT_EQ(parsed.fields, 12);
    EXPECT_EQ(parsed.header.dictSize, header.dictSize);
    EXPECT_EQ(parsed.header.doubles, header.doubles);
    EXPECT_EQ(parsed.header.encoding, "EUC-JP");
    EXPECT_EQ(parsed.header.catLen, 13519);

    // A text that would not leave room for the last line feed is refused.
    header.encoding = std::string(200, 'x');
    // With a six-byte encoding name the line took 182 bytes; with 200 bytes it would need 376.
    EXPECT_FALSE(formatWordIndexHeader(header));
}

TEST(WordIndexFormat, HeaderFieldsReadUpToTheFirstThatDoesNotParse)
{
    const struct {
        const char* text;
        // The number of fields read before the first failure. A number too large for its type
        // counts as a failure, so nothing is read in that case, while a negative one is accepted.
        int fields;
    } cases[] = {
        { "dictSize=12  entries=2  words=3 headwords=3 maxEntryLen=8 maxCount=1 maxWordLen=3 "
          "doubles=0 encoding=UTF-8 version=2 catItems==1 catLen==8\n",
            12 },
        // Blanks in the format take any run of blanks, also none.
        { "dictSize=12 entries=2 words=3headwords=3 maxEntryLen=8 maxCount=1 maxWordLen=3", 7 },
        { "dictSize=12  entries=2  words=x", 2 },
        { "dictSize=99999999999999999999  entries=2", 0 },
        { "dictSize=-5  entries=2", 2 },
        { "", 0 },
        { "garbage", 0 },
    };
    for (const auto& c : cases) {
        const ParsedWordIndexHeader parsed
            = parseWordIndexHeader(c.text, static_cast<int64_t>(std::strlen(c.text)));
        EXPECT_EQ(parsed.fields, c.fields) << c.text;
    }
    // The reading never passes the size it is given.
    const char cut[] = "dictSize=12  entries=2";
    // The first 13 bytes are "dictSize=12" and two blanks, so the entries field lies outside the
    // size given although the buffer goes on.
    EXPECT_EQ(parseWordIndexHeader(cut, 13).header.dictSize, 12);
    EXPECT_EQ(parseWordIndexHeader(cut, 13).fields, 1);
}

TEST(WordIndexFormat, RecordsReadOnlyWhenWhole)
{
    std::string bytes;
    // Four different bytes in the second offset show the byte order: the file holds the highest
    // byte first.
    const uint32_t offsets[] = { 7, 0x01020304 };
    appendWordIndexRecord(bytes, reinterpret_cast<const uint8_t*>("cat"), 3, offsets, 2);
    // One byte of key length, two of count, the key without a terminator and two offsets of four
    // bytes: 3 + 3 + 8 = 14.
    EXPECT_EQ(bytes,
        std::string("\x03\x00\x02"
                    "cat"
                    "\x00\x00\x00\x07\x01\x02\x03\x04",
            14));
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto record = readWordIndexRecord(data, 14);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->count, 2);
    // Offsets are numbered from 0, so this is the second one.
    EXPECT_EQ(record->OffsetAt(1), 0x01020304u);
    // 0 and 2 end inside the three leading bytes, 3 ends before the key, and 13 is one byte short
    // of the last offset.
    for (const int64_t available : { 0, 2, 3, 13 })
        EXPECT_FALSE(readWordIndexRecord(data, available)) << available;
}

TEST(WordIndexKeys, ExtractKeyTakesTheKeyPartOfARecord)
{
    const struct {
        const char* record;
        bool markup;
        // With cut off, the record's whole plain text is the key: "<k>cat</k>\nкот" gives "cat:
        // кот".
        bool cut;
        // Plain records end at the first separator, and blanks left before it go too: "big dog  :
        // собака : x" gives "big dog". A record that lacks the separator is kept whole.
        const char* separator;
        const char* key;
    } cases[] = {
        { "<k>cat</k> кошка", true, true, "<k>", "cat" },
        { "<k>big cat</k>\n<tr>x</tr> кот <k>y</k>", true, true, "<k>", "big cat" },
        { "<k>cat</k> кошка", true, true, "", "cat" },
        // Without the closing tag the record's plain text is taken.
        { "<k>cat кошка", true, true, "<k>", "cat кошка" },
        { "big dog  : собака : x", false, true, " : ", "big dog" },
        { "dog собака", false, true, " : ", "dog собака" },
        { "...: dog: x", false, true, "", "...: dog" },
        { "cat: кот", false, false, " : ", "cat: кот" },
        { "<k>cat</k>\nкот", true, false, "<k>", "cat: кот" },
    };
    for (const auto& c : cases) {
        // The key is written over the record in this buffer, so each case works on a copy.
        char text[128];
        std::strcpy(text, c.record);
        const int64_t length = extractKey(
            text, static_cast<int64_t>(std::strlen(text)), c.markup, c.cut, c.separator);
        EXPECT_EQ(std::string(text, static_cast<size_t>(length)), c.key) << c.record;
        // The returned length leaves out the terminator, which has to stand right behind the key
        // because the rest of the record may still follow in the buffer.
        EXPECT_EQ(text[length], '\0') << c.record;
    }
    char empty[] = "<k></k> x";
    // An empty headword gives an empty key. Unlike a missing closing tag, it does not fall back to
    // the record's text.
    EXPECT_EQ(extractKey(empty, 9, true, true, "<k>"), 0);
}

TEST(WordIndexKeys, DslKeyMarkupLeavesTheHeadwordText)
{
    // Plain tags such as [b] go and leave their text, while references, examples and closed brown
    // remarks go with their text. The blanks on both sides of a dropped part stay, hence the two
    // in "cat  end". An unclosed [c brown] loses only its tag, but a tag without its bracket ends
    // the text there.
    const struct {
        const char* text;
        const char* stripped;
    } cases[] = {
        { "[b]cat[/b] [ref]see dog[/ref] end", "cat  end" },
        { "cat [c brown]remark", "cat remark" },
        { "cat [C Brown]x[/c] dog", "cat  dog" },
        { "[*]example[/*]\nword", " word" },
        { "cat [ref]x[/ref", "cat " },
        { "cat [unclosed", "cat " },
        { "a\nb", "a b" },
    };
    for (const auto& c : cases) {
        char text[64];
        std::strcpy(text, c.text);
        // Shortens the text in place and returns the new length, so the buffer and the result are
        // both checked.
        const int64_t length = stripDslKeyMarkup(text);
        EXPECT_EQ(std::string(text), c.stripped) << c.text;
        EXPECT_EQ(length, static_cast<int64_t>(std::strlen(c.stripped))) << c.text;
    }
}

TEST(WordIndexKeys, NormaliseKeyKeepsPositions)
{
    // Each unit is replaced by one unit, so a position in the normalised key is the same position
    // in the original text.
    EXPECT_EQ(
        normaliseKey(QStringLiteral("ねこ Cat ДОМ"), kNormaliseLowerCase | kNormaliseToKatakana),
        QStringLiteral("ネコ cat дом"));
    EXPECT_EQ(normaliseKey(QStringLiteral("ネコ"), kNormaliseToHiragana), QStringLiteral("ねこ"));
    // Unit for unit: the dotted capital I lower-cases to one unit.
    EXPECT_EQ(normaliseKey(QStringLiteral("İx"), kNormaliseLowerCase).size(), 2);
    // A null string stays null and does not turn into an empty one, a difference isNull() can see.
    EXPECT_TRUE(normaliseKey(QString(), kNormaliseLowerCase).isNull());

    // Every unit of the plane lower-cases as Qt's simple mapping has it, whatever way it takes.
    QString every;
    // The counter is wider than a UTF-16 unit: a 16-bit one would wrap to 0 after 0xFFFF and the
    // loop would not end.
    for (char32_t unit = 1; unit <= 0xFFFF; ++unit)
        every.append(QChar(static_cast<char16_t>(unit)));
    const QString lowered = normaliseKey(every, kNormaliseLowerCase);
    ASSERT_EQ(lowered.size(), every.size());
    // The string starts at unit 1, so index i holds unit i + 1, which is the value printed on a
    // failure.
    for (qsizetype i = 0; i < every.size(); ++i)
        ASSERT_EQ(lowered[i].unicode(), QChar::toLower(every[i].unicode())) << std::hex << i + 1;
}

TEST(WordIndexKeys, ElapsedTime)
{
    // Fractions are cut off, not rounded: 59.9 stays at 59 s, 125 seconds are 2.08 minutes and
    // 7300 are 2.03 hours. A negative time counts as zero.
    EXPECT_EQ(elapsedTimeString(59.9), "59 s");
    EXPECT_EQ(elapsedTimeString(125), "2 min");
    EXPECT_EQ(elapsedTimeString(7300), "2 hours");
    EXPECT_EQ(elapsedTimeString(-1), "0 s");
}

TEST(QueryWords, SplitsIntoWordsAndTheJoinedQuery)
{
    const struct {
        const char16_t* text;
        // Words to look up one by one. "the" and the one-letter "a", "b" and "и" are left out, but
        // one-letter words stay where the text is Japanese, as "n" does.
        std::vector<std::u16string> words;
        // The phrase to look up whole. It keeps "the", which is no word of its own, and stops at a
        // comma or an opening parenthesis: "cat (pet) dog" gives "cat".
        const char16_t* joined;
    } cases[] = {
        { u"the black cat", { u"black", u"cat" }, u"the black cat" },
        { u"cat (pet) dog", { u"cat", u"pet", u"dog" }, u"cat" },
        { u"a cat, b", { u"cat" }, u"cat" },
        { u"...", {}, u"" },
        { u"вот и кот", { u"вот", u"кот" }, u"вот кот" },
        // Japanese text keeps its one-unit words and breaks where kana meet another class.
        { u"猫 [ねこ] /(n) cat/", { u"猫", u"ねこ", u"n", u"cat" }, u"猫 ねこ" },
        { u"日本語のテキスト", { u"日本語の", u"テキスト" }, u"日本語の テキスト" },
        { u"カタカナ語", { u"カタカナ", u"語" }, u"カタカナ 語" },
    };
    for (const auto& c : cases) {
        QueryWords work;
        const auto length = static_cast<int64_t>(std::u16string(c.text).size());
        const int count = splitWords(c.text, length, work.words, work.joined);
        std::vector<std::u16string> words;
        // Only the first count slots belong to this query.
        for (int i = 0; i < count; ++i)
            words.push_back(slot(work.words[i]));
        EXPECT_EQ(words, c.words) << QString::fromStdU16String(c.text).toStdString();
        EXPECT_EQ(slot(work.joined), c.joined) << QString::fromStdU16String(c.text).toStdString();
    }
}

TEST(QueryWords, LimitsWordsAndTheirLength)
{
    // One object takes both splits below, so the second has to end its words itself where longer
    // or other text from the first may remain.
    QueryWords work;
    const std::u16string many = u"w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12";
    EXPECT_EQ(
        splitWords(many.data(), static_cast<int64_t>(many.size()), work.words, work.joined), 10);
    // Twelve words go in; the first ten are kept and the last two dropped.
    EXPECT_EQ(slot(work.words[9]), u"w10");

    const std::u16string longWord(600, u'x');
    // A slot takes 255 units, so a longer word is cut into pieces and not shortened: 600 = 255 +
    // 255 + 90.
    const int count = splitWords(
        longWord.data(), static_cast<int64_t>(longWord.size()), work.words, work.joined);
    // Stops the test here on a wrong count, since the checks below read the third slot.
    ASSERT_EQ(count, 3);
    EXPECT_EQ(slot(work.words[0]).size(), 255u);
    EXPECT_EQ(slot(work.words[2]).size(), 90u);
    // Words of 255 units do not fit below 255; the last piece does.
    EXPECT_EQ(slot(work.joined), std::u16string(90, u'x'));
}

TEST(WordCollector, FilesOffsetsByKey)
{
    WordCollector collector;
    // The last byte is the word's position in its record and not part of its text.
    const uint8_t cat[] = { 'c', 'a', 't', 0 };
    // The result is the number of bytes by which the storage grew: 29 for a new key, then 0 while
    // its room for four offsets lasts. The fifth offset, 50, needs four more places of four bytes,
    // hence 16.
    EXPECT_EQ(collector.AddKeyOffset(cat, 4, 10), 4 + 25);
    EXPECT_EQ(collector.AddKeyOffset(cat, 4, 10), 0); // the last offset again
    EXPECT_EQ(collector.AddKeyOffset(cat, 4, 20), 0);
    EXPECT_EQ(collector.AddKeyOffset(cat, 4, 30), 0);
    EXPECT_EQ(collector.AddKeyOffset(cat, 4, 40), 0);
    EXPECT_EQ(collector.AddKeyOffset(cat, 4, 50), 16); // room for four more
    EXPECT_EQ(collector.AddKeyOffset(cat, 4, 10), 0); // not the last one: stored

    // A record stops taking offsets once its room reaches 80244 bytes.
    const uint8_t dog[] = { 'd', 'o', 'g', 0 };
    // Counts the calls, not the offsets kept, so it ends at 30000 and gives the last check its
    // upper bound.
    int64_t stored = 0;
    for (uint32_t offset = 1; offset <= 30000; ++offset) {
        collector.AddKeyOffset(dog, 4, offset);
        ++stored;
    }
    const uint8_t a[] = { 'a', 3 };
    collector.AddKeyOffset(a, 2, 5);

    USorter sorter(std::make_unique<CUnivComparator>(1));
    // Hands every record to the sorter and leaves the collector empty.
    collector.MoveTo(sorter);
    EXPECT_EQ(collector.KeyCount(), 0);
    // "a" at position 3 is in the bucket of 'a' and 0.
    ASSERT_NE(sorter.BucketAt('a' * 256), nullptr);
    // A bucket's number is the key's first byte times 256 plus its second, so "cat" and "dog" land
    // in different ones.
    LVariableArray* bucket = sorter.BucketAt('c' * 256 + 'a');
    ASSERT_NE(bucket, nullptr);
    UIndexRecord record;
    // Items in a bucket are numbered from 1, the offsets in a record from 0.
    ASSERT_TRUE(record.Attach(bucket->ItemPtr(1), bucket->GetItemSize(1)));
    // 10, 20, 30, 40, 50 and 10 again: only a repeat of the latest offset is skipped.
    EXPECT_EQ(record.Count(), 6u);
    EXPECT_EQ(record.ValueAt(5), 10u);
    bucket = sorter.BucketAt('d' * 256 + 'o');
    ASSERT_TRUE(record.Attach(bucket->ItemPtr(1), bucket->GetItemSize(1)));
    // Room grows to 20060 offsets (1 + 4 + 4 + 4 x 20060 = 80249 bytes), of which the last
    // step's first was the last one stored.
    EXPECT_EQ(record.Count(), 20057u);
    // With room for 20056 offsets the record takes 80233 bytes, still below the limit, so offset
    // 20057 brings one more step of four places. The calls after it store nothing.
    EXPECT_LT(record.Count(), stored);
}

// Keys through the table's growth: one-byte keys, keys that are prefixes of others, keys alike
// in their first ten bytes, low and high bytes. The buckets hold the records as filing them one
// by one in the keys' byte order gives, each with its offsets in the order filed.
TEST(WordCollector, MovesEveryKeyInByteOrderThroughTheTableGrowth)
{
    // 0xA4 and 0xFF would sort before the letters if bytes were compared as signed values.
    const uint8_t alphabet[] = { 0, 1, 'a', 'b', 0xA4, 0xFF };
    const std::string sharedStart(10, 'a');
    // A fixed start value makes every run file the same keys.
    uint32_t state = 7;
    const auto next = [&] {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the upper half is used
        // for the small remainders taken below.
        return state >> 16;
    };
    WordCollector collector;
    // The model to compare with. std::string orders its characters as unsigned bytes and puts a
    // prefix first, so walking the map gives the keys in byte order.
    std::map<std::string, std::vector<uint32_t>> filed;
    for (uint32_t offset = 0; offset < 40000; ++offset) {
        std::string key = next() % 4 == 0 ? sharedStart : std::string();
        // One to six bytes, or eleven to sixteen behind the shared start.
        for (uint32_t length = 1 + next() % 6; length > 0; --length)
            key += static_cast<char>(alphabet[next() % std::size(alphabet)]);
        // Some keys twice under one offset, as two words of one record.
        for (int times = next() % 8 == 0 ? 2 : 1; times > 0; --times) {
            collector.AddKeyOffset(reinterpret_cast<const uint8_t*>(key.data()),
                static_cast<int>(key.size()), offset);
            std::vector<uint32_t>& offsets = filed[key];
            // The collector's own rule: an offset equal to the key's latest one is not stored
            // again.
            if (offsets.empty() || offsets.back() != offset)
                offsets.push_back(offset);
        }
    }
    ASSERT_EQ(collector.KeyCount(), static_cast<int64_t>(filed.size()));
    // Guards the test itself: with few distinct keys the table would have little reason to grow.
    ASSERT_GT(filed.size(), 5000u);

    const auto comparator = [] { return std::make_unique<CUnivComparator>(1); };
    USorter expected(comparator());
    for (const auto& [key, offsets] : filed) {
        const auto count = static_cast<uint32_t>(offsets.size());
        // A record in memory is the key length in one byte, the key, a four-byte count and the
        // offsets. The numbers are in the machine's byte order, not highest byte first as in the
        // index file.
        std::string item(1, static_cast<char>(key.size()));
        item += key;
        item.append(reinterpret_cast<const char*>(&count), sizeof count);
        item.append(reinterpret_cast<const char*>(offsets.data()), 4 * offsets.size());
        // The key's last byte is its position and does not choose the bucket: a two-byte key gives
        // its first byte and 0, a one-byte key 0 and 0.
        const unsigned char bucket[2] = { static_cast<unsigned char>(key.size() > 1 ? key[0] : 0),
            static_cast<unsigned char>(key.size() > 2 ? key[1] : 0) };
        expected.BucketFor(bucket).AddItem(item.data(), static_cast<uint32_t>(item.size()));
    }
    USorter moved(comparator());
    collector.MoveTo(moved);
    EXPECT_EQ(collector.KeyCount(), 0);
    // Flattens a sorter into pairs of bucket number and record bytes, so both the bucket and the
    // order inside it are compared.
    const auto items = [](const USorter& sorter) {
        std::vector<std::pair<int32_t, std::string>> all;
        for (int32_t n = sorter.NextBucketFrom(0); n < USorter::BucketCount();
             n = sorter.NextBucketFrom(n + 1)) {
            LVariableArray* bucket = sorter.BucketAt(n);
            for (int32_t i = 1; i <= bucket->GetCount(); ++i)
                all.emplace_back(n,
                    std::string(reinterpret_cast<const char*>(bucket->ItemPtr(i)),
                        bucket->GetItemSize(i)));
        }
        return all;
    };
    // Compared inside EXPECT_TRUE, so a failure does not print thousands of binary records.
    EXPECT_TRUE(items(moved) == items(expected));
}
