// The example words and the kanji page's entries of 時 over the Debian kanjidic and the
// kanjiSamples.txt the build generated from EDICT.

#include "KanjiEntryFixture.h"

#include "engine/styled/StyleTextHandler.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiExamples.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjiResources.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// The fixture gives both tests the index of 時 and cuts a handler's styled output into plain lines,
// so their checks compare text alone and leave the styles aside.
class KanjiExamplesRealData : public KanjidicRealData {
protected:
    KanjiExamplesRealData();

    // The literal is UTF-8 in the source but the index lookup takes Shift-JIS bytes, hence the
    // conversion. A negative result means the kanji was not found, which the first test rules out
    // before using it.
    int32_t time() const { return kanjiIndexOfCString(sjis("時").c_str()); }

    static std::string textOf(const CStyleTextHandler& output)
    {
        std::string text;
        for (const auto& [piece, style] : styledPieces(output))
            text += piece;
        return text;
    }

    // Splits at the carriage returns that end lines in the handler's text. std::getline yields no
    // extra empty line after a closing '\r', so the size equals the number of shown lines either
    // way.
    static std::vector<std::string> linesOf(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line, '\r');)
            lines.push_back(line);
        return lines;
    }
};

KanjiExamplesRealData::KanjiExamplesRealData()
    : KanjidicRealData({ "kanji_info/patTab.res", "kanjiSamples.txt" })
{
}

// Lines of the file whose first three characters hold the kanji.
int countExampleLines(const std::string& file, const std::string& kanji)
{
    std::istringstream lines(file);
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        size_t at = 0;
        // Stops after three characters, or when fewer than the two bytes that the comparison reads
        // are left.
        for (int character = 0; character < 3 && at + 1 < line.size(); ++character) {
            // Compares only at character starts, so the trail byte of one character and the lead
            // byte of the next cannot pass for the kanji. In a line starting 二時 the offset goes
            // from 0 to 2 and the second round matches; the break counts a line once even if it
            // holds the kanji twice.
            if (line.compare(at, 2, kanji) == 0) {
                ++count;
                break;
            }
            at += static_cast<uint8_t>(line[at]) > 0x80 ? 2 : 1;
        }
    }
    return count;
}

TEST_F(KanjiExamplesRealData, TheExamplesOfTimeAreTheLinesHoldingItWordsBeginningWithItFirst)
{
    ASSERT_GE(time(), 0);
    // The expected number is counted from the same file by separate code, so the test follows
    // whatever EDICT the build used.
    const int expected = countExampleLines(readFile(kanjiSamplesFilePath()), sjis("時"));
    ASSERT_GT(expected, 10);

    CStyleTextHandler output(1 << 20, 20000);
    SearchSettings settings;
    settings.format.romaji = 0;
    ASSERT_EQ(appendKanjiExamples(time(), output, settings), 0);
    const std::string text = textOf(output);
    ASSERT_TRUE(text.starts_with("\rExamples\r")) << "no user dictionary, no UserDict heading";
    // 10 is the length of "\rExamples\r": two carriage returns and eight letters.
    const std::vector<std::string> lines = linesOf(text.substr(10));
    ASSERT_EQ(static_cast<int>(lines.size()), expected);

    bool othersBegun = false;
    for (const std::string& line : lines) {
        ASSERT_NE(line.find("時"), std::string::npos) << line;
        // Both starts are accepted because an overlong line is shown without the diamond.
        const bool beginsWithTime = line.starts_with("◆　時") || line.starts_with("時");
        // othersBegun stays true once a line starting with another character has been seen, so a
        // later line beginning with 時 breaks the order.
        EXPECT_FALSE(othersBegun && beginsWithTime) << line;
        othersBegun = othersBegun || !beginsWithTime;
    }
    EXPECT_TRUE(lines.front().starts_with("◆　時")) << lines.front();
    // Together with the check of the first line this shows that both groups occur; with one group
    // missing the order check in the loop would prove nothing.
    EXPECT_TRUE(othersBegun);
}

TEST_F(KanjiExamplesRealData, TheFullAndCompactEntriesOfTimeShowItsKanjidicFields)
{
    // 時 3B7E U6642 B72 G2 S10 ... K19 ... ジ とき -どき T1 と とぎ {time} {hour}
    EntryPrefsGuard prefs;
    gShowGakken = 1;
    CStyleTextHandler full(1 << 20, 20000);
    ASSERT_EQ(mDict->AppendFullEntry(time(), full), 0);
    const std::string fullText = textOf(full);
    // The '\r' around some parts pins a label to the start of its line and its last value to the
    // end, so an extra reading or meaning fails too.
    for (const char* part :
        { "kanji:  時", "strokes: 10", "grade: 2 ", "\ron:  ジ\r", "\rkun: とき, -どき\r",
            "\rnanori: と, とぎ\r", "\rmeaning:  time,  hour\r", "Gakken:  19", "Examples\r◆　時" })
        EXPECT_NE(fullText.find(part), std::string::npos) << part << "\n" << fullText;

    CStyleTextHandler compact(1 << 20, 20000);
    Rect rect;
    // 2000 points are wide enough to keep the index numbers on one label row and one value row,
    // which the fixed line numbers below depend on.
    rectSet(rect, 0, 0, 2000, 400);
    mDict->AppendCompactEntry(time(), compact, rect);
    const std::vector<std::string> lines = linesOf(textOf(compact));
    ASSERT_GT(lines.size(), 4u);
    // The label row over the value row: each number under its label.
    for (const auto& [label, value] : { std::pair { "Strokes", "10" }, { "Gakken", "19" } }) {
        const size_t column = lines[0].find(label);
        ASSERT_NE(column, std::string::npos) << label << "\n" << lines[0];
        // The value has to lie between four places before the label's start and eight after it.
        // For a label at column 10 the row is cut to 18 bytes and searched from 6. The condition
        // on the column keeps the unsigned subtraction from wrapping below zero.
        EXPECT_NE(lines[1].substr(0, column + 8).find(value, column > 4 ? column - 4 : 0),
            std::string::npos)
            << label << "\n"
            << lines[0] << "\n"
            << lines[1];
    }
    EXPECT_TRUE(lines[2].starts_with("時 (日)  ジ,  とき,  -どき,  N: と,  とぎ")) << lines[2];
    EXPECT_EQ(lines[3], "time,  hour");
    EXPECT_EQ(lines[4], "Examples");
}

} // namespace
