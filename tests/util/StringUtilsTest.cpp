/*
 * Checks the string helpers: searching, cutting, comparing, path handling, number scanning and
 * symbolic links. Many come in pairs, where the form ending in L ignores case and the plain one
 * does not. What an absent marker gives differs by function: -1, an empty range, no value, or the
 * whole text. Positions and lengths count UTF-16 units, and a TextRange is a start and a length.
 * Tables of cases carry most of the edge conditions.
 */
#include "util/text/StringUtils.h"

#include "support/MessageCapture.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

using namespace Utils;
using namespace Qt::StringLiterals;

namespace {

// Reads up to the first NUL, so table texts can be plain UTF-16 literals but cannot contain a NUL.
QString q(const char16_t* text)
{
    return QString::fromUtf16(text);
}

TEST(StringUtils, BoundsCheckedAccessWarnsWithTheIndexAndTheLength)
{
    // Must exist before the calls below, since it collects the warnings they print.
    MessageCapture capture;
    EXPECT_EQ(characterAtIndexEx(u"abc"_s, 0), u'a');
    EXPECT_TRUE(capture.lines().isEmpty());

    // 3 is the length, one past the last character, so the result is 0 and one warning is added.
    EXPECT_EQ(characterAtIndexEx(u"abc"_s, 3), 0);
    ASSERT_EQ(capture.lines().size(), 1);
    EXPECT_EQ(capture.lines().at(0), u"index = 3   is out of range [0,3]"_s);

    EXPECT_EQ(rangeOfStringEx(u"abcabc"_s, u"c"_s, 0, { 3, 3 }), (TextRange { 5, 1 }));
    // 5 + 2 passes the length 6, so the range is refused with a warning; the range 3 + 3 above
    // ends exactly at 6 and is accepted. Plain rangeOfString cuts such a range instead.
    EXPECT_EQ(rangeOfStringEx(u"abcabc"_s, u"c"_s, 0, { 5, 2 }), TextRange {});
    ASSERT_EQ(capture.lines().size(), 2);
    EXPECT_EQ(capture.lines().at(1), u"[5 2] is out of range [0,6]"_s);
}

TEST(StringUtils, RangeOfStringHonoursCaseDirectionAnchorAndRange)
{
    struct Case {
        const char* text;
        const char* string;
        // Flags joined with |; 0 means a forward search that respects case.
        unsigned options;
        TextRange range;
        TextRange expected;
    };
    // The tags start at 1 and 5. Backwards within { 0, 7 } the second would end at 8, outside the
    // range, so the first is found. Anchored means at the start of the range, or at its end when
    // searching backwards: "b>" at 6 ends at 8. An empty string is never found.
    const std::vector<Case> cases = {
        { "a<B>c<b>", "<b>", 0, { 0, 8 }, { 5, 3 } },
        { "a<B>c<b>", "<b>", CaseInsensitiveSearch, { 0, 8 }, { 1, 3 } },
        { "a<B>c<b>", "<b>", CaseInsensitiveSearch | BackwardsSearch, { 0, 8 }, { 5, 3 } },
        { "a<B>c<b>", "<b>", CaseInsensitiveSearch | BackwardsSearch, { 0, 7 }, { 1, 3 } },
        { "a<B>c<b>", "a<", AnchoredSearch, { 0, 8 }, { 0, 2 } },
        { "a<B>c<b>", "<B", AnchoredSearch, { 0, 8 }, {} },
        { "a<B>c<b>", "<B", AnchoredSearch, { 1, 7 }, { 1, 2 } },
        { "a<B>c<b>", "b>", AnchoredSearch | BackwardsSearch, { 0, 8 }, { 6, 2 } },
        { "a<B>c<b>", "", 0, { 0, 8 }, {} }, { "abc", "abcd", 0, { 0, 3 }, {} },
        { "abc", "c", 0, { 1, 100 }, { 2, 1 } }, // the range is cut to the text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rangeOfString(
                      QString::fromUtf8(c.text), QString::fromUtf8(c.string), c.options, c.range),
            c.expected)
            << c.text << " / " << c.string << " options " << c.options;
    }
}

TEST(StringUtils, PrefixAndSuffixTestsTreatEmptyArgumentsAsSpecified)
{
    // An empty prefix matches only an empty text here, and in the L form not even that.
    EXPECT_TRUE(startWith(u""_s, u""_s));
    EXPECT_FALSE(startWith(u"abc"_s, u""_s));
    EXPECT_TRUE(startWith(u"abc"_s, u"ab"_s));
    EXPECT_FALSE(startWith(u"abc"_s, u"AB"_s));
    EXPECT_FALSE(startWithL(u""_s, u""_s));
    EXPECT_FALSE(startWithL(u"abc"_s, u""_s));
    EXPECT_TRUE(startWithL(u"abc"_s, u"AB"_s));
    EXPECT_TRUE(endWith(u"abc"_s, u"bc"_s));
    EXPECT_FALSE(endWith(u"abc"_s, u"BC"_s));
    EXPECT_TRUE(endWithL(u"abc"_s, u"BC"_s));
    EXPECT_FALSE(endWith(u"abc"_s, u""_s));
    EXPECT_TRUE(strstr(u"Tokyo"_s, u"ky"_s));
    EXPECT_FALSE(strstr(u"Tokyo"_s, u"KY"_s));
    EXPECT_TRUE(strstrl(u"Tokyo"_s, u"KY"_s));
    // This one ignores case although its name has no L.
    EXPECT_TRUE(containsString(u"Tokyo"_s, u"KY"_s));
    EXPECT_TRUE(isEqualToStringL(u"Kanji"_s, u"KANJI"_s));
    // Ignoring case does not relax the length: a mere beginning is not equal.
    EXPECT_FALSE(isEqualToStringCaseInsensitive(u"Kanji"_s, u"Kanj"_s));
}

TEST(StringUtils, PositionalTestsRefuseWhatDoesNotFit)
{
    // The text must stand exactly at the given position, in either case; one place off is a miss.
    EXPECT_TRUE(hasSubstring(u"abcdef"_s, u"CD"_s, 2));
    EXPECT_FALSE(hasSubstring(u"abcdef"_s, u"CD"_s, 1));
    EXPECT_FALSE(hasSubstring(u"abcdef"_s, u"ef"_s, -1));
    // "efg" from 4 would end at 7, past the six characters, so the answer is false and nothing
    // beyond the text is compared.
    EXPECT_FALSE(hasSubstring(u"abcdef"_s, u"efg"_s, 4));
    EXPECT_TRUE(isEqualToString(u"abcdef"_s, u"ef"_s, 4));
    EXPECT_FALSE(isEqualToString(u"abcdef"_s, u"EF"_s, 4));
    EXPECT_FALSE(isEqualToString(u"abcdef"_s, u"f"_s, 6));
    EXPECT_TRUE(countOccurencesOf(u"abcabc"_s, u"bc"_s, 2));
    EXPECT_FALSE(countOccurencesOf(u"abcabc"_s, u"ab"_s, 4));
    // Hyphens between digits are allowed, but an empty text, a letter or a full-width digit is
    // not.
    EXPECT_TRUE(isNumber(u"2005-06"_s));
    EXPECT_FALSE(isNumber(u""_s));
    EXPECT_FALSE(isNumber(u"12a"_s));
    EXPECT_FALSE(isNumber(u"１２"_s)); // full-width digits
}

TEST(StringUtils, IndexSearchesGiveMinusOneWhenAbsent)
{
    EXPECT_EQ(indexOfCharacter(u"a,b,c"_s, u','), 1);
    // The low 16 bits of 0x1002C are the comma's 0x2C. Cut to one unit it would be found at 1.
    EXPECT_EQ(indexOfCharacter(u"a,b,c"_s, 0x1002C), -1); // compared with whole units
    // The result counts from the start of the text, not of the range, and a range that is too long
    // is cut.
    EXPECT_EQ(indexOfCharacter(u"a,b,c"_s, u',', { 2, 100 }), 3);
    EXPECT_EQ(indexOfCharacter(u"a,b,c"_s, u',', { 2, 1 }), -1);
    // The earliest place in the text wins, whatever the order of the characters in the set.
    EXPECT_EQ(indexOfOneOfTheCharacters(u"kanji (x)"_s, u")("_s), 6);
    EXPECT_EQ(indexOfOneOfTheCharacters(u"kanji"_s, u"()"_s), -1);

    EXPECT_EQ(indexOfString(u"abc"_s, u"x"_s), -1);
    // Without the marker the whole text comes back, so a caller cannot tell this from a marker at
    // the very end.
    EXPECT_EQ(truncateToString(u"abc"_s, u"x"_s), u"abc"_s);
    EXPECT_EQ(truncateToString(u"abc; d"_s, u";"_s), u"abc"_s);

    // Case is ignored here, so the "AB" at 3 is found before the "ab" at 6.
    EXPECT_EQ(indexOfStringAfterIndex(u"ab AB ab"_s, u"ab"_s, 1), 3);
    EXPECT_EQ(indexOfStringAfterIndex(u"ab AB ab"_s, u"ab"_s, 8), -1);
    // A match must end by the given index. The one at 6 would end at 8, past 7, so the one at 3 is
    // taken.
    EXPECT_EQ(indexOfStringBeforeIndex(u"ab AB ab"_s, u"ab"_s, 7), 3);
    EXPECT_EQ(indexOfStringBeforeIndex(u"ab AB ab"_s, u"ab"_s, 100), 6);
    EXPECT_EQ(indexOfStringBeforeIndex(u"ab AB ab"_s, u"ab"_s, 1), -1);

    EXPECT_EQ(countOccurencesOfCharacter(u"a/b/c"_s, u'/'), 2);
    EXPECT_EQ(countOccurencesOfCharacter(u"abc"_s, u'/'), 0);
    // Counts the common beginning, here "kan", and stops at the end of the shorter text.
    EXPECT_EQ(countMatchedCharacters(u"kanji"_s, u"kana"_s), 3);
    EXPECT_EQ(countMatchedCharacters(u"kan"_s, u"kanji"_s), 3);
}

TEST(StringUtils, RecurringRangeCountsItsRunButStopsShortOfTheLastPosition)
{
    EXPECT_EQ(countOccurencesOfRange(u"aaab"_s, { 0, 1 }), 3);
    // All four characters agree, but the last position is not counted, so the result is the same 3
    // as for "aaab".
    EXPECT_EQ(countOccurencesOfRange(u"aaaa"_s, { 0, 1 }), 3);
    EXPECT_EQ(countOccurencesOfRange(u"ababab"_s, { 0, 2 }), 1); // recurs only two units on
    // The range would end at 4, past the length 3, which counts as no occurrence.
    EXPECT_EQ(countOccurencesOfRange(u"abc"_s, { 2, 2 }), 0);
}

TEST(StringUtils, BestFitIsTheLastCandidateWithItsAgreement)
{
    qsizetype fit = -1;
    // "ab" agrees at 0 and at 3 for two characters each; the later place is returned, with 2 in
    // fit.
    EXPECT_EQ(strBestFitIndex(u"abcab"_s, u"abx"_s, &fit), 3);
    EXPECT_EQ(fit, 2);
    EXPECT_EQ(strBestFitIndex(u"xyz"_s, u"abx"_s, &fit), -1);
    // A miss sets fit to 0, so the 2 of the call before does not linger.
    EXPECT_EQ(fit, 0);
    // The agreement is optional; a null pointer is accepted.
    EXPECT_EQ(strBestFitIndex(u""_s, u"a"_s, nullptr), -1);
}

TEST(StringUtils, CutsAroundCharactersAndStrings)
{
    using Cut = std::function<std::optional<QString>(const QString&)>;
    // One row is one call, so functions with different arguments are wrapped to share a signature.
    struct Case {
        const char* name;
        Cut cut;
        const char16_t* text;
        // No value means the cut could not be made, which is distinct from an empty text.
        std::optional<QString> expected;
    };
    // The first marker decides, so "a:b:c" is cut at index 1. Where a marker comes in both forms,
    // "B" is found in "abc" by the L form alone. An empty marker, a missing closing one and a path
    // with nothing after its first component all give no value.
    const std::vector<Case> cases = {
        { "strchr", [](auto& t) { return strchr(t, u':'); }, u"a:b:c", u":b:c"_s },
        { "strchr", [](auto& t) { return strchr(t, u':'); }, u"abc", std::nullopt },
        { "after char", [](auto& t) { return substringAfterCharacter(t, u':'); }, u"a:b:c",
            u"b:c"_s },
        { "to char", [](auto& t) { return substringToCharacter(t, u':'); }, u"a:b", u"a"_s },
        { "to char", [](auto& t) { return substringToCharacter(t, u':'); }, u"ab", std::nullopt },
        { "ended with", [](auto& t) { return substringEndedWithCharacter(t, u':'); }, u"a:b",
            u"a:"_s },
        { "quotes", [](auto& t) { return substringBetweenQuotes(t, u'"'); }, u"say \"hi\" now",
            u"hi"_s },
        { "quotes", [](auto& t) { return substringBetweenQuotes(t, u'"'); }, u"say \"hi",
            std::nullopt },
        { "to string", [](auto& t) { return substringToString(t, u"--"_s); }, u"a--b--c", u"a"_s },
        { "to string", [](auto& t) { return substringToString(t, u""_s); }, u"abc", std::nullopt },
        { "before L", [](auto& t) { return substringBeforeStringL(t, u"X"_s); }, u"axbxc", u"a"_s },
        { "from", [](auto& t) { return substringFromString(t, u"b"_s); }, u"abc", u"bc"_s },
        { "from L", [](auto& t) { return substringFromStringL(t, u"B"_s); }, u"abc", u"bc"_s },
        { "from", [](auto& t) { return substringFromString(t, u"B"_s); }, u"abc", std::nullopt },
        { "after", [](auto& t) { return substringAfterString(t, u"ab"_s); }, u"abc", u"c"_s },
        { "after", [](auto& t) { return substringAfterString(t, u""_s); }, u"abc", std::nullopt },
        { "after L", [](auto& t) { return substringAfterStringL(t, u"AB"_s); }, u"abc", u"c"_s },
        { "between", [](auto& t) { return substringBetweenString(t, u"["_s, u"]"_s); }, u"a[b]c[d]",
            u"b"_s },
        { "between", [](auto& t) { return substringBetweenString(t, u"["_s, u"]"_s); }, u"a[b",
            std::nullopt },
        { "between L", [](auto& t) { return substringBetweenStringL(t, u"<I>"_s, u"</I>"_s); },
            u"x<i>y</i>", u"y"_s },
        { "deleting first", [](auto& t) { return stringByDeletingFirstPathComponent(t); },
            u"/usr/bin", u"bin"_s },
        { "deleting first", [](auto& t) { return stringByDeletingFirstPathComponent(t); }, u"usr/",
            std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cut(q(c.text)), c.expected) << c.name << " of " << q(c.text).toStdString();

    // The truncating functions return the whole text when the character is absent, where
    // substringToCharacter gives no value.
    EXPECT_EQ(truncateToCharacter(u"a(b)"_s, u'('), u"a"_s);
    EXPECT_EQ(truncateToCharacter(u"ab"_s, u'('), u"ab"_s);
}

TEST(StringUtils, ComponentsBetweenMarkersComeOutInTextOrder)
{
    EXPECT_EQ(componentsBetweenString(u"<k>a</k><k>b</k>"_s, u"<k>"_s, u"</k>"_s),
        (QStringList { u"a"_s, u"b"_s }));
    // The text outside the pairs, here the x, is left out.
    EXPECT_EQ(componentsBetweenString(u"｛a｝x｛b｝"_s, u"｛"_s, u"｝"_s),
        (QStringList { u"a"_s, u"b"_s }));
    // An end without a start, or a start without an end, gives no value, not an empty list.
    EXPECT_EQ(componentsBetweenString(u"a</k>"_s, u"<k>"_s, u"</k>"_s), std::nullopt);
    EXPECT_EQ(componentsBetweenString(u"<k>a"_s, u"<k>"_s, u"</k>"_s), std::nullopt);
}

TEST(StringUtils, LinesAndPathComponents)
{
    EXPECT_EQ(firstLine(u"ab\ncd"_s), u"ab"_s);
    // The length is passed because the text holds a NUL, which ends the first line just as a line
    // feed does.
    EXPECT_EQ(firstLine(QString::fromUtf16(u"ab\0cd", 5)), u"ab"_s);
    EXPECT_EQ(firstLine(u"abc"_s), u"abc"_s);
    EXPECT_EQ(firstCharLine(u"\n\n  ab\ncd"_s), u"ab"_s);
    // With nothing but white space there is no such line, and the text comes back unchanged.
    EXPECT_EQ(firstCharLine(u" \r\n "_s), u" \r\n "_s);
    EXPECT_EQ(firstPathComponent(u"/usr/bin"_s), u"usr"_s);
    EXPECT_EQ(firstPathComponent(u"usr/bin"_s), u"usr"_s);
    // The root has no first component, yet lastPathComponent below gives "/" for it.
    EXPECT_EQ(firstPathComponent(u"/"_s), u""_s);

    EXPECT_EQ(lastPathComponent(u"/tmp/lock/"_s), u"lock"_s);
    EXPECT_EQ(lastPathComponent(u"/"_s), u"/"_s);
    EXPECT_EQ(lastPathComponent(u"name"_s), u"name"_s);
    EXPECT_EQ(pathExtension(u"a/b.tar.gz"_s), u"gz"_s);
    // A dot in a folder's name does not count, nor does the one that begins a hidden name.
    EXPECT_EQ(pathExtension(u"a.b/c"_s), u""_s);
    EXPECT_EQ(pathExtension(u"a/.profile"_s), u""_s);
    EXPECT_EQ(stringByDeletingPathExtension(u"a/b.txt"_s), u"a/b"_s);
    // The trailing slash goes even when there is no extension to delete.
    EXPECT_EQ(stringByDeletingPathExtension(u"a/b/"_s), u"a/b"_s);
    EXPECT_EQ(stringByDeletingPathExtension(u"a/.profile"_s), u"a/.profile"_s);
    // Exactly one slash ends up at the joint, whether both sides bring one or the root already is
    // one.
    EXPECT_EQ(stringByAppendingPathComponent(u"a/"_s, u"/b"_s), u"a/b"_s);
    EXPECT_EQ(stringByAppendingPathComponent(u"/"_s, u"b"_s), u"/b"_s);
}

TEST(StringUtils, ReplacingIsLiteralAndIgnoresAnEmptyTarget)
{
    EXPECT_EQ(stringByReplacingOccurrencesOfString(u"a.b.c"_s, u"."_s, u"::"_s), u"a::b::c"_s);
    // Matches are taken from the left without overlap: the first two letters become b and the
    // third stays.
    EXPECT_EQ(stringByReplacingOccurrencesOfString(u"aaa"_s, u"aa"_s, u"b"_s), u"ba"_s);
    EXPECT_EQ(stringByReplacingOccurrencesOfString(u"abc"_s, u""_s, u"x"_s), u"abc"_s);
    EXPECT_EQ(stringByReplacingOccurrencesOfString(u"aBc"_s, u"b"_s, u"x"_s), u"aBc"_s);
    EXPECT_EQ(stringByDeletingOccurrencesOfString(u"a-b-c"_s, u"-"_s), u"abc"_s);
}

TEST(StringUtils, NumberScanSkipsShortRunsDateYearsAndRepeats)
{
    // "12" is too short, the complete date is skipped although its year has four digits, and the
    // second 34567 is dropped as a repeat.
    EXPECT_EQ(scanNumbersGtThan(u"12 34567 2005-06-07 99999 34567"_s, 4),
        (QStringList { u"34567"_s, u"99999"_s }));
    // Below 3 the minimum is 3; a year outside 2001-2009 or an incomplete date is a number.
    EXPECT_EQ(scanNumbersGtThan(u"12 123 2010-01-01 2003-01-0x"_s, 1),
        (QStringList { u"123"_s, u"2010"_s, u"2003"_s }));
    // When the scan keeps nothing, the result is no value, not an empty list.
    EXPECT_EQ(scanNumbersGtThan(u"2009-12-31"_s, 3), std::nullopt);
    EXPECT_EQ(scanNumbersGtThan(u"no digits"_s, 3), std::nullopt);
    // The digits stay text, so a run too long for a 64-bit integer comes through whole.
    EXPECT_EQ(scanNumbersGtThan(u"99999999999999999999999"_s, 4),
        (QStringList { u"99999999999999999999999"_s }));
}

TEST(StringUtils, AsciiNonLetterMarksPlacesWhereTextMayBeCut)
{
    // '@', '[', '`' and '{' lie right beside the letter ranges, so a bound off by one would show.
    for (const char16_t unit : { u'\0', u' ', u'7', u'@', u'[', u'`', u'{', u'~' })
        EXPECT_TRUE(isASCIINonLetter(unit)) << int(unit);
    // 0x8020 has the low byte of a space and would wrongly pass if the unit were narrowed to a
    // byte.
    for (const char16_t unit :
        { u'A', u'z', char16_t(0x7F), char16_t(0x80), u'あ', char16_t(0x8020) })
        EXPECT_FALSE(isASCIINonLetter(unit)) << int(unit);
}

TEST(StringUtils, AliasesAreSymbolicLinksResolvedThroughChains)
{
    yomira::test::TempDir dir;
    const auto target = dir.file("target.txt");
    yomira::test::writeFile(target, "x");
    std::filesystem::create_symlink(target, dir.file("link"));
    std::filesystem::create_symlink(dir.file("link"), dir.file("chain"));
    std::filesystem::create_symlink(dir.file("missing"), dir.file("dangling"));
    const auto path = [&](const char* name) { return QString::fromStdString(dir.file(name)); };

    EXPECT_TRUE(isAlias(path("link")));
    // The link itself is examined, so it counts even when what it points to is missing.
    EXPECT_TRUE(isAlias(path("dangling")));
    EXPECT_FALSE(isAlias(path("target.txt")));
    EXPECT_FALSE(isAlias(path("missing")));
    // The temporary folder's own path may run through links, so the expected path is resolved
    // fully as well.
    const QString canonicalTarget = QString::fromStdString(std::filesystem::canonical(target));
    EXPECT_EQ(resolveAliasFile(path("link")), canonicalTarget);
    EXPECT_EQ(resolveAliasFile(path("chain")), canonicalTarget);
    // A path that is no link comes back as given, while a link to nothing gives no value.
    EXPECT_EQ(resolveAliasFile(path("target.txt")), path("target.txt"));
    EXPECT_EQ(resolveAliasFile(path("dangling")), std::nullopt);
}

} // namespace

TEST(StringUtils, NewLineCharacterSet)
{
    // The set is a string of characters. It holds the next-line character 0x85 but not the line
    // separator 0x2028.
    const QString& newLines = NewLine::newLineCharacterSet();
    EXPECT_TRUE(newLines.contains(QChar(0x85)));
    EXPECT_TRUE(newLines.contains(u'\r'));
    EXPECT_FALSE(newLines.contains(QChar(0x2028)));
}
