/*
 * Pins down the case-insensitive UTF-8 search functions with tables of literal cases: how far a
 * lead byte reaches, which characters fold, what a match class says and when delimiters are passed
 * over. Positions from the pointer-returning finds are byte offsets, while a TextRange counts
 * UTF-16 units. Malformed or cut sequences sit in heap blocks of exact size, so that a sanitizer
 * build turns a read past the end into a failure. The last test takes its words from a real
 * dictionary and sets the folding against Qt's own case mapping.
 */
#include "util/text/Utf8Search.h"

#include <cstring>
#include <memory>
#include <string>

#include <QSet>
#include <QString>

#include <gtest/gtest.h>
#include <zlib.h>

#include "support/TestSupport.h"
#include "util/text/UniChars.h"

namespace {

// Reduces a comparison result to -1, 0 or 1 for expectations that fix the order but not the size
// of the difference: sign(-7) is 0 - 1 = -1.
int sign(int value)
{
    return (value > 0) - (value < 0);
}

// The length comes from the first byte alone, with no look at what follows. From 0xBF up the rows
// sit on both sides of each change: 0xDF gives 2 and 0xE0 gives 3. Stray continuation bytes, 0xFE
// and 0xFF count as 1, so a walk over malformed text still advances. The length is only what the
// lead byte promises; a caller has to watch for the NUL or the limit before stepping that far.
TEST(Utf8Search, SequenceLengthFollowsTheFirstByte)
{
    const std::pair<uint8_t, int> cases[] = {
        { 0x41, 1 },
        { 0x80, 1 },
        { 0xBF, 1 },
        { 0xC0, 2 },
        { 0xDF, 2 },
        { 0xE0, 3 },
        { 0xEF, 3 },
        { 0xF0, 4 },
        { 0xF7, 4 },
        { 0xF8, 5 },
        { 0xFB, 5 },
        { 0xFC, 6 },
        { 0xFD, 6 },
        { 0xFE, 1 },
        { 0xFF, 1 },
    };
    // The cast to int makes a failure print a hex number; a uint8_t would be streamed as a raw
    // character.
    for (const auto& [byte, length] : cases)
        EXPECT_EQ(utf8SequenceLength(byte), length) << std::hex << int(byte);
}

// The limit is in bytes, and a cut inside a character moves back to its start. 日 and 本 take three
// bytes each, so limit 4 leaves 日 and limit 2 leaves nothing. In the last row the cut at 2 falls
// on a continuation byte, the one before it is another, and stepping back over both ends at offset
// 0, which drops the a as well.
TEST(Utf8Search, PrefixesCutNoCharacter)
{
    const struct {
        const char* text;
        size_t limit;
        const char* prefix;
    } cases[] = {
        { "日本", 4, "日" }, { "日本", 6, "日本" }, { "日本", 2, "" }, { "ab", 1, "a" },
        { "a\x80\x80", 2, "" }, // stray continuation bytes are stepped back over too
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8Prefix(c.text, c.limit), c.prefix) << c.text << " " << c.limit;
}

// Every comparison folds the Russian capitals and Ё, and nothing else beyond ASCII.
TEST(Utf8Search, EveryComparisonFoldsAsciiAndRussianOnly)
{
    // Key and text have the same byte length in each row, so a match always covers the whole text.
    // That lets one flag serve all the functions below, whether they compare, look for a prefix or
    // search.
    struct FoldCase {
        const char* key;
        const char* text;
        bool matches;
    };
    const FoldCase cases[] = {
        { "ПРИВЕТ", "привет", true },
        { "Ёж", "ёж", true },
        { "ЯЮЭ", "яюэ", true },
        { "Dog", "dOG", true },
        { "Ѐ", "ѐ", false }, // U+0400 is not folded
        { "Ѐ", "Ѐ", true },
        { "Ω", "ω", false },
        { "Ａ", "ａ", false },
    };
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " / " + c.text);
        EXPECT_EQ(utf8CompareNoCase(c.key, c.text) == 0, c.matches);
        // 64 bytes is more than any row holds, so the limited form must stop at the NUL and agree
        // with the unlimited one.
        EXPECT_EQ(utf8CompareNoCaseN(c.key, c.text, 64) == 0, c.matches);
        // The text comes first here and the key second, the reverse of the comparisons above. The
        // class is that of a whole word because nothing follows the match.
        EXPECT_EQ(utf8HasPrefixNoCase(c.text, c.key) == kMatchWholeWord, c.matches);
        EXPECT_EQ(utf8FindNoCase(c.text, c.key) != nullptr, c.matches);
        EXPECT_EQ(utf8FindIgnoringDelimiters(c.text, c.key, true) != nullptr, c.matches);
        EXPECT_EQ(
            utf8PrefixIgnoringDelimiters(c.text, c.key).matchClass == kMatchWholeWord, c.matches);
        // A miss returns kNotFoundLocation, so comparing the location with 0 is enough to tell the
        // two outcomes apart. The class pointer may be null when the class is of no interest.
        EXPECT_EQ(utf8RangeWithMatchClass(c.text, QString::fromUtf8(c.key), nullptr).location == 0,
            c.matches);
        // A match that covers the whole text satisfies these five modes at once. WholeString and
        // AnyMatch are absent because findBySearchMode finds nothing with them, not even cat in
        // cat, as a later table shows.
        for (const SearchMode mode : { SearchMode::Contains, SearchMode::BeginsWith,
                 SearchMode::EndsWith, SearchMode::WholeText, SearchMode::WholeWord }) {
            EXPECT_EQ(findBySearchMode(c.text, c.key, mode) != nullptr, c.matches)
                << "mode " << static_cast<int>(mode);
        }
    }
}

// The code works as a key for character equality: two codes are equal exactly when
// utf8CompareCharNoCase returns 0. Each character is paired with each one in the list, itself
// included, so а and А must share a code while Ѐ and ѐ, or the Latin a and the Cyrillic а, must
// not. Merging two characters or splitting one pair of cases fails at least one pairing.
TEST(Utf8Search, TheFoldedCodeIsSharedExactlyByCharactersThatCompareEqual)
{
    // Each character alone, NUL-terminated: both cases, near look-alikes, every length, and
    // malformed bytes (a stray continuation byte, a lead byte cut by the NUL).
    const std::string characters[] = { "a", "A", "z", "Z", "0", "-", " ", "é", "É", "ü", "Ü",
        "а", "А", "я", "Я", "п", "П", "р", "Р", "ё", "Ё", "Ѐ", "ѐ", "Ω", "ω", "ａ", "Ａ", "あ",
        "ア", "ー", "、", "水", "氷", "𠀋", "𠀌", "\x80", "\xFF", "\xE3\x81", "\xE3" };
    for (const std::string& a : characters) {
        int length = 0;
        const uint64_t code = utf8FoldedCharCode(a.c_str(), &length);
        // The length must be the one the comparison reports for the character against itself, so
        // that walks using either function step through a text alike, even over malformed bytes.
        EXPECT_EQ(length, [&] {
            int compared = 0;
            utf8CompareCharNoCase(a.c_str(), a.c_str(), &compared);
            return compared;
        }()) << a;
        for (const std::string& b : characters) {
            EXPECT_EQ(code == utf8FoldedCharCode(b.c_str(), nullptr),
                utf8CompareCharNoCase(a.c_str(), b.c_str()) == 0)
                << a << " / " << b;
        }
    }
}

TEST(Utf8Search, WholeStringComparison)
{
    // abc runs out while ABCD still has a character, which gives -2; swapping the arguments flips
    // the sign.
    EXPECT_EQ(utf8CompareNoCase("abc", "ABCD"), -2);
    EXPECT_EQ(utf8CompareNoCase("ABCD", "abc"), 2);
    EXPECT_EQ(utf8CompareNoCase("", ""), 0);
    EXPECT_LT(utf8CompareNoCase("a", "б"), 0); // the one-byte character orders first
    EXPECT_GT(utf8CompareNoCase("б", "a"), 0);
    // Both sides are lower-cased before subtracting: 0x62 - 0x61 = 1. The raw bytes would give
    // 0x62 - 0x41 = 33.
    EXPECT_EQ(utf8CompareNoCase("b", "A"), 1); // folded byte difference
    // Folding changes the order here: unfolded, Р is D0 A0 and would come before п.
    EXPECT_EQ(sign(utf8CompareNoCase("п", "Р")), -1); // п D0 BF against р D1 80 after folding
    // Characters without case keep their byte order. Only the signs are compared, since strcmp
    // promises no particular magnitude.
    EXPECT_EQ(sign(utf8CompareNoCase("猫", "犬")), sign(std::strcmp("猫", "犬")));

    int length = 0;
    // Only the first character counts, so the differing x and y play no part; the length is its
    // three bytes.
    EXPECT_EQ(utf8CompareCharNoCase("猫x", "猫y", &length), 0);
    EXPECT_EQ(length, 3);
}

// The limit counts bytes, not characters, and applies to both strings. A string that ends before
// the limit still counts as shorter: ab against abc is equal within 2 bytes but gives -2 within 3.
TEST(Utf8Search, LimitedComparison)
{
    EXPECT_EQ(utf8CompareNoCaseN("abcd", "abcX", 3), 0);
    EXPECT_NE(utf8CompareNoCaseN("abcd", "abcX", 4), 0);
    EXPECT_EQ(utf8CompareNoCaseN("ab", "abc", 2), 0);
    EXPECT_EQ(utf8CompareNoCaseN("ab", "abc", 3), -2);
    EXPECT_EQ(utf8CompareNoCaseN("ab", "abc", 0), -2); // 0: no limit
    // The limit ends inside a two-byte character: its bytes are compared as they are.
    EXPECT_EQ(utf8CompareNoCaseN("aП", "aп", 2), 0); // both D0
    EXPECT_LT(utf8CompareNoCaseN("aп", "aр", 2), 0); // D0 against D1
    EXPECT_EQ(utf8CompareNoCaseN("aП", "aп", 3), 0); // whole characters fold
    // The second characters are a, one byte, and п, two bytes; the shorter one orders first, as in
    // the unlimited comparison.
    EXPECT_LT(utf8CompareNoCaseN("aa", "aп", 3), 0); // characters of different lengths
}

// Buffers of exactly the limit's bytes, without a terminator: a sequence whose lead byte
// promises more bytes than the limit leaves is not read past the limit (the sanitizer build
// reports any such read).
TEST(Utf8Search, LimitedComparisonReadsNothingPastTheLimit)
{
    struct Case {
        std::string a, b;
        int expectedSign;
    };
    // A cut character is judged by the bytes that remain. In the fifth row a and A fold alike,
    // then D0 is below D1, which gives -1.
    const Case cases[] = {
        { "\xFC", "\xFC", 0 }, // a six-byte lead at the last byte
        { "x\xF8", "x\xF8", 0 },
        { "\xE3\x81", "\xE3\x81", 0 }, // a three-byte character cut after two
        { "\xFC", "\xFD", -1 },
        { "a\xD0", "A\xD1", -1 }, // a two-byte character cut after its lead
        { "ab\xE3", "ab\xC3", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.a) + " / " + testing::PrintToString(c.b));
        // One limit serves both buffers, so with unequal sizes the shorter one would be read past
        // its end by the test's own doing.
        ASSERT_EQ(c.a.size(), c.b.size());
        // The strings' own storage would not do: std::string keeps a terminator after its bytes,
        // which would hide a read of one byte too many.
        const auto a = std::make_unique<char[]>(c.a.size());
        const auto b = std::make_unique<char[]>(c.b.size());
        std::memcpy(a.get(), c.a.data(), c.a.size());
        std::memcpy(b.get(), c.b.data(), c.b.size());
        const int verdict = utf8CompareNoCaseN(a.get(), b.get(), static_cast<int64_t>(c.a.size()));
        EXPECT_EQ(sign(verdict), c.expectedSign);
    }
}

TEST(Utf8Search, PrefixAndFind)
{
    // What follows the match decides its class: the end of the text makes a whole word, another
    // letter only a word start. A text shorter than the key, or a null on either side, is a plain
    // miss.
    EXPECT_EQ(utf8HasPrefixNoCase("Dog", "dog"), kMatchWholeWord);
    EXPECT_EQ(utf8HasPrefixNoCase("doghouse", "dog"), kMatchAtWordStart);
    EXPECT_EQ(utf8HasPrefixNoCase("do", "dog"), kNoMatch);
    EXPECT_EQ(utf8HasPrefixNoCase(nullptr, "dog"), kNoMatch);
    EXPECT_EQ(utf8HasPrefixNoCase("dog", nullptr), kNoMatch);

    // ж takes bytes 0 and 1 and x takes byte 2, so DOG starts at byte 3.
    const char* text = "жxDOG";
    EXPECT_EQ(utf8FindNoCase(text, "dog"), text + 3);
    EXPECT_EQ(utf8FindNoCase(text, "cat"), nullptr);
    EXPECT_EQ(utf8FindNoCase(nullptr, "cat"), nullptr);
    // The last argument counts the characters at which a match may start, not bytes: 2 tries ж and
    // x, and 3 also tries the D at byte offset 3.
    EXPECT_EQ(utf8FindNoCaseN(text, "dog", 2), nullptr); // positions ж and x only
    EXPECT_EQ(utf8FindNoCaseN(text, "dog", 3), text + 3);
}

TEST(Utf8Search, MalformedTextNeverWalksPastItsEnd)
{
    // Exactly sized heap copies, so that a read past the NUL shows under the sanitizers.
    const auto heapCopy = [](const char* bytes) {
        // The extra byte is for the NUL, which ends the block.
        const size_t size = std::strlen(bytes) + 1;
        auto copy = std::make_unique<char[]>(size);
        std::memcpy(copy.get(), bytes, size);
        return copy;
    };
    const auto text = heapCopy("ab\xF4");
    const auto key = heapCopy("\xF4");
    // F4 promises four bytes, but the NUL follows at once in text and key alike. Both are cut the
    // same way, so they match at byte 2.
    EXPECT_EQ(utf8FindNoCase(text.get(), key.get()), text.get() + 2);
    EXPECT_EQ(utf8HasPrefixNoCase(text.get(), "ab\xF4\x80"), kNoMatch);
    // The result is -1 and not the -2 of a string that runs out between characters: the two differ
    // inside their third character.
    EXPECT_EQ(utf8CompareNoCase(text.get(), "ab\xF4\x80\x80\x80"), -1);
    EXPECT_NE(utf8FindIgnoringDelimiters(text.get(), key.get(), true), nullptr);
    EXPECT_EQ(utf8PrefixIgnoringDelimiters(text.get(), text.get()).matchClass, kMatchWholeWord);
    // EF BC starts full-width delimiters such as EF BC 81, but here the NUL stands where the third
    // byte belongs, so the pair must not count as one.
    const auto delimiterCut = heapCopy("a\xEF\xBC");
    EXPECT_FALSE(isUTF8Delimiter(delimiterCut.get() + 1));
}

// Within the full-width forms the answer changes from character to character: U+FF20 delimits,
// U+FF21 is a letter and does not. The terminator counts as a delimiter, so a word at the very end
// of a text is bounded like one before a space.
TEST(Utf8Search, DelimiterCharacters)
{
    const std::pair<const char*, bool> cases[] = {
        { "\xE3\x80\x81", true }, // U+3001
        { "\xE3\x80\x80", true }, // ideographic space
        { "\xEF\xBC\x81", true }, // U+FF01
        { "\xEF\xBC\xA0", true }, // U+FF20
        { "\xEF\xBC\xA1", false }, // U+FF21, full-width A
        { "\xEF\xBC\xBB", true }, // U+FF3B
        { "\xEF\xBD\x81", false }, // U+FF41
        { "", true }, // the terminator
        { " ", true },
        { "-", true },
        { "\x7F", false },
        { "a", false },
        { "7", false },
        { "ж", false },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(isUTF8Delimiter(text), expected) << text;
}

// In Contains mode the class tells where cat sits: 5 as a word of its own, 2 at a word's start, 3
// at its end, 1 inside and 0 for a miss. In the other rows it is only 1 for accepted or 0 for
// refused. EndsWith concerns the end of a word, not of the text, so "cat, dog" is accepted. A
// refused match can still return its position, as catalog does, so a caller has to check the class
// and not just the pointer.
TEST(Utf8Search, FindBySearchModeClassesTheMatch)
{
    struct ModeCase {
        SearchMode mode;
        const char* text;
        int expectedOffset; // -1: null
        int expectedClass;
    };
    const ModeCase cases[] = {
        { SearchMode::Contains, "a cat sat", 2, 5 },
        { SearchMode::Contains, "catalog", 0, 2 },
        { SearchMode::Contains, "bobcat", 3, 3 },
        { SearchMode::Contains, "scatter", 1, 1 },
        { SearchMode::Contains, "dog", -1, 0 },
        { SearchMode::Contains,
            "\xC3\xA9"
            "cat",
            2, 3 }, // a byte from 0x80 up is no delimiter
        { SearchMode::BeginsWith, "Catalog", 0, 1 },
        { SearchMode::BeginsWith, "scatter", -1, 0 },
        { SearchMode::EndsWith, "catalog", 0, 0 }, // the position comes back with class 0
        { SearchMode::EndsWith, "bobcat", 3, 1 },
        { SearchMode::EndsWith, "cat, dog", 0, 1 },
        { SearchMode::WholeText, "CAT", 0, 1 },
        { SearchMode::WholeWord, "cats", -1, 0 },
        { SearchMode::WholeString, "cat", -1, 0 },
        { SearchMode::AnyMatch, "cat", -1, 0 },
    };
    for (const ModeCase& c : cases) {
        // -1 is no class, so a call that left the output unwritten would fail even the rows that
        // expect 0.
        int matchClass = -1;
        const char* found = findBySearchMode(c.text, "cat", c.mode, &matchClass);
        const int mode = static_cast<int>(c.mode);
        EXPECT_EQ(found ? int(found - c.text) : -1, c.expectedOffset) << mode << " " << c.text;
        EXPECT_EQ(matchClass, c.expectedClass) << mode << " " << c.text;
    }
}

// With skip set, delimiters in the text or the key are passed over, so ab-c finds abc and abc
// finds "a b c". The byte count is the stretch of text used, not the key's length: "a b c" takes 5
// bytes with its two spaces.
TEST(Utf8Search, FindIgnoringDelimiters)
{
    struct SkipCase {
        const char* text;
        const char* key;
        bool skip;
        int expectedOffset; // -1: null
        int64_t expectedBytes;
        int expectedClass;
    };
    // In the bracket row the match starts at 「 itself, so its three bytes and the three of 猫 make
    // 6. An ASCII delimiter is not a start, which is why -abc is found at offset 1.
    const SkipCase cases[] = {
        { "x abc, y", "ab-c", true, 2, 3, 5 }, { "x abc, y", "ab-c", false, -1, 0, 0 },
        { "xabcy", "abc", false, 1, 3, 1 }, { "abcy", "abc", false, 0, 3, 2 },
        { "xy, abc", "abc.", true, 4, 3, 5 }, // the key's trailing delimiter is used up too
        { "a b c", "abc", true, 0, 5, 5 },
        // A position starting with a CJK delimiter is tried, and the walk steps over it.
        { "「猫」だ", "猫", true, 0, 6, 5 }, { "ПРИВЕТ!", "привет", true, 0, 12, 5 },
        { "-abc", "abc", true, 1, 3, 5 }, // a position starting with a delimiter is not tried
    };
    for (const SkipCase& c : cases) {
        int64_t bytes = 0;
        int matchClass = 0;
        const char* found = utf8FindIgnoringDelimiters(c.text, c.key, c.skip, &bytes, &matchClass);
        SCOPED_TRACE(std::string(c.text) + " / " + c.key);
        EXPECT_EQ(found ? int(found - c.text) : -1, c.expectedOffset);
        // On a miss only the null pointer is checked; the zeros in that row are not compared.
        if (found) {
            EXPECT_EQ(bytes, c.expectedBytes);
            EXPECT_EQ(matchClass, c.expectedClass);
        }
    }
}

// Unlike the find above, a delimiter is passed only where text and key both have one. The end of
// the text does not stand in for it, so "abc." is no prefix of abc. The length is not in bytes:
// привет gives 6, though it takes 12. Class 5 goes to rows where the text is used up with the key;
// abc in "abc def" gets 2 even though a space follows it.
TEST(Utf8Search, PrefixIgnoringDelimitersNeedsDelimitersOnBothSides)
{
    struct PrefixCase {
        const char* text;
        const char* key;
        int expectedClass;
        int64_t expectedLength; // checked with a non-zero class only
    };
    const PrefixCase cases[] = {
        { "abc!", "abc.", 5, 4 },
        { "abc", "abc.", 0, 0 },
        { "abc def", "abc", 2, 3 },
        { "ab-c", "ab c", 5, 4 },
        { "abc", "ab-c", 0, 0 }, // only the key has a delimiter there
        { "ab, c", "ab-c", 5, 4 }, // a run on both sides counts one position
        { "привет мир", "ПРИВЕТ", 2, 6 },
        { "ab", "abc", 0, 0 },
    };
    for (const PrefixCase& c : cases) {
        const PrefixMatch match = utf8PrefixIgnoringDelimiters(c.text, c.key);
        EXPECT_EQ(match.matchClass, c.expectedClass) << c.text << " / " << c.key;
        if (c.expectedClass != 0) {
            EXPECT_EQ(match.length, c.expectedLength) << c.text << " / " << c.key;
        }
    }
}

TEST(Utf8Search, RangesCountUtf16Units)
{
    int matchClass = -1;
    EXPECT_EQ(rangeWithMatchClass(QStringLiteral("A cat sat"), QStringLiteral("CAT"), &matchClass),
        (TextRange { 2, 3 }));
    EXPECT_EQ(matchClass, kMatchWholeWord);
    EXPECT_EQ(rangeWithMatchClass(QStringLiteral("bobcats"), QStringLiteral("cat"), &matchClass),
        (TextRange { 3, 3 }));
    EXPECT_EQ(matchClass, kMatchInsideWord);

    const TextRange notFound { kNotFoundLocation, 0 };
    // The class is written on a miss too, replacing the kMatchInsideWord left by the call before.
    EXPECT_EQ(rangeWithMatchClass(QString(), QStringLiteral("cat"), &matchClass), notFound);
    EXPECT_EQ(matchClass, kNoMatch);
    EXPECT_EQ(rangeWithMatchClass(QStringLiteral("cat"), QString(), nullptr), notFound);
    EXPECT_EQ(rangeWithMatchClass(QStringLiteral("dog"), QStringLiteral("cat"), nullptr), notFound);

    // Three bytes of UTF-8 are one unit.
    EXPECT_EQ(utf8RangeWithMatchClass("猫 Cat", QStringLiteral("cat"), &matchClass),
        (TextRange { 2, 3 }));
    EXPECT_EQ(matchClass, kMatchWholeWord);
    EXPECT_EQ(utf8RangeWithMatchClass(nullptr, QStringLiteral("cat"), nullptr), notFound);
}

// The class is reported only when the mode accepts it and is 0 otherwise, while the range may
// still describe the refused match: bobcat with BeginsWith gives { 3, 3 } and class 0. A whole
// word passes both BeginsWith and EndsWith, since it starts and ends there.
TEST(Utf8Search, WordAndClassFindsReportOnlyAcceptedClasses)
{
    int matchClass = -1;
    {
        const SearchMode mode = SearchMode::BeginsWith;
        EXPECT_EQ(utf8FindWord("catalog", QStringLiteral("CAT"), mode, &matchClass),
            (TextRange { 0, 3 }));
        EXPECT_EQ(matchClass, kMatchAtWordStart);
        EXPECT_EQ(
            utf8FindWord("cat", QStringLiteral("cat"), mode, &matchClass), (TextRange { 0, 3 }));
        EXPECT_EQ(matchClass, kMatchWholeWord);

        EXPECT_EQ(utf8FindWithClass("bobcat", QStringLiteral("cat"), true, mode, &matchClass),
            (TextRange { 3, 3 }));
        EXPECT_EQ(matchClass, 0); // a word end is not a word start
        EXPECT_EQ(utf8FindWithClass("a cat", QStringLiteral("cat"), true, mode, &matchClass),
            (TextRange { 2, 3 }));
        EXPECT_EQ(matchClass, kMatchWholeWord);
        // A miss gives { 0, 0 } here and not kNotFoundLocation, so the range alone cannot tell it
        // from a match at the start; the class has to be read.
        EXPECT_EQ(utf8FindWithClass("dog", QStringLiteral("cat"), true, mode, &matchClass),
            (TextRange { 0, 0 }));
        EXPECT_EQ(matchClass, 0);
    }
    {
        const SearchMode mode = SearchMode::EndsWith;
        EXPECT_EQ(utf8FindWithClass("bobcat", QStringLiteral("cat"), true, mode, &matchClass),
            (TextRange { 3, 3 }));
        EXPECT_EQ(matchClass, kMatchAtWordEnd);
        utf8FindWord("catalog", QStringLiteral("cat"), mode, &matchClass);
        EXPECT_EQ(matchClass, 0);
    }
    EXPECT_EQ(utf8FindWithClass(
                  "scatter", QStringLiteral("cat"), true, SearchMode::Contains, &matchClass),
        (TextRange { 1, 3 }));
    EXPECT_EQ(matchClass, kMatchInsideWord);
    EXPECT_TRUE(matchClassAccepted(5, SearchMode::EndsWith));
    EXPECT_TRUE(matchClassAccepted(1, SearchMode::Contains));
    EXPECT_TRUE(matchClassAccepted(3, SearchMode::Contains));
    EXPECT_FALSE(matchClassAccepted(1, SearchMode::BeginsWith));
    // Any match is accepted in AnyMatch, not only a whole word.
    for (const int matchClass : { kMatchInsideWord, kMatchAtWordStart, kMatchAtWordEnd })
        EXPECT_TRUE(matchClassAccepted(matchClass, SearchMode::AnyMatch)) << matchClass;
}

// Only the last extension counts, so dict.tar.gz passes while a.png.txt does not. Case matters, a
// fragment such as .g is not enough, and a null name is simply refused.
TEST(Utf8Search, CompressedOrMediaFileNames)
{
    const std::pair<const char*, bool> cases[] = {
        { "photo.png", true },
        { "dict.tar.gz", true },
        { "movie.mov", true },
        { "photo.PNG", false },
        { "photo.g", false },
        { "archive.tar", false },
        { "photo", false },
        { "a.png.txt", false },
        { "", false },
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(isCompressedMediaFile(name), expected) << name;
    EXPECT_FALSE(isCompressedMediaFile(nullptr));
}

// U+0410 to U+044F runs from А to я without Ё and ё, which lie apart at U+0401 and U+0451. Without
// the two extra tests a word such as ещё would be cut short.
bool isRussianLetter(QChar c)
{
    const char16_t unit = c.unicode();
    return (unit >= 0x0410 && unit <= 0x044F) || unit == 0x0401 || unit == 0x0451;
}

// The Russian glosses of a real dictionary: every word, upper-cased by Qt, is found again by
// the UTF-8 comparisons, and our lower-case table takes it back.
TEST(Utf8SearchRealData, FindsRussianWordsWhateverTheirCase)
{
    YOMIRA_REQUIRE_REAL_DATA(path, "freedict-jpn-rus.dict.dz");
    // A .dz file is gzip data with an extra header field, so zlib reads it like any gzip file.
    gzFile file = gzopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::string text(64 * 1024, '\0');
    const int read = gzread(file, text.data(), unsigned(text.size()));
    // Closed before the check on the next line, because a failing ASSERT returns from the test at
    // once. gzread reports an error as -1.
    gzclose(file);
    ASSERT_GT(read, 0);
    text.resize(size_t(read));
    const QString decoded = QString::fromUtf8(text.data(), read);
    // Cut the text where the decoding stopped to whole characters.
    text = decoded.toUtf8().toStdString();

    QSet<QString> words;
    QString word;
    for (QChar c : decoded) {
        if (isRussianLetter(c)) {
            word += c;
            continue;
        }
        // A word is stored only when a non-letter follows it, so one cut off by the end of the
        // buffer is left out.
        if (word.size() >= 3)
            words.insert(word);
        word.clear();
    }
    // Without this check a text with no Russian in it would pass, as the loop below would have
    // nothing to test.
    ASSERT_GT(words.size(), 100);

    int checked = 0;
    // as_const keeps the loop from detaching the QSet. Each word costs searches through the whole
    // text, so the count stops at 400.
    for (const QString& found : std::as_const(words)) {
        if (++checked > 400)
            break;
        // The word as the dictionary spells it, which may itself contain capitals.
        const QByteArray lower = found.toUtf8();
        const QByteArray upper = found.toUpper().toUtf8();
        SCOPED_TRACE(lower.toStdString());
        EXPECT_EQ(utf8CompareNoCase(lower.constData(), upper.constData()), 0);
        EXPECT_EQ(utf8HasPrefixNoCase(lower.constData(), upper.constData()), kMatchWholeWord);
        EXPECT_NE(utf8FindNoCase(text.c_str(), upper.constData()), nullptr);
        EXPECT_NE(utf8FindIgnoringDelimiters(text.c_str(), upper.constData(), true), nullptr);

        // The table works on one UTF-16 unit at a time, which is enough because each Russian
        // letter is a single unit.
        QString lowered = found.toUpper();
        for (QChar& c : lowered)
            c = QChar(uniToLower(c.unicode()));
        EXPECT_EQ(lowered, found.toLower());
    }
}

} // namespace
