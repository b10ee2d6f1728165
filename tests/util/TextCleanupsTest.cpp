/*
 * Runs four text helpers over tables of input and expected output: trimming delimiters, removing
 * bracketed text, joining distinct items and shortening at a break. The tables hold the rules
 * where two of them meet, such as a tilde before a bracket or two breaks of different strength.
 * Each failure prints its input or its case index.
 */
#include "util/text/TextCleanups.h"

#include "support/QStringPrinters.h"

#include <optional>
#include <utility>

#include <QString>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(TextCleanups, StripDelimiterChars)
{
    const std::pair<QString, std::optional<QString>> cases[] = {
        { u"...word!?"_s, u"word"_s },
        { u" (a-b) "_s, u"a-b"_s },
        { u"漢字。"_s, u"漢字。"_s }, // only ASCII delimiters go
        { u"?!"_s, std::nullopt },
        { u""_s, std::nullopt },
    };
    for (const auto& [text, stripped] : cases)
        EXPECT_EQ(stripDelimiterChars(text), stripped) << text.toStdString();

    const QString word = u"word"_s;
    const auto same = stripDelimiterChars(word);
    ASSERT_TRUE(same);
    // constData() does not detach, so equal pointers mean that both strings share one buffer.
    EXPECT_EQ(same->constData(), word.constData()); // the text itself, not a copy
}

TEST(TextCleanups, RemoveBracketedText)
{
    struct Case {
        QString text;
        char16_t open;
        QString result;
    };
    // An open of 0 leaves the pair to the first bracket in the text, while u'(' fixes it
    // beforehand. That is why "a) b" changes only in the case that names the bracket.
    const Case cases[] = {
        { u"kanji (かんじ)"_s, 0, u"kanji "_s },
        { u"[note] text"_s, 0, u" text"_s },
        { u"a (b (c) d) e"_s, 0, u"a  e"_s },
        { u"a [b] (c)"_s, 0, u"a  (c)"_s }, // the first bracket fixes the pair
        { u"~する"_s, 0, u"する"_s },
        { u"〜する"_s, 0, u"する"_s },
        { u"～(n) する"_s, 0, u" する"_s }, // the tilde goes after the brackets
        { u"(all)"_s, 0, u"(all)"_s }, // nothing would be left
        { u"a) b"_s, u'(', u"a"_s }, // text after an unmatched ')' goes
        { u"a) b"_s, 0, u"a) b"_s }, // no pair chosen yet
        { u"x [y] (z)"_s, u'(', u"x [y] "_s },
        { u"plain"_s, 0, u"plain"_s },
    };
    for (const Case& c : cases)
        EXPECT_EQ(removeBracketedText(c.text, c.open), c.result) << c.text.toStdString();
}

TEST(TextCleanups, JoinDistinctItems)
{
    struct Case {
        QString text;
        QString separator;
        QString cut;
        QString result;
    };
    // Order matters for items that contain each other: "cat" after "category" is dropped, but
    // "category" after "cat" is kept. An item starting with '*' is dropped too.
    const Case cases[] = {
        { u"dog、cat、dog"_s, u"、"_s, u"-"_s, u"dog / cat"_s },
        { u"cat、category"_s, u"、"_s, u"-"_s, u"cat / category"_s },
        { u"category、cat"_s, u"、"_s, u"-"_s, u"category"_s },
        { u"Dog、dog"_s, u"、"_s, u"-"_s, u"Dog"_s }, // ignoring case
        { u" a , b ,c\t"_s, u""_s, u"-"_s, u"a / b / c"_s }, // "," by default
        { u"kiru-切る、*bad、miru//見る"_s, u"、"_s, u"//"_s, u"kiru-切る / miru"_s },
        { u"kiru-切る、miru"_s, u"、"_s, u"-"_s, u"kiru / miru"_s },
        { u"dog、、cat、-x"_s, u"、"_s, u"-"_s, u"dog / cat"_s }, // empty items dropped
        { u" \t "_s, u"、"_s, u"-"_s, u""_s },
    };
    for (const Case& c : cases)
        EXPECT_EQ(joinDistinctItems(c.text, c.separator, c.cut), c.result) << c.text.toStdString();
}

TEST(TextCleanups, ShortenAtBreak)
{
    const auto text = [](std::initializer_list<std::pair<int, char16_t>> marks) {
        QString result(100, u'x');
        for (const auto& [index, unit] : marks)
            result[index] = QChar(unit);
        return result;
    };
    struct Case {
        QString text;
        qsizetype n;
        qsizetype kept;
    };
    // For n = 40 a break counts only at indexes 21 to 38. A '.' stays in the result, so one at 25
    // keeps 26 characters, while the other marks are cut off with what follows.
    const Case cases[] = {
        { text({ { 30, u' ' } }), 40, 30 },
        { text({ { 25, u'.' }, { 35, u';' } }), 40, 26 },
        { text({ { 25, u'.' }, { 30, u'.' } }), 40, 26 }, // the earliest '.'
        { text({ { 25, u' ' }, { 30, u' ' } }), 40, 30 }, // the rightmost of equals
        { text({ { 25, u',' }, { 35, u' ' } }), 40, 25 }, // the stronger break
        { text({ { 35, u'/' }, { 30, u';' } }), 40, 30 },
        { text({ { 25, u'\n' }, { 35, u'.' } }), 40, 25 }, // a line end ends the scan
        { text({ { 30, u'\r' }, { 25, u'.' } }), 40, 30 },
        { text({ { 20, u' ' } }), 40, 40 }, // at n/2: outside the window
        { text({ { 39, u' ' } }), 40, 40 }, // at n-1: outside the window
        { text({}), 40, 40 },
        { text({ { 60, u' ' } }), 100, 60 }, // length n is shortened too
        { text({}), 0, 0 },
        { text({}), -5, 0 },
    };
    // The loop variable must stay a reference: the printed index is its address minus the start of
    // the table.
    for (const Case& c : cases)
        EXPECT_EQ(shortenAtBreak(c.text, c.n), c.text.left(c.kept)) << (&c - cases);
    EXPECT_EQ(shortenAtBreak(u"short"_s, 40), u"short"_s);
}
