/*
 * Builds two reference texts from Shift-JIS pieces and appends them run by run to a styled text
 * handler. The kana table is the caller's chart, once as given and once converted to katakana. The
 * verb table is worked out at each call: every form in the conjugation table is applied to the
 * example verbs of a block, giving one line per form. Its columns depend on padding cells to a
 * common byte width and on replacing the system font.
 */
#include "mainwindow/KanjiReferenceTables.h"

#include <array>

#include "engine/styled/StyleTextHandler.h"
#include "japanese/Conjugation.h"
#include "japanese/SjisConversions.h"
#include "util/text/CharClasses.h"

namespace {

constexpr size_t kShortestChart = 50;
constexpr int kPlainStyle = 1;
constexpr int kHeadingStyle = 4;
// Room for ten full-width characters of two bytes each. A longer cell is not cut, so it pushes the
// columns after it to the right.
constexpr size_t kCellBytes = 20;
constexpr std::string_view kIdeographicSpace = "\x81\x40";
// The column font: the system font would not keep the columns aligned.
constexpr int16_t kSystemFont = 0x4000;
constexpr auto kColumnFont = static_cast<int16_t>(0x8BC1);
constexpr RGBColor kHeadingColor { 0x0000, 0x1111, 0x9999 };

struct ExampleVerb {
    const char16_t* verb;
    int16_t group;
};

using VerbBlock = std::array<ExampleVerb, 4>;

// The first block mixes groups 1, 2 and 3, while the other two hold group 1 verbs only, which the
// group number alone would not tell apart in a heading.
constexpr std::array<VerbBlock, 3> kVerbBlocks = { {
    { { { u"かく", 1 }, { u"たべる", 2 }, { u"する", 3 }, { u"くる", 3 } } },
    { { { u"はなす", 1 }, { u"いそぐ", 1 }, { u"よぶ", 1 }, { u"よむ", 1 } } },
    { { { u"しぬ", 1 }, { u"きる", 1 }, { u"たつ", 1 }, { u"あう", 1 } } },
} };

void appendText(CStyleTextHandler& output, const std::string& text, const TextStyle& style)
{
    output.AddText(text.data(), static_cast<int64_t>(text.size()), style);
}

std::string sjis(const char16_t* text)
{
    // The example verbs have at most three kana, six bytes in Shift-JIS, so 64 bytes are ample; a
    // much longer verb would need a larger buffer.
    char buffer[64];
    return stringToSjisBuffer(QString::fromUtf16(text), buffer, sizeof buffer);
}

// The cell and as many whole full-width blanks as fit in the column after it.
std::string padded(std::string cell)
{
    // The division drops an odd byte: "Group 1" has 7 bytes and gets (20 - 7) / 2 = 6 blanks,
    // ending at 19, while かく has 4 bytes and gets 8 blanks, ending at 20. The size test also keeps
    // the unsigned subtraction from wrapping.
    const size_t blanks = cell.size() < kCellBytes ? (kCellBytes - cell.size()) / 2 : 0;
    for (size_t i = 0; i < blanks; ++i)
        cell += kIdeographicSpace;
    return cell;
}

TextStyle columnStyle(const CStyleTextHandler& output, const RGBColor* color)
{
    TextStyle style = output.GetStyle(kPlainStyle);
    // Only the system font is replaced; another font in the plain style is kept.
    if (style.font == kSystemFont)
        style.font = kColumnFont;
    if (color)
        style.color = *color;
    return style;
}

void appendVerbBlock(const ConjugationTable& table, const VerbBlock& block, bool withLastKana,
    CStyleTextHandler& output)
{
    std::string heading;
    for (const ExampleVerb& example : block) {
        std::string cell = "Group " + std::to_string(example.group);
        if (withLastKana) {
            // The last kana is the final two bytes of the Shift-JIS verb, so a verb must have at
            // least one kana. はなす gives "Group 1(す)".
            const std::string verb = sjis(example.verb);
            // Appended in place: "(" + substr + ")" makes GCC 12 warn of an overlap (-Wrestrict).
            cell.append("(").append(verb, verb.size() - 2).append(")");
        }
        heading += padded(cell);
    }
    heading += "Description\r";
    appendText(output, heading, columnStyle(output, &kHeadingColor));
    const TextStyle plain = columnStyle(output, nullptr);
    for (int row = 0; row < table.count; ++row) {
        std::string line;
        for (const ExampleVerb& example : block) {
            std::string form;
            // The temporary string behind c_str() lives until the call returns, so the pointer
            // must not be kept beyond it.
            conjugateVerb(table, sjis(example.verb).c_str(), example.group,
                table.ending[static_cast<size_t>(row)], form);
            line += padded(form);
        }
        // The name comes last and needs no padding, so its length cannot disturb the columns.
        line += table.name[static_cast<size_t>(row)];
        line += '\r';
        appendText(output, line, plain);
    }
}

} // namespace

bool appendKanaTable(const std::string& sjisChart, CStyleTextHandler& output)
{
    if (sjisChart.size() < kShortestChart)
        return false;
    const TextStyle heading = output.GetStyle(kHeadingStyle);
    const TextStyle plain = output.GetStyle(kPlainStyle);
    appendText(output, "HIRAGANA\r", heading);
    appendText(output, sjisChart, plain);
    appendText(output, "\r", plain);
    appendText(output, "KATAKANA\r", heading);
    // The conversion rewrites the bytes in place, so it works on a copy and the caller's chart
    // stays hiragana.
    std::string katakana = sjisChart;
    sjisHiraganaToKatakana(katakana.data(), static_cast<int64_t>(katakana.size()));
    appendText(output, katakana, plain);
    return true;
}

void appendVerbConjugationTable(CStyleTextHandler& output)
{
    const ConjugationTable table;
    for (size_t block = 0; block < kVerbBlocks.size(); ++block) {
        // Only the first block goes without the last kana in its headings.
        appendVerbBlock(table, kVerbBlocks[block], block > 0, output);
        if (block + 1 < kVerbBlocks.size())
            appendText(output, "\r", output.GetStyle(kPlainStyle));
    }
}
