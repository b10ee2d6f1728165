// The kanji page's entries composed in one call: the full one and the compact one.

#include "kanji/KanjiDict.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/styled/StyleTextHandler.h"
#include "kanji/KanjiExamples.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjiResources.h"
#include "kanji/KanjidicFormat.h"

namespace {

constexpr int32_t kFullEntryWidth = 2000;
constexpr int kCompactLetterWidth = 12;
constexpr int kTextStyle = 1;
constexpr int kIndexStyle = 10;
constexpr int kSectionBreakStyle = 18;

// Bytes from..to of the row, as far as it reaches.
std::string_view rowPiece(std::string_view row, size_t from, size_t to)
{
    return row.substr(std::min(from, row.size()), to > from ? to - from : 0);
}

// The label row over the value row, the part past the width (at the last label cell end
// within it) as a second pair of rows.
std::string indexRows(int32_t kanji, int width)
{
    std::array<char, kKanjiColumnRowSize> values {};
    std::array<char, kKanjiColumnRowSize> labels {};
    formatKanjiInfoColumns(kanji, values.data(), labels.data());
    const std::string_view valueRow(values.data());
    const std::string_view labelRow(labels.data());
    const size_t letters = static_cast<size_t>(std::max(width, 0) / kCompactLetterWidth);
    const size_t length = labelRow.size();
    size_t cut = length;
    if (length > letters) {
        const size_t blank = labelRow.rfind(' ', letters);
        cut = blank == std::string_view::npos ? length : blank;
    }
    std::string rows;
    const auto addRows = [&](size_t from, size_t to) {
        (rows += rowPiece(labelRow, from, to)) += '\r';
        (rows += rowPiece(valueRow, from, to)) += '\r';
    };
    addRows(0, cut);
    if (cut < length)
        addRows(cut, length);
    return rows;
}

} // namespace

int32_t TKanjiDict::AppendFullEntry(
    int32_t kanji, CStyleTextHandler& output, const SearchSettings& settings)
{
    if (!isLoadedKanji(kanji))
        return -1;
    AppendEntry(kanji, &output);
    AppendIndexBlock(kanji, output, kFullEntryWidth);
    return appendKanjiExamples(kanji, output, settings);
}

void TKanjiDict::AppendCompactEntry(
    int32_t kanji, CStyleTextHandler& output, const Rect& rect, const SearchSettings& settings)
{
    if (!isLoadedKanji(kanji))
        return;
    const std::string rows = indexRows(kanji, rect.right - rect.left);
    // The kanji (the first double-byte run, in the value row) stands out of the numbers.
    int64_t runStart = 0;
    int64_t runEnd = 0;
    if (findDoubleByteRun(rows.c_str(), &runStart, &runEnd)) {
        output.AddRecord(rows.data(), runStart, kIndexStyle);
        output.AddRecord(rows.data() + runStart, runEnd - runStart, kTextStyle);
        output.AddRecord(
            rows.data() + runEnd, static_cast<int64_t>(rows.size()) - runEnd, kIndexStyle);
    } else {
        output.AddRecord(rows.data(), static_cast<int64_t>(rows.size()), kTextStyle);
    }
    std::string line;
    FormatLine(kanji, line, true);
    output.AddRecord(line.data(), static_cast<int64_t>(line.size()), kTextStyle);
    appendKanjiExamplesFrom(kanjiSamplesFilePath(), kanji, output, settings, kSectionBreakStyle);
}
