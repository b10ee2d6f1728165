/*
 * Checks the path from sorted index records to a narrowed search: a sorter collects records in
 * buckets, Build samples their keys into a catalog text, and Load reads such a text back so that
 * FindRange and RangeForKey can turn a key into a pair of index offsets. The encoding must be set
 * before a text is loaded, because it decides how long a character is and on which language side a
 * key falls. The helpers make records and catalog items byte by byte, which lets the tests state
 * exact offsets. The text reader and the character converter are tested on their own, the
 * converter also from several threads at once.
 */
#include "japanese/CodePageCatalog.h"
#include "japanese/UConverter.h"

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

using yomira::test::sjis;

namespace {

// A sorter record: length byte, key, position byte, 32-bit count, count values.
std::vector<uint8_t> record(const std::string& key, uint32_t count)
{
    // One length byte, one position byte and four count bytes make the 6. size_t widens the count
    // before the multiplication, so a large count does not overflow 32 bits.
    std::vector<uint8_t> bytes(key.size() + 6 + 4 * size_t { count }, 0);
    // One more than the key length: "key" stores 4, and KeyLength gives 3 back. The value must fit
    // a byte, so a key may have at most 254 bytes.
    bytes[0] = static_cast<uint8_t>(key.size() + 1);
    std::memcpy(bytes.data() + 1, key.data(), key.size());
    bytes[key.size() + 1] = 1;
    // Copied bytewise because the count follows a key of varying length and may lie at an
    // unaligned address.
    std::memcpy(bytes.data() + key.size() + 2, &count, 4);
    return bytes;
}

void add(USorter& sorter, const std::string& key, uint32_t count)
{
    // The key is used twice: inside the record, and on its own to choose the bucket by its first
    // two bytes, so that "aa" goes to 0x6161.
    const std::vector<uint8_t> bytes = record(key, count);
    sorter.BucketFor(reinterpret_cast<const unsigned char*>(key.data()))
        .AddItem(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

std::string item(const std::string& key, int64_t offset)
{
    // An item is ESC 0, the key, ESC n and the offset in decimal.
    return "\x1B\x30" + key + "\x1Bn" + std::to_string(offset);
}

UCatalog loaded(const std::string& text, int64_t maximum, int64_t total,
    CFStringEncoding encoding = Encoding::MacJapanese)
{
    UCatalog catalog;
    // Must come before Load, which needs the encoding to keep double-byte characters whole and to
    // find where the second language begins.
    catalog.SetEncoding(encoding, 1, 0);
    catalog.Load(text.data(), static_cast<int64_t>(text.size()), maximum, total);
    return catalog;
}

// Here the end goes in as well as out: FindRange may leave the caller's value in place, and the
// pair then shows it. The start begins at -1, so a start that was not set is visible in the
// result.
std::pair<int64_t, int64_t> range(const UCatalog& catalog, const std::string& key, int mode,
    int64_t to = 120000, bool* found = nullptr)
{
    int64_t from = -1;
    const bool result = catalog.FindRange(reinterpret_cast<const uint8_t*>(key.data()),
        static_cast<int64_t>(key.size()), &from, &to, mode);
    if (found)
        *found = result;
    return { from, to };
}

} // namespace

TEST(CodePage, CharacterLengthsAndLanguageSides)
{
    // A length of 0 marks a byte that begins no character. In UTF-8, 0xC0 could only start an
    // overlong form and 0xF5 would lie beyond the last code point. The same byte can differ by
    // encoding: 0x82 leads two bytes in Shift-JIS and is nothing in Latin 1.
    struct Case {
        uint8_t byte;
        CFStringEncoding encoding;
        int length;
    };
    const std::vector<Case> cases { { 'a', Encoding::UTF8, 1 }, { 0xC0, Encoding::UTF8, 0 },
        { 0xC2, Encoding::UTF8, 2 }, { 0xE3, Encoding::UTF8, 3 }, { 0xF4, Encoding::UTF8, 4 },
        { 0xF5, Encoding::UTF8, 0 }, { 0x82, Encoding::ShiftJISX0213, 2 },
        { 0x7F, Encoding::MacJapanese, 0 }, { 0xE0, Encoding::WindowsCyrillic, 2 },
        { 0x82, Encoding::ISOLatin1, 0 }, { '~', Encoding::ISOLatin1, 1 } };
    // Widened to int so that a failure prints the byte as a number and not as a character.
    for (const Case& c : cases)
        EXPECT_EQ(CodePage::CharLength(c.byte, c.encoding), c.length) << int { c.byte };

    CodePage page;
    page.SetEncoding(Encoding::UTF8, 0, 1); // English-Japanese
    EXPECT_EQ(page.Mode(), 2);
    EXPECT_EQ(page.ClassOfByte('a'), 1);
    EXPECT_EQ(page.ClassOfByte(0xD0), 1); // a two-byte lead is not Japanese
    // Kana and kanji take three bytes in UTF-8, so a lead such as 0xE3 counts as the second
    // language.
    EXPECT_EQ(page.ClassOfByte(0xE3), 2);
    page.SetEncoding(Encoding::UTF8, 0, 7); // with Russian the high bit decides
    EXPECT_EQ(page.ClassOfByte(0xD0), 2);
    page.SetEncoding(Encoding::ISOLatin1, 0, 101);
    EXPECT_EQ(page.Mode(), 0);
    // -1 stands for no switch position.
    EXPECT_EQ(page.SwitchPos(), -1);
}

TEST(CodePage, TheSwitchSplitsTheIndexByLanguage)
{
    const UCatalog catalog
        = loaded(item("abc", 0) + item(sjis("かな"), 50000) + item(sjis("漢"), 70000), 10, 90000);
    EXPECT_EQ(catalog.SwitchPos(), 50000); // the first second-side key
    int64_t from = 0;
    int64_t to = 0;
    EXPECT_TRUE(catalog.RangeForKey('a', &from, &to));
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(int64_t { 0 }, int64_t { 50000 }));
    // 0x8A is the lead byte of 漢 in Shift-JIS. Its side runs from the switch to the catalog's
    // total of 90000.
    EXPECT_TRUE(catalog.RangeForKey(0x8A, &from, &to));
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(int64_t { 50000 }, int64_t { 90000 }));
    EXPECT_FALSE(catalog.RangeForKey('a', nullptr, &to));

    // Without a mode-2 encoding the whole index is searched.
    const UCatalog latin
        = loaded(item("abc", 0) + item("\xE9t\xE9", 500), 10, 900, Encoding::ISOLatin1);
    EXPECT_TRUE(latin.RangeForKey(0xE9, &from, &to));
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(int64_t { 0 }, int64_t { 900 }));
}

// A record gets an item when it starts more than 32768 bytes after the record of the last item.
// With 16389 bytes each, "ab" starts at 16389 and is passed over, "ac" at 32778 gets one, "ad" is
// only 16389 further on, and "ba" is again 32778 further on.
TEST(UCatalog, BuildSamplesOneRecordPerStretchOfMoreThan32768Bytes)
{
    USorter sorter;
    // 4096 values make a record of 16384 + key + 3 bytes.
    add(sorter, "ba", 4096); // bucket 'b''a' comes after the 'a' buckets
    add(sorter, "aa", 4096);
    add(sorter, "ab", 4096);
    add(sorter, "ac", 4096);
    add(sorter, "ad", 4096);
    UCatalog catalog;
    std::string text;
    EXPECT_EQ(catalog.Build(sorter, text), 3);
    EXPECT_EQ(text, item("aa", 0) + item("ac", 2 * 16389) + item("ba", 4 * 16389));

    // Less than 32769 bytes of index: one item. A stretch of exactly 32768 bytes is not more.
    USorter small;
    add(small, "aa", 8189); // 32756 + 2 + 3 + ... = 32761 bytes
    add(small, "ab", 0);
    // Starts at 32761 + 5 = 32766, which is not past 32768, so it gets no item. Where a record
    // starts counts, not where it ends.
    add(small, "abcdefgh", 0);
    // text still holds the previous result; the comparison below relies on Build replacing it and
    // not appending.
    EXPECT_EQ(catalog.Build(small, text), 1);
    EXPECT_EQ(text, item("aa", 0));
    USorter exact;
    // One value more than above moves the start of "abcdefgh" to 32765 + 5 = 32770, just past the
    // limit.
    add(exact, "aa", 8190); // 32765 bytes
    add(exact, "ab", 0); // 5 bytes: 32770 since the item, so the next record gets one
    add(exact, "abcdefgh", 0);
    EXPECT_EQ(catalog.Build(exact, text), 2);
    EXPECT_EQ(text, item("aa", 0) + item("abcdef", 32770)); // keys cut to six bytes
}

TEST(UCatalog, LoadLowerCasesKeysAndKeepsDoubleByteCharactersWhole)
{
    // One entry past the last can be read: it has no key and carries the total as its offset, so
    // the next entry's offset ends a stretch even for the last item.
    const UCatalog empty = loaded("", 10, 500);
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.ItemAt(0).keyLength, 0);
    EXPECT_EQ(empty.ItemAt(0).offset, 500);

    // Keys are cut to six bytes, but the sixth byte of the second key leads a double-byte
    // character, so that key keeps seven.
    const UCatalog catalog = loaded(
        item("ABCDEF", 0) + item("abcde\x82\xA0", 40000) + item(" word", 80000), 10, 100000);
    ASSERT_EQ(catalog.Count(), 3);
    const auto key = [&](int64_t i) {
        return std::string(
            reinterpret_cast<const char*>(catalog.ItemAt(i).key), catalog.ItemAt(i).keyLength);
    };
    EXPECT_EQ(key(0), "abcdef");
    EXPECT_EQ(key(1), "abcde\x82\xA0");
    EXPECT_EQ(key(2), "word"); // the first word before ESC n
    EXPECT_EQ(catalog.ItemAt(1).offset, 40000);
    EXPECT_EQ(catalog.ItemAt(3).offset, 100000);
    EXPECT_EQ(catalog.Total(), 100000);

    // At most maximum items; an item without ESC n ends the load, keeping those before it.
    EXPECT_EQ(loaded(item("a", 0) + item("b", 10) + item("c", 20), 2, 30).Count(), 2);
    // The literal is split before the b because b is a hex digit and would otherwise join the \x30
    // escape. The item "c" is well formed but lies after the broken one, so it is not loaded.
    const UCatalog broken = loaded(item("a", 0) + "\x1B\x30" + "b 10" + item("c", 20), 10, 30);
    EXPECT_EQ(broken.Count(), 1);
    EXPECT_EQ(broken.ItemAt(1).offset, 30);
    // An item count read from a damaged index file makes no room beyond what the text holds.
    const UCatalog huge = loaded(item("a", 0), int64_t { 1 } << 50, 10);
    EXPECT_EQ(huge.Count(), 1);
    EXPECT_EQ(huge.ItemAt(1).offset, 10);
}

TEST(UCatalog, FindRangeGivesTheStretchBetweenTheSampledKeysAround)
{
    const UCatalog catalog
        = loaded(item("aa", 0) + item("kk", 40000) + item("tt", 80000), 10, 120000);
    struct Case {
        const char* key;
        int64_t from;
        int64_t to;
    };
    // The range goes from the last item below the key to the first item above it. For "kk" the
    // item at 40000 equals the key and sets neither bound, which leaves 0 and 80000.
    const std::vector<Case> cases {
        { "00", 0, 40000 }, // below every item: up to the first item above it
        { "mm", 40000, 80000 },
        { "kk", 0, 80000 }, // equal over the compared length: neither bound moves
        { "k", 0, 80000 }, { "zz", 80000, 110000 }, // past the last item: the caller's end
    };
    for (const Case& c : cases) {
        bool found = false;
        // The end passed in, 110000, differs from the catalog's total of 120000, so the "zz" case
        // shows which of the two is kept.
        EXPECT_EQ(range(catalog, c.key, 0, 110000, &found), std::make_pair(c.from, c.to)) << c.key;
        EXPECT_TRUE(found);
    }
    // Mode 2 does not narrow: the key that gave 40000 to 80000 above now gets the whole index.
    EXPECT_EQ(range(catalog, "mm", 2), std::make_pair(int64_t { 0 }, int64_t { 120000 }));

    // Starts as true, so that the false below must have come from the call.
    bool found = true;
    UCatalog none;
    range(none, "aa", 0, 100, &found);
    EXPECT_FALSE(found);
    // An empty text that was loaded still counts as a catalog: the search succeeds, and the end
    // becomes its total of 500 instead of the caller's 100.
    const UCatalog empty = loaded("", 10, 500);
    EXPECT_EQ(range(empty, "aa", 0, 100, &found), std::make_pair(int64_t { 0 }, int64_t { 500 }));
    EXPECT_TRUE(found);
}

TEST(USorter, BucketsAreMadeOnDemandAndResetKeepsTheComparator)
{
    USorter sorter;
    EXPECT_EQ(USorter::BucketCount(), 0xFFFF);
    // Measured before the first bucket exists; Reset must come back to this value.
    const int64_t base = sorter.MemoryUsed();
    // Looking a bucket up does not create it; adding a record does.
    EXPECT_EQ(sorter.BucketAt(0x6161), nullptr);
    add(sorter, "aa", 1);
    EXPECT_NE(sorter.BucketAt(0x6161), nullptr);
    EXPECT_EQ(sorter.BucketAt(0x6161)->GetCount(), 1);
    EXPECT_GT(sorter.MemoryUsed(), base);
    EXPECT_EQ(sorter.BucketAt(-1), nullptr);
    EXPECT_EQ(sorter.BucketAt(0xFFFF), nullptr);
    // These two bytes would give index 0xFFFF, one past the last bucket, so the record goes into
    // 0xFFFE.
    add(sorter, "\xFF\xFF", 0);
    EXPECT_NE(sorter.BucketAt(0xFFFE), nullptr);

    sorter.counters[0] = 5;
    sorter.counters[1] = 7;
    // Frees the buckets and clears the first counter but leaves the second. The sorter stays
    // usable: the record added afterwards is alone in its bucket.
    sorter.Reset();
    EXPECT_EQ(sorter.BucketAt(0x6161), nullptr);
    EXPECT_EQ(sorter.MemoryUsed(), base);
    EXPECT_EQ(sorter.counters[0], 0);
    EXPECT_EQ(sorter.counters[1], 7);
    add(sorter, "aa", 1);
    EXPECT_EQ(sorter.BucketAt(0x6161)->GetCount(), 1);
}

TEST(UIndexRecord, AttachChecksTheRecordFitsItsBytes)
{
    const std::vector<uint8_t> bytes = record("key", 2);
    UIndexRecord view;
    ASSERT_TRUE(view.Attach(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(view.KeyLength(), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.Key()), 3), "key");
    EXPECT_EQ(view.Count(), 2u);
    // Three bytes less than the record in memory: 14 here against 17, which is the size the
    // offsets in the Build test count with.
    EXPECT_EQ(view.StoredSize(), 4 * 2 + 3 + 3);
    EXPECT_FALSE(view.Attach(bytes.data(), static_cast<uint32_t>(bytes.size() - 1)));
    EXPECT_FALSE(view.Attach(bytes.data(), 4));
    // The length byte is one more than the key length, so 0 would mean a key of -1 bytes.
    const uint8_t zeroLength[] = { 0, 0, 0, 0, 0, 0 };
    EXPECT_FALSE(view.Attach(zeroLength, sizeof zeroLength));
}

TEST(TextReader, ReadsUpToATerminatorOrANul)
{
    const std::string text = "\x1B\x30one\x1B\x30two";
    TextReader reader { text.data(), static_cast<int64_t>(text.size()), 0 };
    char out[16];
    // The text opens with a terminator, so the first piece is empty and gives 0. That differs from
    // -1, which means the text is used up.
    EXPECT_EQ(reader.ReadUntil(out, sizeof out, "\x1B\x30"), 0);
    EXPECT_EQ(reader.ReadUntil(out, sizeof out, "\x1B\x30"), 3);
    EXPECT_STREQ(out, "one");
    // The last piece has no terminator after it; the end of the text closes it.
    EXPECT_EQ(reader.ReadUntil(out, sizeof out, "\x1B\x30"), 3);
    EXPECT_STREQ(out, "two");
    EXPECT_EQ(reader.ReadUntil(out, sizeof out, "\x1B\x30"), -1);

    // At most size - 1 bytes per piece.
    TextReader longer { "abcdefgh", 8, 0 };
    // Four bytes hold three characters and the closing NUL.
    EXPECT_EQ(longer.ReadUntil(out, 4, "x"), 3);
    EXPECT_STREQ(out, "abc");

    // Without a terminator: up to a NUL, passing over what does not fit.
    const std::string nul("abcdef\0gh", 9);
    TextReader plain { nul.data(), 9, 0 };
    // Returns "abc" and passes over "def" and the NUL, so the next read starts at "gh".
    EXPECT_EQ(plain.ReadUntil(out, 4, nullptr), 3);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(plain.ReadUntil(out, 4, ""), 2);
    EXPECT_STREQ(out, "gh");
    EXPECT_EQ(plain.ReadUntil(out, 4, ""), -1);
}

TEST(UConverter, ConvertsOneCharacterOrAStringInItsEncoding)
{
    yomira::UConverter converter;
    int64_t read = -1;
    EXPECT_EQ(converter.ToUnicode("ab", 2, &read), 0); // not ready yet
    EXPECT_EQ(converter.SetEncoding(Encoding::BestForText), -1);
    EXPECT_FALSE(converter.IsReady());

    EXPECT_EQ(converter.SetEncoding(Encoding::ShiftJISX0213), 0);
    ASSERT_TRUE(converter.IsReady());
    const std::string kanji = sjis("漢字");
    // Converts one character although four bytes are offered; read tells the caller how far to
    // advance.
    EXPECT_EQ(converter.ToUnicode(kanji.data(), 4, &read), u'漢');
    EXPECT_EQ(read, 2);
    EXPECT_EQ(converter.ToUniChars("x", 1, &read), u'x');
    EXPECT_EQ(read, 1);
    // A lead byte without its second byte is no character and gives 0.
    EXPECT_EQ(converter.ToUnicode("\x82", 1, &read), 0);

    const std::u16string text = u"漢字";
    char buffer[8];
    // The filler shows where writing stopped. The C string call must add a NUL for the comparison
    // below to hold, while FromUnicode leaves the byte after its output untouched.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(converter.FromUnicodeToCString(text.data(), 2, sizeof buffer, buffer, &read), 4);
    EXPECT_EQ(read, 2);
    EXPECT_EQ(std::string(buffer), kanji);
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(converter.FromUnicode(text.data(), 2, 4, buffer, &read), 4);
    EXPECT_EQ(buffer[4], '#');
    // Three bytes hold one double-byte character; the second is left out whole and not cut in
    // half. read counts the UTF-16 units taken.
    EXPECT_EQ(converter.FromUnicode(text.data(), 2, 3, buffer, &read), 2); // the rest does not fit
    EXPECT_EQ(read, 1);

    // A result of 0 does not mean that the converter can be used: this encoding is accepted, but
    // IsReady stays false and conversions give 0.
    EXPECT_EQ(converter.SetEncoding(Encoding::NextStepLatin), 0);
    EXPECT_FALSE(converter.IsReady());
    EXPECT_EQ(converter.FromUnicode(text.data(), 2, 8, buffer, &read), 0);
}

// Converters of different encodings used in turn, and one converter used from other threads
// at once, each give the text of their own encoding.
TEST(UConverter, ConvertersOfTwoEncodingsOnSeveralThreadsKeepTheirOwnEncoding)
{
    yomira::UConverter shiftJis;
    yomira::UConverter eucJp;
    ASSERT_EQ(shiftJis.SetEncoding(Encoding::ShiftJISX0213), 0);
    ASSERT_EQ(eucJp.SetEncoding(Encoding::EUCJP), 0);
    // The buffers are local to each call, so the threads share nothing but the two converters. 漢
    // is 8A BF in Shift-JIS and B4 C1 in EUC, so a mixed-up encoding shows at once.
    const auto convertsBoth = [&] {
        int64_t read = 0;
        char bytes[4] = {};
        const char16_t kan = u'漢';
        return shiftJis.ToUnicode("\x8A\xBF", 2, &read) == kan
            && eucJp.ToUnicode("\xB4\xC1", 2, &read) == kan
            && shiftJis.FromUnicode(&kan, 1, sizeof bytes, bytes, &read) == 2
            && std::string(bytes, 2) == "\x8A\xBF"
            && eucJp.FromUnicode(&kan, 1, sizeof bytes, bytes, &read) == 2
            && std::string(bytes, 2) == "\xB4\xC1";
    };
    EXPECT_TRUE(convertsBoth());
    // One counter per thread, so counting needs no lock. The vector must not change size while the
    // threads hold references into it.
    std::vector<int> failures(4, 0);
    std::vector<std::thread> threads;
    for (int& failed : failures) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                failed += convertsBoth() ? 0 : 1;
        });
    }
    // The counters may be read only after the threads have been joined.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}
