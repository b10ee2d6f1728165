// The block of a kanji's index numbers on the kanji page.

#include "kanji/KanjiDict.h"

#include <algorithm>

#include "kanji/KanjidicFormat.h"

namespace {

constexpr int32_t kUnboundedWidth = 4096;
constexpr int32_t kMinimumWidth = 240;
constexpr double kIndexLetterSize = 14;

} // namespace

int32_t TKanjiDict::AppendIndexBlock(int32_t kanji, CStyleTextHandler& output, int32_t width)
{
    // Zero asks for unbounded lines, and a width under 240 is raised to 240. With a letter 8 wide,
    // 240 gives 240 / 8 = 30 bytes of UTF-8 text to a line.
    if (width == 0)
        width = kUnboundedWidth;
    width = std::max(width, kMinimumWidth);
    std::string text = formatKanjiInfoText(kanji, false).toUtf8().toStdString();
    const auto letter = static_cast<int64_t>(monacoLetterSize(kIndexLetterSize).width);
    const auto lineLength
        = static_cast<size_t>(std::max<int64_t>(width / std::max<int64_t>(letter, 1), 1));

    std::string block;
    size_t at = 0;
    while (at < text.size()) {
        const size_t rest = text.size() - at;
        const int64_t lastTab = blankOutChar(
            text.data() + at, static_cast<int64_t>(std::min(rest, lineLength)), '\t');
        // A tab at the line's start would end an empty line: taken as none.
        if (lastTab == 0 || rest <= lineLength) {
            // With a break position of 0 the loop could not advance, so the rest goes out as one
            // line, even when it is longer than lineLength.
            block.append(text, at);
            block += '\r';
            break;
        }
        block.append(text, at, static_cast<size_t>(lastTab));
        block += '\r';
        at += static_cast<size_t>(lastTab);
        // The break position itself is not skipped by the addition above, so leading blanks are
        // dropped here to start the next line with text.
        while (at < text.size() && text[at] == ' ')
            ++at;
    }
    appendLabelledText(block.c_str(), output);
    return 0;
}
