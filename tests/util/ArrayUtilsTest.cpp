/*
 * Pins down how the list helpers search, clean, deduplicate and reorder string lists, by comparing
 * results with literal values. Lookups share one constant word list, so an expected index depends
 * on its order; the helpers that change a list get a local one built for the case. A failed lookup
 * gives nullopt where a string is returned and -1 where an index is.
 */
#include "util/containers/ArrayUtils.h"

#include "support/QStringPrinters.h"

#include <optional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace findEntry;

namespace {

// "Osaka castle" stands before "osaka" so that the index tells whether case counted: a prefix
// search for osaka gives 3 when it does and 2 when it does not.
const QStringList kWords { u"Tokyo station"_s, u"kyoto"_s, u"Osaka castle"_s, u"osaka"_s, u""_s,
    u"adj)"_s };

TEST(ArrayUtils, FindingElementsByContentAndEquality)
{
    EXPECT_EQ(findString(kWords, u"KYO"_s), u"Tokyo station"_s);
    EXPECT_EQ(findString(kWords, u"nara"_s), std::nullopt);
    EXPECT_EQ(findString(kWords, QString()), std::nullopt);
    // The result holds the matched piece in the element's own case, not the whole element: "Osaka
    // castle" yields "Osaka".
    EXPECT_EQ(findExStrings(kWords, u"osaka"_s), (QStringList { u"Osaka"_s, u"osaka"_s }));
    EXPECT_EQ(findExStrings(kWords, u"nara"_s), std::nullopt);

    EXPECT_EQ(findStringEqualTo(kWords, u"osaka"_s), u"osaka"_s);
    EXPECT_EQ(findStringEqualTo(kWords, u"KYOTO"_s), std::nullopt);
    EXPECT_EQ(findStringEqualToL(kWords, u"KYOTO"_s), u"kyoto"_s);
    EXPECT_EQ(indexOfStringEqualTo(kWords, u"osaka"_s), 3);
    EXPECT_EQ(indexOfStringEqualTo(kWords, u"Osaka"_s), -1);
    EXPECT_EQ(indexOfStringEqualTo({}, u"osaka"_s), -1);
    EXPECT_EQ(indexOfStringEqualToL(kWords, u"OSAKA"_s), 3);
    // A null query matches nothing here, although element 4 is empty; as a prefix it matches
    // element 0.
    EXPECT_EQ(indexOfStringEqualToL(kWords, QString()), -1);
    EXPECT_EQ(findStringStartedFromCharacter(kWords, u'O'), u"Osaka castle"_s);
    EXPECT_EQ(findStringStartedFromCharacter(kWords, u'z'), std::nullopt);
}

TEST(ArrayUtils, IndexesOfPrefixesAndBestMatches)
{
    EXPECT_EQ(indexOfStringStartedWith(kWords, u"osaka"_s), 3);
    EXPECT_EQ(indexOfStringStartedWith(kWords, u"nara"_s), -1);
    EXPECT_EQ(indexOfStringStartedWith(kWords, QString()), 0);
    EXPECT_EQ(indexOfStringStartedWithL(kWords, u"OSAKA"_s), 2);
    EXPECT_EQ(indexOfStringStartedWithL(kWords, QString()), 0);
    // The extra character must come right after the prefix: "adj" is followed by ")" in element 5.
    EXPECT_EQ(indexOfStringStartedWithL(kWords, u"ADJ"_s, u')'), 5);
    EXPECT_EQ(indexOfStringStartedWithL(kWords, u"osaka"_s, u')'), -1);
    EXPECT_EQ(indexOfStringStartedWithL(kWords, u"adj)"_s, u')'), -1); // must be longer

    // No element contains "osaki"; element 3 wins on the shared start "osak".
    EXPECT_EQ(indexOfBestMatchedString(kWords, u"osaki"_s), 3);
    EXPECT_EQ(indexOfBestMatchedString(kWords, u"kyo"_s), 1); // whole match stops the scan
    EXPECT_EQ(indexOfBestMatchedString(kWords, u"nara"_s), -1);
    EXPECT_EQ(indexOfBestMatchedString(kWords, QString()), 0);
}

TEST(ArrayUtils, RecordsAreMatchedByTheirTabSeparatedFields)
{
    const QStringList records { u"a\tb"_s, u"a\tb\tc"_s, u"x\ty\tz"_s };
    // The first record is passed over because b is its last field; a match needs another field
    // after it.
    EXPECT_EQ(findSubstring(records, u"b"_s), u"a\tb\tc"_s);
    EXPECT_EQ(findSubstring({ u"a\tb"_s }, u"b"_s), std::nullopt);
    EXPECT_EQ(findSubstring(records, u"x"_s, u"y"_s), u"x\ty\tz"_s);
    EXPECT_EQ(findSubstring(records, u"x"_s, u"b"_s), std::nullopt);
}

TEST(ArrayUtils, CleaningWordsStopsAfterTheSecondTab)
{
    QStringList words { u"a-b c\tx.y\tz.z"_s, QString::fromLatin1("plain"), u"a b\tc d"_s };
    // This copy shares the element's buffer, so any rewrite of the element, even to equal text,
    // would end the sharing.
    const QString untouched = words.at(1);
    cleanWords::cleanWords(words);
    EXPECT_EQ(words, (QStringList { u"abc\txy\tz.z"_s, u"plain"_s, u"ab\tcd"_s }));
    EXPECT_TRUE(words.at(1).isSharedWith(untouched)); // unchanged elements stay the same

    // Only spaces go here: the hyphen stays, as does the space after the second tab.
    QStringList spaced { u"a-b c\tx y\tz z"_s };
    cleanWords::removeSpaces(spaced);
    EXPECT_EQ(spaced, QStringList { u"a-bc\txy\tz z"_s });
}

TEST(ArrayUtils, DuplicatesKeepTheShortestContainedString)
{
    // Containment ignores case, and the empty string is dropped rather than displacing the others
    // it is contained in.
    QStringList places { u"Tokyo"_s, u"tokyo station"_s, u"Osaka"_s, u""_s };
    cleanWords::removeDuplicates(places);
    EXPECT_EQ(places, (QStringList { u"Tokyo"_s, u"Osaka"_s }));

    // Of strings equal but for case, the last one stays.
    QStringList equal { u"Kyoto"_s, u"Nara"_s, u"KYOTO"_s };
    cleanWords::removeDuplicates(equal);
    EXPECT_EQ(equal, (QStringList { u"Nara"_s, u"KYOTO"_s }));

    QStringList later { u"tokyo station"_s, u"Tokyo"_s };
    cleanWords::removeDuplicates(later);
    EXPECT_EQ(later, QStringList { u"Tokyo"_s });
}

TEST(ArrayUtils, MovingAnElementAccountsForItsOwnRemoval)
{
    struct Case {
        qsizetype from;
        qsizetype to;
        QStringList expected;
    };
    // The target index counts before the removal: moving a from 0 to 2 puts it before c, so at 1
    // afterwards. A target of 3, the list's size, means the end.
    const Case cases[] = {
        { 0, 2, { u"b"_s, u"a"_s, u"c"_s } },
        { 0, 3, { u"b"_s, u"c"_s, u"a"_s } },
        { 2, 0, { u"c"_s, u"a"_s, u"b"_s } },
        { 1, 1, { u"a"_s, u"b"_s, u"c"_s } },
        { 3, 0, { u"a"_s, u"b"_s, u"c"_s } }, // out of range: unchanged
        { 0, 4, { u"a"_s, u"b"_s, u"c"_s } },
    };
    for (const Case& c : cases) {
        QStringList list { u"a"_s, u"b"_s, u"c"_s };
        cleanWords::moveObjectAtIndex(list, c.from, c.to);
        EXPECT_EQ(list, c.expected) << c.from << " -> " << c.to;
    }
}

} // namespace
