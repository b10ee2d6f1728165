#include "japanese/EdictSenseParts.h"

#include "support/QStringPrinters.h"

#include <gtest/gtest.h>

namespace {

// The symbols of a string that is one group from its first to its last character.
std::optional<QString> symbolsOfGroup(const QString& group)
{
    return edictMarkSymbols(group, 0, group.size() - 1);
}

} // namespace

TEST(EdictMarkSymbols, NumbersNotesAndMarkLists)
{
    const QString cloud { QChar(kMarkSymbol) };
    const struct {
        const char16_t* group;
        std::optional<QString> symbols;
    } cases[] = {
        { u"(1)", QStringLiteral("①") }, { u"(20)", QStringLiteral("⑳") },
        { u"(25)", QString(QChar(0x2478)) }, { u"(26)", cloud }, { u"(0)", cloud },
        { u"(2a)", QStringLiteral("②") }, { u"()", std::nullopt }, { u"(n)", cloud },
        { u"(n,vs)", cloud + cloud }, { u"(adj-na,n,vs)", cloud + cloud + cloud },
        { u"(ger: Arbeit)", cloud },
        { u"(see also: x, y)", cloud + cloud }, // the ':' lies too far in: a list of two
    };
    for (const auto& c : cases)
        EXPECT_EQ(symbolsOfGroup(QString::fromUtf16(c.group)), c.symbols)
            << QString::fromUtf16(c.group).toStdString();

    // Positions outside the string give nothing.
    EXPECT_EQ(edictMarkSymbols(u"(1)"_qs, 0, 3), std::nullopt);
    EXPECT_EQ(edictMarkSymbols(u"(1)"_qs, -1, 2), std::nullopt);
}

TEST(EdictSenseParts, PrefixEndStopsAtTheFirstGroupThatIsNoMark)
{
    EXPECT_EQ(parenPrefixEnd(u"(n) (1) dog"_qs, 0), 7);
    EXPECT_EQ(parenPrefixEnd(u"dog (n)"_qs, 0), -1);
    EXPECT_EQ(parenPrefixEnd(u"() (n) dog"_qs, 0), -1);
    EXPECT_EQ(parenPrefixEnd(u"(n) () (1) dog"_qs, 0), 3);
    EXPECT_EQ(parenPrefixEnd(u"(n) (1"_qs, 0), 3); // a group left open
    EXPECT_EQ(parenPrefixEnd(u"x (2) y"_qs, 1), 5);
}

TEST(EdictSenseParts, LoanwordSourceNoteFromTheEnd)
{
    const struct {
        const char16_t* text;
        qsizetype note;
    } cases[] = {
        { u"Arbeit (ger: Arbeit)", 7 },
        { u"word (ger)", -1 }, // no ':'
        { u"(abcde: x)", 0 }, // the ':' 6 characters after the '('
        { u"(abcdef: x)", -1 }, // 7
        { u"(abcdefgh: x)", -1 },
        { u"note (ger: x) end", -1 }, // letters after the ')'
        { u"note (ger: x) . ", 5 }, // punctuation after it is fine
        { u"кот (rus: кот) кот", -1 }, // Cyrillic letters after the ')'
        { u"", -1 },
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(findLoanwordSourceNote(text), c.note) << text.toStdString();
    }
}

TEST(EdictSenseParts, SplitIntoMarksBodyAndNote)
{
    const struct {
        const char16_t* sense;
        const char16_t* marks;
        const char16_t* body;
        const char16_t* note;
    } cases[] = {
        { u"(1) study (ger: Studie)", u"(1)", u"study", u"(ger: Studie)" },
        { u"(n) (1) dog", u"(n) (1)", u"dog", u"" },
        { u"() (n) dog", u"", u"() (n) dog", u"" }, // the scan stops at a group that is no mark
        { u"word (see also: x)", u"", u"word (see also: x)", u"" },
        { u"  a plain gloss  ", u"", u"a plain gloss", u"" },
        { u"(P)", u"(P)", u"", u"" },
    };
    for (const auto& c : cases) {
        const EntryParts parts = splitEntryParts(QString::fromUtf16(c.sense));
        EXPECT_EQ(parts.marks, QString::fromUtf16(c.marks))
            << QString::fromUtf16(c.sense).toStdString();
        EXPECT_EQ(parts.body, QString::fromUtf16(c.body));
        EXPECT_EQ(parts.note, QString::fromUtf16(c.note));
    }
}
