// Which selections yomira-lookup sends, and the delimiter class behind the rule.

#include <gtest/gtest.h>

#include "plugin/LookupWord.h"
#include "support/QStringPrinters.h"

namespace {

// One text, whether lookupWord must let it through, and a label that names the case when an
// expectation fails.
struct SelectionCase {
    const char* what;
    QString text;
    bool sent;
};

} // namespace

TEST(LookupWord, SendsOnlySelectionsWithinTheLimits)
{
    const QString kanji21 = QString(21, QChar(0x65E5)); // 日 × 21: 63 UTF-8 bytes
    // Both limits are met from each side: 31 units pass and 32 do not; 63 bytes pass, while 21 × 3
    // + 1 = 64 bytes are refused at only 22 units. The lower bound counts bytes too: "a" is
    // refused, but the single character 日 passes with its three.
    const SelectionCase cases[] = {
        { "nothing", QString(), false },
        { "three blanks and a comma", QStringLiteral("   ,"), false },
        { "a combining accent alone", QString(QChar(0x0301)), false },
        { "a letter and a comma", QStringLiteral("a,"), true },
        { "31 units", QString(31, u'a'), true },
        { "32 units", QString(32, u'a'), false },
        { "a 1-byte letter", QStringLiteral("a"), false },
        { "a 3-byte kanji", QStringLiteral("日"), true },
        { "63 bytes", kanji21, true },
        { "64 bytes", kanji21 + u'a', false },
        { "a stressed Russian word", QStringLiteral("вода\u0301"), true },
        { "typographic quotes are letters here", QStringLiteral("\u203A"), true },
    };
    for (const SelectionCase& selection : cases) {
        const std::optional<QString> word = lookupWord(selection.text);
        EXPECT_EQ(word.has_value(), selection.sent) << selection.what;
        // A word that passes is sent unchanged: the comma of "a," and the accent in the Russian
        // word stay in it.
        if (word) {
            EXPECT_EQ(*word, selection.text) << selection.what;
        }
    }
}

TEST(LookupWord, DelimitersAreAsciiPunctuationControlsAndTheAcuteAccent)
{
    for (const char16_t unit :
        { u'\0', u'\t', u' ', u',', u'/', u':', u'@', u'[', u'`', u'{', u'~', u'\u0301' })
        EXPECT_TRUE(IsUDelimiter(unit)) << int(unit);
    // U+007F, the no-break space and the ideographic comma U+3001 do not count as delimiters,
    // though they look like candidates.
    for (const char16_t unit :
        { u'0', u'9', u'A', u'z', u'\u007F', u'\u00A0', u'\u203A', u'\u3001', u'日' })
        EXPECT_FALSE(IsUDelimiter(unit)) << int(unit);
}

TEST(LookupWord, ARefusedTextSaysWhyAndAnEmptyOneWhereItCameFrom)
{
    // An empty reason marks a text that is accepted. The source changes the expected wording only
    // for the empty text.
    const struct {
        QString text;
        WordSource source;
        const char* reason;
    } cases[] = {
        { QString(), WordSource::Selection, "nothing is selected" },
        { QString(), WordSource::Given, "the word given is empty" },
        { QStringLiteral("  ,"), WordSource::Selection, "no word to look up" },
        { QStringLiteral("  ,"), WordSource::Given, "no word to look up" },
        { QString(32, u'a'), WordSource::Given, "at most 31 characters" },
        { QStringLiteral("日本"), WordSource::Selection, "" },
        { QStringLiteral("日本"), WordSource::Given, "" },
    };
    for (const auto& c : cases) {
        const QString reason = refusalReason(c.text, c.source);
        // Every string contains the empty one, so an accepted text needs the isEmpty check;
        // contains alone would pass with any reason.
        EXPECT_TRUE(c.reason[0] ? reason.contains(QLatin1String(c.reason)) : reason.isEmpty())
            << c.text.toStdString() << ": " << reason.toStdString();
    }
}

TEST(LookupWord, TitleNamesTheWord)
{
    EXPECT_EQ(searchTitle(QStringLiteral("日本")), QStringLiteral("Search in Yomira: 日本"));
}
