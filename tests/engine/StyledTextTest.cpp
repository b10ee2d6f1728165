/*
 * Pins down how styled text is built: a byte buffer plus a list of runs, where a run gives the
 * style from its start up to the next run's start. The tests append through a CStyleTextHandler,
 * then compare the bytes, the run starts and the styles looked up by number. The constructor's two
 * arguments bound the bytes and the runs, and several cases choose small limits to reach a
 * refusal. Records are kept beside the text, which holds only a four-byte index for each, so
 * appending one handler to another must also renumber those indexes.
 */
#include "engine/styled/StyledText.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/EdictEntries.h"

#include "StyledTextDump.h"
#include "support/TestSupport.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

using yomira::test::runsOf;
using yomira::test::runText;
using yomira::test::RunView;
using yomira::test::sjis;

namespace {

constexpr RGBColor kBlack {};

int64_t len(const std::string& s)
{
    return static_cast<int64_t>(s.size());
}

} // namespace

TEST(StyleTable, DefaultStylesKeepFixedSizesAndDeriveTheNotes)
{
    CStyleTable table;
    table.SetDefaultStyles(kBlack, 13);
    ASSERT_EQ(table.GetStyleCount(), 23);
    // With a base size of 13, styles 21 and 22 come out two and one below it.
    EXPECT_EQ(table.GetStyle(21).size, 11);
    EXPECT_EQ(table.GetStyle(22).size, 12);
    // Indexed by n - 6, so style 6 is 72 and style 10 is 12; none of these follows the 13 passed
    // in.
    const int16_t fixedSizes[] = { 72, 24, 24, 12, 12 };
    for (int n = 6; n <= 10; ++n)
        EXPECT_EQ(table.GetStyle(n).size, fixedSizes[n - 6]) << "style " << n;

    EXPECT_EQ(table.GetStyle(1).size, 13);
    EXPECT_EQ(table.GetStyle(2).color, gSelectionColor);
    EXPECT_EQ(table.GetStyle(15).color, gRomajiColor);
    const TextStyle notice = table.GetStyle(4);
    EXPECT_EQ(notice.font, kFontCodeUTF8);
    EXPECT_EQ(notice.face, 16);
    EXPECT_EQ(notice.color, (RGBColor { 0, 0, 0x9900 }));
    EXPECT_EQ(table.GetStyle(10).font, 4);
    EXPECT_EQ(table.GetStyle(16).font, 11);
}

TEST(StyleTable, OutOfRangeNumbersGiveStyleZeroAndTheTableHoldsAHundred)
{
    CStyleTable table;
    table.SetDefaultStyles({ 1, 2, 3 }, 12);
    const TextStyle zero = table.GetStyle(0);
    // The defaults fill 0 to 22, so 23 is the first number past the end. 99 is out of range here
    // too, but becomes valid once the table is filled below.
    for (const int n : { -1, 23, 99, 1000 })
        EXPECT_TRUE(sameTextStyle(table.GetStyle(n), zero)) << n;

    // 23 defaults and 77 additions make 100, which is the limit; the next AddStyle returns false
    // and leaves the count alone.
    for (int n = 23; n < 100; ++n)
        ASSERT_TRUE(table.AddStyle(7, 0, 9, kBlack));
    EXPECT_FALSE(table.AddStyle(8, 0, 9, kBlack));
    EXPECT_EQ(table.GetStyleCount(), 100);
    EXPECT_EQ(table.GetStyle(99).font, 7);
}

TEST(StyleTable, ResetFontsTouchesOnlyTheDefaultFontAndSetAllFontsEverything)
{
    CStyleTable table;
    table.SetDefaultStyles(kBlack, 20);
    table.ResetFonts(); // to gTextSize, 12
    for (const int n : { 0, 1, 2, 6, 9, 15, 21, 22 })
        EXPECT_EQ(table.GetStyle(n).size, gTextSize) << "style " << n;
    EXPECT_EQ(table.GetStyle(4).size, 20); // font code 592
    // These carry fonts of their own, such as 11 for style 16, so they keep the 20 from
    // SetDefaultStyles, while their neighbour 15 was reset above.
    for (const int n : { 11, 12, 13, 14, 16, 17 })
        EXPECT_EQ(table.GetStyle(n).size, 20) << "style " << n;
    EXPECT_EQ(table.GetStyle(10).size, 12); // font 4 keeps its fixed size

    // The return value is gTextSize, not the 30 just passed in.
    EXPECT_EQ(table.SetAllFonts(30), gTextSize);
    for (int n = 0; n < table.GetStyleCount(); ++n)
        EXPECT_EQ(table.GetStyle(n).size, 30) << "style " << n;
}

TEST(StyledText, StyleEqualityIgnoresTheFillerButNeverMatchesRecords)
{
    const TextStyle a { 1, 0, 0, 12, { 1, 2, 3 } };
    TextStyle b = a;
    b.filler = 9;
    EXPECT_TRUE(sameTextStyle(a, b));
    b.color.blue = 4;
    EXPECT_FALSE(sameTextStyle(a, b));

    // A record style does not even equal itself. Code that compares styles to decide whether a run
    // can be continued will therefore not merge two record references.
    const TextStyle record { kFontCodeRecord, 0, 0, 12, {} };
    EXPECT_FALSE(sameTextStyle(record, record));
}

TEST(StyledText, FontCodesOfEncodingsAndRecordIndexes)
{
    EXPECT_EQ(fontCodeOfEncoding(0x08000100), 592);
    EXPECT_EQ(fontCodeOfEncoding(0x201), 593);
    EXPECT_EQ(fontCodeOfEncoding(0x920), 594);
    // An encoding without a font code of its own gives 0, so callers need a fallback font for it.
    EXPECT_EQ(fontCodeOfEncoding(0x628), 0);
    EXPECT_TRUE(isFontCode(604));
    EXPECT_FALSE(isFontCode(605));

    char bytes[4];
    // The index is stored high byte first: 300 is 1 * 256 + 44, hence 00 00 01 2C. The expected
    // string needs its explicit length because it begins with zero bytes. Reading back requires
    // the full four bytes; three give -1.
    writeRecordIndex(300, bytes);
    EXPECT_EQ(std::string(bytes, 4), std::string("\x00\x00\x01\x2C", 4));
    EXPECT_EQ(recordIndexOfRun(bytes, 4), 300);
    EXPECT_EQ(recordIndexOfRun(bytes, 3), -1);
}

TEST(StyledText, PosMarkTableLooksUpMarksByCode)
{
    PosMarkTable table;
    initPosMarkTable(table);
    EXPECT_EQ(table.count, 9);
    EXPECT_EQ(posMarkForCode(table, kPosExpression), 0x81A6); // ※
    EXPECT_EQ(posMarkForCode(table, kPosAdjectivalNoun), 0x81A3); // ▲
    // Here the mark is the two-letter code itself rather than a symbol. A code that is not in the
    // table gives 0x8140, the Shift-JIS full-width space.
    EXPECT_EQ(posMarkForCode(table, kPosIchidanVerb), posCode('v', '1'));
    EXPECT_EQ(posMarkForCode(table, posCode('x', 'x')), 0x8140);
}

TEST(StyleTextHandler, OpensARunOnlyWhenTheStyleChanges)
{
    CStyleTextHandler text(1000, 50);
    ASSERT_TRUE(text.AddRecord("ab", 2, 1));
    ASSERT_TRUE(text.AddRecord("cd", 2, 1));
    EXPECT_EQ(text.GetRunCount(), 1);
    // The styles go 2, 1, 2, 1 after a run in style 1, so each append changes the style and opens
    // a run: 1 + 4 = 5.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(text.AddRecord("x", 1, i % 2 == 0 ? 2 : 1));
    EXPECT_EQ(text.GetRunCount(), 5);
    EXPECT_STREQ(text.GetText(), "abcdxxxx");
    // The terminator sits at GetLength() and is not counted in it, which is what lets GetText() be
    // read as a C string.
    EXPECT_EQ(text.GetText()[text.GetLength()], '\0');

    const TextStyle style1 = text.GetStyle(1);
    EXPECT_EQ(
        runsOf(text)[0], (RunView { 0, style1.font, style1.face, style1.size, style1.color }));
    EXPECT_EQ(runsOf(text)[1].start, 4);
    EXPECT_EQ(runsOf(text)[1].color, gSelectionColor);

    EXPECT_TRUE(text.AddText("", 0, style1));
    EXPECT_TRUE(text.AddText("", -1, text.GetStyle(3)));
    EXPECT_EQ(text.GetRunCount(), 5); // nothing appended opens no run
}

TEST(StyleTextHandler, AFullRunTableRefusesEvenTheCurrentStyle)
{
    CStyleTextHandler text(1000, 2);
    ASSERT_TRUE(text.AddRecord("a", 1, 1));
    ASSERT_TRUE(text.AddRecord("b", 1, 2));
    // Style 2 is already current, so this append would need no new run. It is still refused,
    // because a full run table is enough to reject it, and the text keeps its two bytes.
    EXPECT_FALSE(text.AddRecord("c", 1, 2));
    EXPECT_EQ(text.GetLength(), 2);
}

TEST(StyleTextHandler, OverflowWritesOneTruncationNotice)
{
    CStyleTextHandler text(1000, 50);
    const std::string filler(900, 'a');
    ASSERT_TRUE(text.AddRecord(filler.data(), 900, 1));
    const std::string big(200, 'b');
    // 900 + 200 is 100 over the capacity, and that excess is the number in the notice. None of the
    // 200 bytes is kept: the 62-byte notice goes in instead, giving 962. The result is still true,
    // so a caller learns of the loss from HasOverflowed().
    EXPECT_TRUE(text.AddRecord(big.data(), 200, 1));
    EXPECT_TRUE(text.HasOverflowed());
    const std::string notice = "\r...\r<Dictionary entry is too long. 100 bytes are truncated.>\r";
    ASSERT_EQ(notice.size(), 62u);
    EXPECT_EQ(text.GetLength(), 962);
    ASSERT_EQ(text.GetRunCount(), 2);
    EXPECT_EQ(runText(text, 1), notice);
    const RunView noticeRun = runsOf(text)[1];
    EXPECT_EQ(noticeRun.font, 0);
    EXPECT_EQ(noticeRun.face, 16);
    EXPECT_EQ(noticeRun.color, (RGBColor { 0x7777, 0, 0x4444 }));

    // 962 + 50 = 1012 is again too long, but with the overflow already noted the append just
    // fails. Shorter text is still accepted afterwards: 962 + 30 = 992.
    const std::string fifty(50, 'c');
    EXPECT_FALSE(text.AddRecord(fifty.data(), 50, 1));
    EXPECT_EQ(text.GetLength(), 962); // no second notice
    const std::string thirty(30, 'd');
    EXPECT_TRUE(text.AddRecord(thirty.data(), 30, 1));
    EXPECT_EQ(text.GetLength(), 992);

    // Reset clears the overflow flag along with the text and runs.
    text.Reset();
    EXPECT_FALSE(text.HasOverflowed());
    EXPECT_EQ(text.GetLength(), 0);
    EXPECT_EQ(text.GetRunCount(), 0);
}

TEST(StyleTextHandler, ANoticeThatDoesNotFitIsNotWrittenButOverflows)
{
    CStyleTextHandler text(100, 50);
    const std::string filler(90, 'a');
    ASSERT_TRUE(text.AddRecord(filler.data(), 90, 1));
    const std::string more(20, 'b');
    // 90 + 20 exceeds 100, and the 10 bytes left cannot hold the notice either. The append returns
    // false and changes neither text nor runs, yet the overflow flag is set.
    EXPECT_FALSE(text.AddRecord(more.data(), 20, 1));
    EXPECT_TRUE(text.HasOverflowed());
    EXPECT_EQ(text.GetLength(), 90);
    EXPECT_EQ(text.GetRunCount(), 1);
}

TEST(StyleTextHandler, CommonWordMarkBecomesTheUtf8MarkInAnHtmlRun)
{
    CStyleTextHandler text(1000, 50);
    // The mark is the byte pair 81 96 in Shift-JIS, added raw behind the converted text. It is
    // replaced by a UTF-8 character, which needs a run with another font, so the CR after it has
    // to open a third run.
    const std::string line = sjis("猫 [ねこ] /cat/") + "\x81\x96\r";
    ASSERT_TRUE(text.AddRecord(line.data(), len(line), 1));
    ASSERT_EQ(text.GetRunCount(), 3);
    EXPECT_EQ(runText(text, 0), sjis("猫 [ねこ] /cat/"));
    EXPECT_EQ(runText(text, 1), "＊");
    EXPECT_EQ(runsOf(text)[1].font, kFontCodeHtml);
    EXPECT_EQ(runText(text, 2), "\r");

    CStyleTextHandler single(1000, 50);
    // 96 alone is only the second half of the mark and must pass through unchanged.
    ASSERT_TRUE(single.AddRecord("\x96", 1, 1));
    EXPECT_EQ(std::string(single.GetText()), "\x96");
    ASSERT_TRUE(single.AddRecord("\x81\x96", 2, 2)); // mark without CR: no CR added
    EXPECT_EQ(runText(single, 1), "＊");
    EXPECT_EQ(single.GetRunCount(), 2);
}

TEST(StyleTextHandler, RecordReferencesAlwaysOpenARunAndNameRecordsBeyond127)
{
    CStyleTextHandler text(100000, 1000);
    // Two EDICT dictionaries at the default 100 hits each add more than 127 records.
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(text.AddAttributedRecord(AttributedText(QString::number(i))));
    }
    ASSERT_EQ(text.GetRunCount(), 300);
    ASSERT_EQ(text.Records().size(), 300);
    // The values on both sides of 127 and 255 would show an index squeezed into a signed or a
    // single byte.
    for (const int i : { 0, 127, 128, 255, 256, 299 }) {
        const std::string bytes = runText(text, i);
        ASSERT_EQ(bytes.size(), 4u);
        const int32_t index = recordIndexOfRun(bytes.data(), 4);
        EXPECT_EQ(index, i);
        EXPECT_EQ(text.Records()[index].text(), QString::number(i));
        EXPECT_EQ(runsOf(text)[i].font, kFontCodeRecord);
    }

    CStyleTextHandler full(1000, 1);
    ASSERT_TRUE(full.AddRecord("a", 1, 1));
    EXPECT_FALSE(full.AddAttributedRecord(AttributedText(QStringLiteral("x"))));
    EXPECT_TRUE(full.Records().isEmpty()); // a record without its run is dropped again
}

TEST(StyleTextHandler, PairByKindHighlightsTheSpanInThePairOfTheKind)
{
    CStyleTextHandler text(1000, 50);
    // The span is zero-based and includes both ends: 2 to 5 covers "cdef". Kind 7 selects style 11
    // for the plain parts and style 12 for the highlight.
    ASSERT_TRUE(text.AddPairByKind("abcdefgh", 8, 2, 5, 7));
    ASSERT_EQ(text.GetRunCount(), 3);
    EXPECT_EQ(runText(text, 0), "ab");
    EXPECT_EQ(runText(text, 1), "cdef");
    EXPECT_EQ(runText(text, 2), "gh");
    EXPECT_EQ(runsOf(text)[0].font, text.GetStyle(11).font);
    EXPECT_EQ(runsOf(text)[1].color, text.GetStyle(12).color);

    // Maps a kind to its plain and highlight style numbers. Kinds 1 and 42 both end up with the
    // pair 1 and 2.
    const struct {
        int kind, plain, highlight;
    } pairs[] = { { 0, 16, 17 }, { 104, 16, 17 }, { 5, 1, 15 }, { 103, 11, 12 }, { 19, 1, 21 },
        { 1, 1, 2 }, { 42, 1, 2 } };
    for (const auto& pair : pairs) {
        CStyleTextHandler h(1000, 50);
        // Span 1 to 2 splits the bytes into x, yz and CR, so the three runs show plain, highlight
        // and plain again.
        ASSERT_TRUE(h.AddPairByKind("xyz\r", 4, 1, 2, pair.kind));
        ASSERT_EQ(h.GetRunCount(), 3) << pair.kind;
        EXPECT_TRUE(sameTextStyle(h.GetRun(0).style(), h.GetStyle(pair.plain))) << pair.kind;
        EXPECT_TRUE(sameTextStyle(h.GetRun(1).style(), h.GetStyle(pair.highlight))) << pair.kind;
    }

    CStyleTextHandler oneByte(1000, 50);
    // A span whose two ends are equal is not highlighted, so no second run is opened.
    ASSERT_TRUE(oneByte.AddPairByKind("abc", 3, 1, 1, 1));
    EXPECT_EQ(oneByte.GetRunCount(), 1);

    // A span reaching past the bytes is cut to them.
    CStyleTextHandler past(1000, 50);
    ASSERT_TRUE(past.AddPairByKind("abc", 3, 1, 40, 1));
    ASSERT_EQ(past.GetRunCount(), 2);
    EXPECT_EQ(runText(past, 1), "bc");
}

TEST(StyleTextHandler, PairByKindRefusesWhenThreeRunsDoNotFit)
{
    CStyleTextHandler text(1000, 5);
    ASSERT_TRUE(text.AddRecord("a", 1, 1));
    ASSERT_TRUE(text.AddRecord("b", 1, 2)); // run count 2 = max runs - 3
    // With two of five runs used the pair is refused as a whole. The length stays 2, so no part of
    // it is left behind.
    EXPECT_FALSE(text.AddPairByKind("abcdef", 6, 1, 3, 1));
    EXPECT_EQ(text.GetLength(), 2);
}

TEST(StyleTextHandler, SpansInEncodedTextAndFonts)
{
    CStyleTextHandler text(1000, 50);
    // Bytes 6 to 10 reach the end of the text, so there is no third run. Both runs keep the UTF-8
    // font; the highlight does not show in the font.
    ASSERT_TRUE(text.AddEncodedWithSpan("hello world", 11, 6, 10, 0x08000100));
    ASSERT_EQ(text.GetRunCount(), 2);
    EXPECT_EQ(runText(text, 1), "world");
    EXPECT_EQ(runsOf(text)[0].font, kFontCodeUTF8);
    EXPECT_EQ(runsOf(text)[1].font, kFontCodeUTF8);

    CStyleTextHandler own(1000, 50);
    // 0x628 has no font code, so the font comes from style 1.
    ASSERT_TRUE(own.AddEncodedWithSpan("hello", 5, 3, 3, 0x628)); // from = to: all style 1
    ASSERT_EQ(own.GetRunCount(), 1);
    EXPECT_EQ(runsOf(own)[0].font, own.GetStyle(1).font);

    CStyleTextHandler span(1000, 50);
    // The last argument is the font code of the span, not a style number.
    ASSERT_TRUE(span.AddTextWithSpan("abcdef", 6, 1, 2, 21));
    ASSERT_EQ(span.GetRunCount(), 3);
    EXPECT_EQ(runText(span, 1), "bc");
    EXPECT_EQ(runsOf(span)[1].font, 21);

    CStyleTextHandler encoded(1000, 50);
    ASSERT_TRUE(encoded.AddEncodedText("abc", 0, 0x920, 1)); // 0-terminated
    EXPECT_EQ(encoded.GetLength(), 3);
    EXPECT_EQ(runsOf(encoded)[0].font, kFontCodeEUCJP);
    const RGBColor green { 0, 0xFFFF, 0 };
    // The passed colour is used for the run, which starts at 3, behind "abc".
    ASSERT_TRUE(encoded.AddTextWithColor("d", 1, 3, 1, &green));
    EXPECT_EQ(runsOf(encoded)[1], (RunView { 3, 3, 0, gTextSize, green }));
}

TEST(StyleTextHandler, HighlightedWordsAreWrappedInOrder)
{
    CStyleTextHandler one(1000, 50);
    // Only the first match of a word is wrapped; the later CAT stays plain.
    ASSERT_TRUE(one.AddHighlighted("The cat saw a CAT", "cat"));
    EXPECT_STREQ(one.GetText(), "The <font color=\"#aa0000\">cat</font> saw a CAT");
    EXPECT_EQ(one.GetRunCount(), 1);
    EXPECT_EQ(runsOf(one)[0].font, kFontCodeHtml);

    CStyleTextHandler two(1000, 50);
    // Matching ignores case but keeps the text's own spelling, so "cat" wraps "Cat".
    ASSERT_TRUE(two.AddHighlighted("big dog, Big Cat", "cat big"));
    // "big" is searched only after "Cat": nothing follows it, so it is not found.
    EXPECT_STREQ(two.GetText(), "big dog, Big <font color=\"#aa0000\">Cat</font>");

    CStyleTextHandler missing(1000, 50);
    // The search takes the words in order and x is not found, so b is left unwrapped although the
    // text contains it.
    ASSERT_TRUE(missing.AddHighlighted("a b c", "x b"));
    EXPECT_STREQ(missing.GetText(), "a b c");
}

TEST(StyleTextHandler, PartOfSpeechMarksInTheirColours)
{
    CStyleTextHandler text(1000, 50);
    // A code without a mark returns false and appends nothing, not even the space that follows a
    // mark.
    EXPECT_FALSE(text.AddPartOfSpeechMark(posCode('v', 'b')));
    EXPECT_EQ(text.GetLength(), 0);

    ASSERT_TRUE(text.AddPartOfSpeechMark(kPosNoun));
    EXPECT_EQ(std::string(text.GetText()), "\x81\x9F "); // ◆
    EXPECT_EQ(runsOf(text)[0].color, (RGBColor { 0xDDDD, 0, 0 }));
    ASSERT_TRUE(text.AddPartOfSpeechMark(kPosGodanVerb));
    EXPECT_EQ(runText(text, 1), "v5 ");
    EXPECT_EQ(runsOf(text)[1].color, (RGBColor { 0, 0, 0xBBBB }));
}

TEST(StyleTextHandler, SavedStateAndRemovedRuns)
{
    CStyleTextHandler text(1000, 50);
    text.RemoveLastRun(); // nothing to remove
    EXPECT_EQ(text.GetRunCount(), 0);

    ASSERT_TRUE(text.AddRecord("entry\r", 6, 1));
    // RestoreState returns both the bytes and the run list to this point, dropping the two appends
    // that follow.
    text.SaveState();
    ASSERT_TRUE(text.AddRecord("half", 4, 2));
    ASSERT_TRUE(text.AddRecord(" more", 5, 1));
    text.RestoreState();
    EXPECT_STREQ(text.GetText(), "entry\r");
    EXPECT_EQ(text.GetRunCount(), 1);

    // Style 6 differs from the current one, so the heading has a run to itself, and RemoveLastRun
    // takes away that run with its bytes.
    ASSERT_TRUE(text.AddRecord("HEADING", 7, 6));
    text.RemoveLastRun();
    EXPECT_STREQ(text.GetText(), "entry\r");
    EXPECT_EQ(text.GetRunCount(), 1);
    ASSERT_TRUE(text.AddRecord("next", 4, 1)); // style 1 is current again: no new run
    EXPECT_EQ(text.GetRunCount(), 1);

    // A heading in the style of the text before it joined that run, which stays.
    ASSERT_TRUE(text.AddRecord("\r", 1, 18));
    // The style 18 run starts at 10 with the CR. The heading joins it, so removing it must cut
    // only the eight bytes just added and leave the run with its CR.
    ASSERT_TRUE(text.AddRecord("HEADING\r", 8, 18));
    ASSERT_EQ(text.GetRunCount(), 2);
    text.RemoveLastRun();
    EXPECT_STREQ(text.GetText(), "entry\rnext\r");
    ASSERT_EQ(text.GetRunCount(), 2);
    EXPECT_EQ(text.GetRun(1).scrpStartChar, 10);
    EXPECT_TRUE(sameTextStyle(text.GetRun(1).style(), text.GetStyle(18)));
}

TEST(StyleTextHandler, AppendShiftsRunsAndRenumbersRecords)
{
    CStyleTextHandler target(1000, 50);
    ASSERT_TRUE(target.AddRecord("first\r", 6, 1));
    ASSERT_TRUE(target.AddAttributedRecord(AttributedText(QStringLiteral("mine"))));

    CStyleTextHandler other(1000, 50);
    ASSERT_TRUE(other.AddPairByKind("a cat\r", 6, 2, 4, 1));
    ASSERT_TRUE(other.AddAttributedRecord(AttributedText(QStringLiteral("theirs"))));

    // The target already holds 6 bytes of text and a 4-byte record index, so the other handler's
    // runs at 0, 2, 5 and 6 move by 10.
    ASSERT_TRUE(target.Append(other));
    EXPECT_EQ(target.GetLength(), 10 + 6 + 4);
    const auto runs = runsOf(target);
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[2].start, 10);
    EXPECT_EQ(runs[3].start, 12);
    EXPECT_EQ(runs[4].start, 15);
    EXPECT_EQ(runs[5].start, 16);
    // The appended reference names the other handler's record, now behind this one's.
    const std::string reference = runText(target, 5);
    const int32_t index = recordIndexOfRun(reference.data(), len(reference));
    ASSERT_EQ(index, 1);
    EXPECT_EQ(target.Records()[index].text(), QStringLiteral("theirs"));
    EXPECT_EQ(other.Records().size(), 1); // the other handler keeps its own
}

TEST(StyleTextHandler, AppendCutsBackToALineBreak)
{
    CStyleTextHandler other(1000, 50);
    ASSERT_TRUE(other.AddRecord("one\r", 4, 1));
    ASSERT_TRUE(other.AddRecord("two", 3, 2));
    ASSERT_TRUE(other.AddRecord("\rthree", 6, 1));
    ASSERT_TRUE(other.AddRecord("four", 4, 2));

    // Room for the first three runs' starts (0, 4, 7) but not the fourth (13).
    CStyleTextHandler small(12, 50);
    // The break is the CR at offset 7, where the third run starts. The text ends before it, so
    // that run would be empty and is dropped, leaving two.
    EXPECT_FALSE(small.Append(other));
    // The third run fit last; the break found from its start backwards ends the text there.
    EXPECT_EQ(std::string(small.GetText()), "one\rtwo");
    EXPECT_EQ(small.GetRunCount(), 2);

    CStyleTextHandler none(2, 50);
    ASSERT_TRUE(none.AddRecord("xy", 2, 1));
    EXPECT_FALSE(none.Append(other)); // the very first run does not fit: nothing appended
    EXPECT_EQ(none.GetLength(), 2);
    EXPECT_EQ(none.GetRunCount(), 1); // and no run of this handler is lost
}

TEST(StyleTextHandler, AppendWithoutALineBreakEndsAtARunBoundary)
{
    CStyleTextHandler other(1000, 50);
    ASSERT_TRUE(other.AddRecord("aa", 2, 1));
    ASSERT_TRUE(other.AddRecord("bb", 2, 2));
    ASSERT_TRUE(other.AddRecord("cc", 2, 1));
    ASSERT_TRUE(other.AddRecord("dd", 2, 2));
    ASSERT_TRUE(other.AddRecord("ee", 2, 1));
    ASSERT_TRUE(other.AddRecord("ff", 2, 2));

    CStyleTextHandler small(9, 50); // starts 0, 2, 4, 6, 8 fit; 10 does not
    // The run starting at 8 was the last to fit, so the text is cut to 8 bytes and "ee" goes with
    // its run.
    EXPECT_FALSE(small.Append(other));
    // No line break: the text ends where the last run that fit starts, and every kept byte
    // keeps its own run.
    EXPECT_EQ(std::string(small.GetText()), "aabbccdd");
    EXPECT_EQ(small.GetRunCount(), 4);
    EXPECT_EQ(runText(small, 3), "dd");
}

TEST(StyleTextHandler, SharedHandlerAndStyleRunDefaults)
{
    // Each call returns the same object, so whatever one user leaves in it is seen by the next.
    // This test only reads its limits.
    CStyleTextHandler& shared = gSharedStyleText();
    EXPECT_EQ(shared.GetCapacity(), 131072);
    EXPECT_EQ(shared.GetMaxRuns(), 10000);
    EXPECT_EQ(&shared, &gSharedStyleText());

    const StyleRun run;
    EXPECT_EQ(run.scrpStartChar, 0);
    EXPECT_EQ(run.scrpFont, 1);
    EXPECT_EQ(run.scrpSize, gTextSize);
    EXPECT_EQ(run.scrpColor, RGBColor {});
}
