/*
 * Checks the helpers that read parenthesised groups at the start of a gloss, from the length of
 * one group up to a search through several. The tests build on each other: group length, then the
 * code of one group, then the code and byte count of a run of groups, and last whether an entry
 * carries a given mark.
 */
#include "japanese/EdictGroups.h"

#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "japanese/EdictEntries.h"

TEST(EdictGroups, ParenGroupLengths)
{
    // The length includes the closing parenthesis, and the opening one if the text has it. Zero
    // means no usable group: no end, a second '(' before the end, or too long. The 98 letters make
    // a group of exactly 100, which still counts; 102 does not.
    EXPECT_EQ(parenGroupLength("(n) x"), 3);
    EXPECT_EQ(parenGroupLength("n) x"), 2);
    EXPECT_EQ(parenGroupLength("(n"), 0);
    EXPECT_EQ(parenGroupLength("(a(b)"), 0);
    EXPECT_EQ(parenGroupLength(nullptr), 0);
    EXPECT_EQ(parenGroupLength(("(" + std::string(98, 'x') + ")").c_str()), 100);
    EXPECT_EQ(parenGroupLength(("(" + std::string(100, 'x') + ")").c_str()), 0);
}

TEST(EdictGroups, PartOfSpeechCodesOfGroups)
{
    // Words are tried in turn until one has a code, so "(uk, adv)" gives the adverb, and the blank
    // after the comma does no harm.
    const struct {
        const char* group;
        int code;
    } cases[] = {
        { "(adj-na)", kPosAdjectivalNoun }, { "(adj)", kPosAdjective },
        { "(adj-i)", kPosAdjective }, { "(adv)", kPosAdverb }, { "(exp)", kPosExpression },
        { "(n)", kPosNoun }, { "(v1)", kPosIchidanVerb }, { "(v5k)", kPosGodanVerb },
        { "(vu)", kPosVerbU }, { "(vs)", posCode('v', ' ') }, { "(uk,n)", kPosNoun },
        { "(uk, adv)", kPosAdverb }, { "(uk)", 0 }, { "(P)", 0 },
        { "(uk) (n)", 0 }, // only the group's own words count
    };
    for (const auto& c : cases)
        EXPECT_EQ(posCodeOfGroup(c.group), c.code) << c.group;
}

TEST(EdictGroups, LeadingGroupsOfAGloss)
{
    // Starts at -1 so that a call which leaves it unwritten shows up.
    int64_t consumed = -1;
    EXPECT_EQ(edictLeadingPosCode("n) x", &consumed), kPosNoun);
    // The text begins after the '(', but the count includes it: "(n) " is 4 bytes.
    EXPECT_EQ(consumed, 4);
    EXPECT_EQ(edictLeadingPosCode("uk) x", &consumed), 0);
    EXPECT_EQ(consumed, 0);

    // The count covers blanks around the groups: "(n) (vs) " is 4 + 5 = 9. A group without a code
    // ends the run, so "(n) (uk) x" stops at 4. Code 0 means a group without a code, -1 no group
    // at all.
    const struct {
        const char* gloss;
        int code;
        int64_t consumed;
    } cases[] = {
        { "(n) (vs) study", kPosNoun, 9 },
        { "(n)", kPosNoun, 3 },
        { " (adj-na) quiet", kPosAdjectivalNoun, 10 },
        { "(uk) (n) x", 0, 0 },
        { "study (n)", -1, 0 },
        { "(n) (uk) x", kPosNoun, 4 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            edictPosCodeOfGloss(c.gloss, static_cast<int64_t>(std::strlen(c.gloss)), &consumed),
            c.code)
            << c.gloss;
        EXPECT_EQ(consumed, c.consumed) << c.gloss;
    }
}

TEST(EdictGroups, PartOfSpeechMarksOfEntries)
{
    struct Case {
        const char* text;
        const char* mark;
        bool holds;
    };
    // Here a group without a code is passed over, as "(uk)(adj-na)" shows. A mark may be shorter
    // than the word, "v5" for "v5r", yet "a" matches neither "adj" nor "adv".
    const std::vector<Case> cases {
        { "(n) (vs) study", "v", true },
        { "(n) (vs) study", "n", true },
        { "x /(n,vs) study", "n", true },
        { "(uk)(adj-na) quiet", "adj", true },
        { "(adj) study", "a", false },
        { "(n) study (vs)", "vs", false }, // a word ends the walk
        { "no groups", "n", false },
        // Any mark of a group counts, not only its first.
        { "x /(n,vs) study/", "vs", true },
        { "x /(vs,vt) study/", "vs", true },
        { "x /(vs,vt) study/", "vt", true },
        { "x /(adj-na,n) quiet/", "n", true },
        { "x /(adj-na,n) quiet/", "adj-na", true },
        { "x /(adj-na,n) quiet/", "vs", false },
        { "x /(n, vs) study/", "vs", true },
        { "x /(n,adv) study/", "a", false },
        { "x /(n,v5r) study/", "v5", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(edictHasPosMark(c.text, c.mark), c.holds) << c.text << " " << c.mark;
}
