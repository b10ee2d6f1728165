/*
 * Sends the first 300 lines of a real EDICT file through the result pipeline. Each line is decoded
 * and trimmed by prepare, laid out by formatEdictEntry and added to a CTextScrap with its rating
 * and the place of the query, if found. The scrap is then written out twice, as styled text and as
 * HTML. Matches and common words are counted on the way in, and the runs and tags in the output
 * must add up to the same numbers.
 */
#include "engine/prefs/EngineGlobals.h"
#include "engine/styled/StyleTextHandler.h"
#include "engine/styled/TextScrap.h"
#include "japanese/EdictFormat.h"
#include "japanese/EncodingConversion.h"

#include "StyledTextDump.h"
#include "support/TestSupport.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using yomira::test::dumpStyledText;
using yomira::test::runText;

namespace {

constexpr int kLines = 300;
constexpr int64_t kEntryCapacity = 8192;
// Must be lower case: the comparisons below fold the text but take the query as it stands.
const std::string kQuery = "mark";

// An EDICT line read as the dictionary prepares it: Shift_JIS X0213, without its newline and
// last slash; a final "/(P)" becomes a blank and the Shift-JIS common-word mark.
struct PreparedLine {
    std::string text;
    bool common = false;
};

// Goes from EUC-JP over Unicode to Shift-JIS, and gives no value when the bytes are not valid
// EUC-JP.
std::optional<PreparedLine> prepare(const std::string& eucLine)
{
    const auto decoded = createCFStringFromBytes(
        eucLine.data(), static_cast<int64_t>(eucLine.size()), Encoding::EUCJP);
    if (!decoded)
        return std::nullopt;
    // Reserves twice the source size and a little more, then cuts the string to the bytes really
    // written, so no padding zeros remain at the end.
    std::string sjis(static_cast<size_t>(eucLine.size()) * 2 + 8, '\0');
    int64_t bytes = 0;
    cfStringToBytes(
        *decoded, sjis.data(), static_cast<int64_t>(sjis.size()), Encoding::ShiftJISX0213, &bytes);
    sjis.resize(static_cast<size_t>(bytes));

    PreparedLine line;
    const std::string commonTail = "/(P)/";
    // The common-word ending is tested first because it also ends in a slash; the plain case would
    // take that slash and leave "/(P)" in the text. "mark/(P)/" becomes "mark" with a blank and
    // the mark, "mark/" just "mark".
    if (sjis.size() >= commonTail.size()
        && sjis.compare(sjis.size() - commonTail.size(), commonTail.size(), commonTail) == 0) {
        sjis.resize(sjis.size() - commonTail.size());
        sjis += " \x81\x96";
        line.common = true;
    } else if (!sjis.empty() && sjis.back() == '/') {
        sjis.pop_back();
    }
    line.text = sjis;
    return line;
}

// Offset of the query in the ASCII text of a Shift-JIS line, ignoring case; -1 when absent.
int64_t findQuery(const std::string& line)
{
    for (size_t i = 0; i < line.size();) {
        const auto byte = static_cast<unsigned char>(line[i]);
        // A lead byte takes its second byte along. That second byte can have the value of an ASCII
        // letter, so a search byte by byte could find the query inside Japanese text.
        if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) {
            i += 2;
            continue;
        }
        // The bound is checked before the characters, so the loop does not read past the end of
        // the line.
        bool equal = i + kQuery.size() <= line.size();
        for (size_t k = 0; equal && k < kQuery.size(); ++k)
            equal = std::tolower(static_cast<unsigned char>(line[i + k])) == kQuery[k];
        if (equal)
            return static_cast<int64_t>(i);
        ++i;
    }
    return -1;
}

bool equalsQueryIgnoringCase(const std::string& text)
{
    if (text.size() != kQuery.size())
        return false;
    for (size_t k = 0; k < text.size(); ++k) {
        if (std::tolower(static_cast<unsigned char>(text[k])) != kQuery[k])
            return false;
    }
    return true;
}

int countOf(const QString& text, const QString& part)
{
    return static_cast<int>(text.count(part));
}

} // namespace

TEST(EdictResultsRealData, FirstLinesGoThroughTheScrapIntoStyledTextAndHtml)
{
    YOMIRA_REQUIRE_REAL_DATA(edictPath, "edict");
    std::ifstream file(edictPath, std::ios::binary);
    ASSERT_TRUE(file);

    const SearchSettings settings; // the defaults: bracketed romaji
    CTextScrap scrap;
    int matched = 0;
    int common = 0;
    std::string eucLine;
    std::vector<char> formatted(kEntryCapacity);
    for (int n = 0; n < kLines && std::getline(file, eucLine); ++n) {
        const auto line = prepare(eucLine);
        ASSERT_TRUE(line) << "line " << n + 1 << " does not decode as EUC-JP";
        int mark = 0;
        const int64_t length = formatEdictEntry(line->text.data(),
            static_cast<int64_t>(line->text.size()), formatted.data(), kEntryCapacity, false, false,
            &mark, settings.format.romajiShown());
        // The length includes the closing return but not the zero byte behind it, as the next two
        // checks show.
        ASSERT_GT(length, 0);
        ASSERT_EQ(formatted[static_cast<size_t>(length) - 1], '\r');
        ASSERT_EQ(formatted[static_cast<size_t>(length)], '\0');
        const std::string entry(formatted.data(), static_cast<size_t>(length));
        EXPECT_EQ(entry.find('/'), std::string::npos) << "line " << n + 1;

        MatchRating rating;
        // The first quality value lifts common words above the others when the scrap sorts its
        // results; the check on the first line further down relies on it.
        rating.quality[0] = line->common ? 1 : 0;
        common += line->common ? 1 : 0;
        const int64_t found = findQuery(entry);
        if (found >= 0) {
            const int64_t start = found;
            // The end is the last byte of the match, not the one after it: a query of four found
            // at 10 ends at 13.
            const int64_t end = found + static_cast<int64_t>(kQuery.size()) - 1;
            ASSERT_TRUE(scrap.AddMatch(entry.data(), length, static_cast<int>(kQuery.size()), 1,
                &start, &end, rating, 1, Encoding::ShiftJISX0213));
            ++matched;
        } else {
            // Lines without the query go in as well, with no match and null positions, so the
            // count of results stays equal to the count of lines.
            ASSERT_TRUE(scrap.AddMatch(
                entry.data(), length, 0, 0, nullptr, nullptr, rating, 1, Encoding::ShiftJISX0213));
        }
    }
    ASSERT_EQ(scrap.GetCount(), kLines);
    // Without some matches and common words, the comparisons below would hold by comparing zero
    // with zero.
    ASSERT_GT(matched, 3);
    ASSERT_GT(common, 3);

    CStyleTextHandler text(131072, 10000);
    ASSERT_EQ(scrap.WriteResults(&text, settings, 0), kLines);
    const std::string dump = dumpStyledText(text);
    // The start of the dump is attached to each failure that follows, cut to 3000 bytes to keep
    // the log readable.
    SCOPED_TRACE(dump.substr(0, 3000));
    EXPECT_FALSE(text.HasOverflowed());

    // Runs ascend within the text; every match is a run of its own in the selection colour,
    // the common-word marks are runs of font 598 and the romaji runs carry the romaji colour.
    int highlighted = 0;
    int commonMarks = 0;
    int romaji = 0;
    for (int i = 0; i < text.GetRunCount(); ++i) {
        const ScrpSTElement& run = text.GetRun(i);
        ASSERT_LE(run.scrpStartChar, text.GetLength());
        if (i > 0) {
            // Strictly greater, not equal: two runs at one place would mean that one of them
            // covers no text.
            ASSERT_GT(run.scrpStartChar, text.GetRun(i - 1).scrpStartChar);
        }
        if (run.scrpColor == gSelectionColor) {
            // The whole run is compared, so a highlight that is one byte too long or too short
            // fails, not just one in the wrong place.
            EXPECT_TRUE(equalsQueryIgnoringCase(runText(text, i))) << runText(text, i);
            ++highlighted;
        }
        if (run.scrpFont == kFontCodeHtml) {
            EXPECT_EQ(runText(text, i), "＊");
            ++commonMarks;
        }
        if (run.scrpColor == gRomajiColor && settings.format.romaji > 1)
            ++romaji;
    }
    // One highlighted run for each matched line, since findQuery reports the first place and one
    // position is passed to AddMatch.
    EXPECT_EQ(highlighted, matched);
    EXPECT_EQ(commonMarks, common);
    if (settings.format.romaji > 1) {
        EXPECT_GT(romaji, 0);
    }
    // Common words come first: the first line carries the mark.
    const char* firstBreak = std::strchr(text.GetText(), '\r');
    ASSERT_NE(firstBreak, nullptr);
    bool firstLineCommon = false;
    // Looks for a mark that starts before the first return, which means within the first result
    // line.
    for (int i = 0; i < text.GetRunCount(); ++i) {
        if (text.GetRun(i).scrpFont == kFontCodeHtml)
            firstLineCommon
                = firstLineCommon || text.GetRun(i).scrpStartChar < firstBreak - text.GetText();
    }
    EXPECT_TRUE(firstLineCommon);

    // The same scrap is formatted a second time, so writing the styled text must not have used up
    // its entries.
    const QString html = scrap.FormatResults(settings);
    EXPECT_EQ(countOf(html, QStringLiteral("<br>")), kLines);
    EXPECT_EQ(countOf(html, QStringLiteral("<font color=\"#aa0000\">")), kLines);
    // Each entry gets the colour tag, even without a match, and then the tag is empty. With 300
    // lines and 10 matches, 290 would be empty.
    EXPECT_EQ(countOf(html, QStringLiteral("<font color=\"#aa0000\"></font>")), kLines - matched);
    EXPECT_TRUE(html.contains(QStringLiteral("<font color=\"#aa0000\">mark</font>")));
    EXPECT_TRUE(html.contains(QStringLiteral("repetition")));
}
