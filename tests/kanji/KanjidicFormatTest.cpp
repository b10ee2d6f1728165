// KANJIDIC lines and kanji numbers as display text: the two-row table, the entry, the readings
// line, the cells and the small text routines.

#include "KanjiEntryFixture.h"

#include "engine/styled/StyleTextHandler.h"
#include "kanji/KanjidicFormat.h"

#include <array>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Rows with a guard band after their 256 bytes: the band must stay untouched.
struct GuardedRows {
    static constexpr size_t kGuard = 64;
    std::array<char, kKanjiColumnRowSize + kGuard> values;
    std::array<char, kKanjiColumnRowSize + kGuard> labels;

    // The first byte of both rows is zero, so they start as empty strings, while the rest holds
    // the 0x55 pattern that guardsIntact looks for.
    GuardedRows()
    {
        values.fill('\x55');
        labels.fill('\x55');
        values[0] = labels[0] = '\0';
    }
    bool guardsIntact() const
    {
        for (size_t i = kKanjiColumnRowSize; i < values.size(); ++i)
            if (values[i] != '\x55' || labels[i] != '\x55')
                return false;
        return true;
    }
};

// Has no H or L field, so Halpern and Heisig are among the absent numbers. B and C differ, which
// gives the radical cell "7 (1)", and T1 comes out as "N:" among the readings.
const std::string kAsiaLine
    = sjis("亜 3021 U4e9c B1 C7 G8 S7 F1509 N43 K3 P4-7-1 ア つ.ぐ T1 や つぎ {Asia} {rank next}");

// The shorter text of a pair is padded to the longer one's length, so both rows grow equally. "7 "
// against "Strokes " leaves 6 blanks, 3 on either side. With an odd number the extra blank goes
// right, and an empty value becomes blanks only.
TEST(KanjidicFormat, ColumnsCentreEachValueOnItsLabel)
{
    struct Case {
        const char* value;
        const char* label;
        const char* valueRow;
        const char* labelRow;
    };
    for (const Case& c : {
             Case { "12345 ", "Rate ", "12345 ", "Rate  " }, // one more: the blank goes right
             Case { "7 ", "Strokes ", "   7    ", "Strokes " },
             Case { "ab", "abc", "ab ", "abc" },
             Case { "", "Num  ", "     ", "Num  " },
         }) {
        // The rows must start as empty strings, because appendColumn adds after the text already
        // there.
        char values[kKanjiColumnRowSize] = "";
        char labels[kKanjiColumnRowSize] = "";
        EXPECT_TRUE(appendColumn(values, c.value, labels, c.label, kKanjiColumnRowSize));
        EXPECT_STREQ(values, c.valueRow) << c.label;
        EXPECT_STREQ(labels, c.labelRow) << c.label;
    }
}

TEST(KanjidicFormat, ColumnsThatDoNotFitAreLeftOutAndTheRowsNeverOverflow)
{
    // With 0, absent numbers keep their column and show "-", which makes the fixed part of the
    // rows as long as it gets before the 200-byte texts arrive.
    const EntryPrefsGuard prefs;
    gHideAbsentIndex = 0;
    // Each of the Q, I, W, Y and SKIP texts may be 255 bytes long.
    const std::string longText(200, 'q');
    const std::string line = sjis("亜 3021 U4e9c B1 C7 S7 K3 P1-") + longText + " Q" + longText
        + " I" + longText + " ア {Asia}";
    GuardedRows rows;
    // Leaving columns out is not a failure: the result is still true. A column is dropped from
    // both rows together, so their lengths stay equal and the SKIP label disappears along with its
    // value.
    EXPECT_TRUE(formatKanjidicColumns(
        line.c_str(), static_cast<int64_t>(line.size()), rows.values.data(), rows.labels.data()));
    EXPECT_TRUE(rows.guardsIntact());
    EXPECT_LT(std::strlen(rows.values.data()), static_cast<size_t>(kKanjiColumnRowSize));
    EXPECT_EQ(std::strlen(rows.values.data()), std::strlen(rows.labels.data()));
    EXPECT_EQ(std::string(rows.labels.data()).find("SKIP"), std::string::npos);

    // Appending to a full row changes nothing.
    const std::string before = rows.values.data();
    // The 200-byte value does not fit in what remains of the 256-byte row, so the call reports
    // false and the row keeps its old text.
    EXPECT_FALSE(appendColumn(
        rows.values.data(), longText.c_str(), rows.labels.data(), "Wide ", kKanjiColumnRowSize));
    EXPECT_EQ(rows.values.data(), before);
    EXPECT_TRUE(rows.guardsIntact());
}

TEST(KanjidicFormat, TheTwoRowTableOfALineShowsOrHidesAbsentNumbers)
{
    const EntryPrefsGuard prefs;
    // Left uninitialised on purpose of the calls below: formatKanjidicColumns has to start both
    // rows itself, also when the same arrays are used again.
    char values[kKanjiColumnRowSize];
    char labels[kKanjiColumnRowSize];
    gHideAbsentIndex = 0;
    formatKanjidicColumns(
        kAsiaLine.c_str(), static_cast<int64_t>(kAsiaLine.size()), values, labels);
    EXPECT_STREQ(labels,
        "Num  Strokes Radical Gakken Halpern Nelson Rate Haig Heisig O'Neil Unicode Grade  SKIP  "
        " ");
    EXPECT_STREQ(values,
        "3022    7     7 (1)    3       -      43   1509   -     -      -    4e9c     8    "
        "P4-7-1 ");

    // With 1, the four columns that showed "-" (Halpern, Haig, Heisig and O'Neil) vanish from both
    // rows, and the others keep their order.
    gHideAbsentIndex = 1;
    formatKanjidicColumns(
        kAsiaLine.c_str(), static_cast<int64_t>(kAsiaLine.size()), values, labels);
    EXPECT_STREQ(labels, "Num  Strokes Radical Gakken Nelson Rate Unicode Grade  SKIP   ");

    // The radical: C alone, B alone, both equal.
    struct Case {
        const char* fields;
        const char* radical;
    };
    // C is the main radical and B stands in when there is no C. B goes in brackets only when the
    // two differ, so "B4 C6" gives "6 (4)" but "B4 C4" gives plain "4".
    for (const Case& c : { Case { "C5", "5 " }, Case { "B9", "9 " }, Case { "B4 C4", "4 " },
             Case { "B4 C6", "6 (4)" } }) {
        const std::string line = sjis("亜 3021 ") + c.fields + " S7 " + sjis("ア {a}");
        formatKanjidicColumns(line.c_str(), static_cast<int64_t>(line.size()), values, labels);
        EXPECT_NE(std::string(values).find(c.radical), std::string::npos) << c.fields << values;
    }
}

TEST(KanjidicFormat, TheEntryOfALineHasReadingsMeaningsAndTheTable)
{
    const EntryPrefsGuard prefs;
    gHideAbsentIndex = 1;
    char output[kKanjidicEntryOutputSize];
    // Works both ways: the line's length goes in and the entry's length comes out, so it has to be
    // set again before another call. The result is the kanji's Shift-JIS code, 0x889F for JIS
    // 3021.
    int64_t length = static_cast<int64_t>(kAsiaLine.size());
    EXPECT_EQ(formatKanjidicEntry(kAsiaLine.c_str(), &length, output, false), 0x889F);
    const std::string entry(output, static_cast<size_t>(length));
    EXPECT_EQ(utf8FromSjis(entry.substr(0, entry.find('\n'))),
        "亜  ア,つ.ぐ,N:,や,つぎ  Asia,  rank next");
    EXPECT_NE(entry.find("\nNum  Strokes"), std::string::npos);

    length = static_cast<int64_t>(kAsiaLine.size());
    // The last argument puts a CR between readings and meanings. The remaining text is the same as
    // without it, apart from one of the two blanks.
    formatKanjidicEntry(kAsiaLine.c_str(), &length, output, true);
    EXPECT_EQ(utf8FromSjis(std::string(output).substr(0, std::string(output).find('\n'))),
        "亜  ア,つ.ぐ,N:,や,つぎ \rAsia,  rank next");

    // No meanings: no line break goes in.
    const std::string bare = sjis("亜 3021 S7 ア つ.ぐ");
    length = static_cast<int64_t>(bare.size());
    formatKanjidicEntry(bare.c_str(), &length, output, true);
    EXPECT_EQ(std::string(output).find('\r'), std::string::npos);

    // A line longer than 4096 bytes is read up to there; the line itself is left alone, and
    // a short length is respected.
    std::string huge = sjis("亜 3021 S7 ア {") + std::string(6000, 'm') + "}";
    const std::string copy = huge;
    length = static_cast<int64_t>(huge.size());
    formatKanjidicEntry(huge.data(), &length, output, false);
    EXPECT_LT(length, kKanjidicEntryOutputSize);
    EXPECT_EQ(huge, copy);
    // Four bytes cover the two-byte kanji, a blank and the "3" of the JIS code. The output
    // therefore still starts with the kanji and a blank, although much more text follows in
    // memory.
    length = 4;
    formatKanjidicEntry(huge.data(), &length, output, false);
    EXPECT_EQ(std::string(output).substr(0, 3), sjis("亜 "));
}

TEST(KanjidicFormat, TheReadingsLineMovesTheSelectionWithTheText)
{
    char output[512];
    // Offsets 10 to 12 fall in "U4e9c", which the readings line leaves out. The selection then
    // falls back to the kanji itself, bytes 0 to 2.
    int64_t start = 10; // inside the index fields
    int64_t end = 12;
    const auto length = formatKanjidicReadings(kAsiaLine.c_str(),
        static_cast<int64_t>(kAsiaLine.size()), output, sizeof output, &start, &end);
    EXPECT_EQ(utf8FromSjis(std::string(output, static_cast<size_t>(length))),
        "亜  ア,つ.ぐ,N:,や,つぎ  Asia,  rank next\r");
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);

    // A selection on the readings keeps pointing at them.
    const size_t readings = kAsiaLine.find(sjis(" ア"));
    // One is added to step over the blank that the search matched, and the kana takes two bytes.
    // The start is moved to where the same kana stands in the shorter output.
    start = static_cast<int64_t>(readings + 1);
    end = start + 2;
    formatKanjidicReadings(kAsiaLine.c_str(), static_cast<int64_t>(kAsiaLine.size()), output,
        sizeof output, &start, &end);
    EXPECT_EQ(std::string(output + start, 2), sjis("ア"));

    // The output is cut at a character boundary.
    const auto cut = formatKanjidicReadings(
        kAsiaLine.c_str(), static_cast<int64_t>(kAsiaLine.size()), output, 6);
    EXPECT_EQ(cut, 4);
    EXPECT_EQ(std::string(output), sjis("亜  "));
}

TEST(KanjidicFormat, SmallTextRoutines)
{
    char padded[16] = "abc";
    // Padding is one tab and then blanks, counted in bytes: 3 letters, 1 tab and 2 blanks make 6.
    // Text already wider than asked is left as it is and its own length is returned.
    EXPECT_EQ(padToWidth(padded, 6), 6);
    EXPECT_STREQ(padded, "abc\t  ");
    char full[16] = "abcdef";
    EXPECT_EQ(padToWidth(full, 4), 6);

    struct Mark {
        std::string word;
        std::string marked;
    };
    // The word is filled up with double-byte blanks to three characters, so the text after it
    // lines up: one character gets two, two get one and three get none.
    for (const Mark& m : { Mark { "亜 ア", "◆　亜　　 ア" }, Mark { "亜亜 ア", "◆　亜亜　 ア" },
             Mark { "亜亜亜 ア", "◆　亜亜亜 ア" } }) {
        char line[64] = {};
        const std::string bytes = sjis(m.word);
        std::memcpy(line, bytes.data(), bytes.size());
        const auto length = markExampleWord(line, static_cast<int64_t>(bytes.size()), sizeof line);
        EXPECT_EQ(utf8FromSjis(std::string(line, static_cast<size_t>(length))), m.marked);
    }
    // The word fills 6 of the 7 bytes and the terminator needs the last, so there is no room for
    // the mark and the length comes back unchanged.
    char small[7] = {};
    const std::string word = sjis("亜亜亜 a");
    std::memcpy(small, word.data(), 6);
    EXPECT_EQ(markExampleWord(small, static_cast<int64_t>(word.size()) - 2, 7), 6);

    int64_t start = -1;
    int64_t end = -1;
    const std::string mixed = "ab" + sjis("亜亜") + "c";
    // A run counts as found only when something follows it. In the second text the run reaches the
    // end: the result is false and end stays -1, yet start has already been set to 2.
    EXPECT_TRUE(findDoubleByteRun(mixed.c_str(), &start, &end));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 6);
    const std::string tail = "ab" + sjis("亜");
    start = end = -1;
    EXPECT_FALSE(findDoubleByteRun(tail.c_str(), &start, &end));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, -1);
    EXPECT_FALSE(findDoubleByteRun("abc", &start, &end));

    char blanks[] = "a-b-c";
    // The result is not the number of replacements: two hyphens become blanks but 3 is returned.
    // It is 0 when the character does not occur.
    EXPECT_EQ(blankOutChar(blanks, 5, '-'), 3);
    EXPECT_STREQ(blanks, "a b c");
    EXPECT_EQ(blankOutChar(blanks, 5, '#'), 0);

    char trimmed[] = "ab, ,x";
    // The pointer is the place just after the separators, here the "x" at index 5. Commas and
    // blanks before it are removed back to "ab", and the text ends there, so the "x" goes too.
    trimTrailingSeparators(trimmed, trimmed + 5);
    EXPECT_STREQ(trimmed, "ab");
}

TEST(KanjidicFormat, CellsAndLabelledText)
{
    const EntryPrefsGuard prefs;
    std::string cells;
    gHideAbsentIndex = 0;
    // A cell is filled to 18 bytes with a tab and blanks: "Gakken:  1268" is 13 bytes, then 1 tab
    // and 4 blanks. An absent number shows "-", but an absent hex value shows "0x0".
    appendNumberField(0, "Gakken: ", cells);
    appendNumberField(1268, "Gakken: ", cells);
    appendHexField(0, "Unicode:", cells);
    EXPECT_EQ(cells, "Gakken:  -\t       Gakken:  1268\t    Unicode: 0x0\t     ");
    gHideAbsentIndex = 1;
    cells.clear();
    // When absent numbers are hidden, the whole cell is left out, label and padding included.
    appendNumberField(0, "Gakken: ", cells);
    EXPECT_EQ(cells, "");

    CStyleTextHandler handler(1024, 20);
    // The text is split after a colon and again before the next label word. The blanks around a
    // value stay with the value, as in " 7 ", so the pieces joined together give the original
    // text.
    appendLabelledText("Strokes: 7 Radical: 3", handler);
    const auto pieces = styledPieces(handler);
    // Fatal, because the checks below index four pieces.
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0].first, "Strokes:");
    EXPECT_EQ(pieces[1].first, " 7 ");
    EXPECT_EQ(pieces[2].first, "Radical:");
    EXPECT_EQ(pieces[3].first, " 3");
    EXPECT_EQ(pieces[0].second.face, 1);
    EXPECT_EQ(pieces[0].second.color.red, 0x7777);
    EXPECT_EQ(pieces[1].second.size, 12);
    EXPECT_EQ(pieces[1].second.face, 0);
}

TEST(KanjidicFormat, TheLetterSizeComesFromTheTextMeasure)
{
    // The size passed in comes back as the height, while the width is that of one letter: 6 at
    // size 10.
    EXPECT_DOUBLE_EQ(monacoLetterSize(10).width, 6);
    EXPECT_DOUBLE_EQ(monacoLetterSize(10).height, 10);
}

} // namespace
