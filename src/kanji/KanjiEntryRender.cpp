// The kanji dictionary's entries as styled text, summaries and one-line forms.

#include "kanji/KanjiDict.h"

#include "engine/styled/StyleTextHandler.h"
#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"
#include "kanji/KanjiEntrySplit.h"
#include "kanji/KanjiEntryText.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjidicFormat.h"
#include "util/text/CharClasses.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int16_t kEntryTextSize = 14;
constexpr int16_t kEntryKanjiSize = 18;
constexpr RGBColor kOkuriganaColor { 0x6666, 0x9999, 0xCCCC };

// A null text gives an empty list, so callers may pass a part that the split did not find;
// EntryParts relies on this.
std::string readingList(const char* text)
{
    std::string list;
    if (text)
        appendReadingList(list, text);
    return list;
}

// High byte first, the order of a double-byte Shift-JIS character: 0x88EA becomes the bytes 0x88,
// 0xEA.
std::string codeBytes(uint16_t code)
{
    return { static_cast<char>(code >> 8), static_cast<char>(code & 0xFF) };
}

void addText(CStyleTextHandler& output, std::string_view text, const TextStyle& style)
{
    output.AddText(text.data(), static_cast<int64_t>(text.size()), style);
}

// The label's word in the user's language between the layout's blanks and line breaks.
void addLabel(CStyleTextHandler& output, std::string_view before, const char* word,
    std::string_view after, const TextStyle& style)
{
    addText(output, std::string(before) + translatedLabel(word) + std::string(after), style);
}

// The kun readings with the okurigana between the markers in their own style.
void addKunReadings(
    CStyleTextHandler& output, const char* kun, const TextStyle& plain, const TextStyle& okurigana)
{
    // Alternates between the two styles at the markers: "つ<>ぐ</>" gives つ in plain, ぐ in
    // okurigana, and then nothing is left. The markers themselves are cut off and not written.
    std::string text;
    appendKunReadings(text, kun);
    std::string_view rest(text);
    while (!rest.empty()) {
        const size_t open = rest.find(kOkuriganaStart);
        addText(output, rest.substr(0, open), plain);
        if (open == std::string_view::npos)
            break;
        rest.remove_prefix(open + kOkuriganaStart.size());
        const size_t close = rest.find(kOkuriganaEnd);
        addText(output, rest.substr(0, close), okurigana);
        if (close == std::string_view::npos)
            break;
        rest.remove_prefix(close + kOkuriganaEnd.size());
    }
}

} // namespace

// Writes one entry in a fixed order: kanji, strokes, grade, JLPT level, radical, then the readings
// and meanings the line has. Returns 0, or -1 for a null output, an index out of range or an
// unreadable line, in these cases before anything is written.
int32_t TKanjiDict::AppendEntry(int32_t kanji, CStyleTextHandler* output)
{
    if (!output || kanji < 0 || kanji >= mEntryCount)
        return -1;
    // The split parts below point into this buffer, so it has to live until the last of them is
    // written.
    KanjiLineBuffer buffer;
    char* line = readEntryLine(*this, kanji, buffer);
    if (!line)
        return -1;
    const auto k = static_cast<size_t>(kanji);
    const TextStyle label = labelTextStyle(kEntryTextSize);
    TextStyle kanjiStyle = output->GetStyle(1);
    kanjiStyle.font = kFontCodeMincho;
    kanjiStyle.size = kEntryKanjiSize;
    TextStyle number = plainTextStyle(kEntryTextSize);
    number.face = 1;
    const TextStyle plain = plainTextStyle(kEntryTextSize);
    TextStyle okurigana = plain;
    okurigana.color = kOkuriganaColor;
    TextStyle variant = output->GetStyle(1);
    variant.font = kFontCodeUTF8;

    char digits[32];
    addLabel(*output, "", QT_TRANSLATE_NOOP("Yomira", "kanji:"), "  ", label);
    addText(*output, std::string_view(line, 2), kanjiStyle);
    addLabel(*output, "  ", QT_TRANSLATE_NOOP("Yomira", "strokes:"), " ", label);
    std::snprintf(digits, sizeof digits, "%d", kStrokes[k]);
    addText(*output, digits, number);
    // A value of 0 leaves out the label too, so no empty "grade:" shows; the JLPT level is handled
    // alike.
    if (kGrade[k] > 0) {
        addLabel(*output, "    ", QT_TRANSLATE_NOOP("Yomira", "grade:"), " ", label);
        std::snprintf(digits, sizeof digits, "%d ", kGrade[k]);
        addText(*output, digits, number);
    }
    if (kJlptLevel[k] > 0) {
        addText(*output, "     JLPT: ", label);
        std::snprintf(digits, sizeof digits, "%d ", kJlptLevel[k]);
        addText(*output, digits, number);
    }
    addLabel(*output, "\r", QT_TRANSLATE_NOOP("Yomira", "radical:"), " ", label);
    // Without a matching line in the multirad table the radical's own Shift-JIS code stands in,
    // and the style changes with the encoding.
    if (const std::optional<std::string> variants = multiradText(multiradTable(), kanji))
        addText(*output, *variants, variant);
    else
        addText(*output, codeBytes(kanjiRadicalCode(kanji)), plain);
    addText(*output, "    \t", variant);

    // Rewrites the line in place, so whatever is needed from the raw line has to be taken before
    // this call.
    const EntrySplit split = splitEntry(*this, kanji, line, true);
    if (split.on) {
        addLabel(*output, "\r", QT_TRANSLATE_NOOP("Yomira", "on:"), "  ", label);
        addText(*output, readingList(split.on), plain);
    }
    if (split.kun) {
        addLabel(*output, "\r", QT_TRANSLATE_NOOP("Yomira", "kun:"), " ", label);
        addKunReadings(*output, split.kun, plain, okurigana);
    }
    if (split.names) {
        addLabel(*output, "\r", QT_TRANSLATE_NOOP("Yomira", "nanori:"), " ", label);
        std::string names;
        appendNameReadings(names, split.names);
        addText(*output, names, plain);
    }
    if (split.meaning) {
        addLabel(*output, "\r", QT_TRANSLATE_NOOP("Yomira", "meaning:"), " ", label);
        addText(*output, split.meaning, number);
        addText(*output, "\r", number);
    }
    return 0;
}

// Puts kanji, on, kun and, after a tab, the meanings on one line; name readings are left out. The
// kun part goes through readingList and not appendKunReadings, so "つ.ぐ" keeps its dot and gets no
// markers.
QString TKanjiDict::EntrySummary(int32_t kanji)
{
    KanjiLineBuffer buffer;
    char* line = kanji >= 0 && kanji < mEntryCount ? readEntryLine(*this, kanji, buffer) : nullptr;
    if (!line)
        return {};
    QString summary = decoded(std::string_view(line, 2));
    const EntrySplit split = splitEntry(*this, kanji, line, true);
    if (split.on)
        summary += QStringLiteral(" on: ") + decoded(readingList(split.on));
    if (split.kun)
        summary += QStringLiteral(" kun: ") + decoded(readingList(split.kun));
    if (split.meaning)
        summary += QLatin1Char('\t') + decoded(split.meaning);
    return summary;
}

// The first four places are fixed as kanji, on, kun and meaning, with an empty string for a
// missing part, so callers can index them. Name readings come fifth, and without them the list has
// just four items.
QStringList TKanjiDict::EntryParts(int32_t kanji)
{
    KanjiLineBuffer buffer;
    char* line = kanji >= 0 && kanji < mEntryCount ? readEntryLine(*this, kanji, buffer) : nullptr;
    if (!line)
        return {};
    const QString kanjiText = decoded(std::string_view(line, 2));
    const EntrySplit split = splitEntry(*this, kanji, line, true);
    QStringList parts { kanjiText, decoded(readingList(split.on)), decoded(readingList(split.kun)),
        split.meaning ? decoded(split.meaning) : QString() };
    // Passed on without list formatting, so the blank left by the "T1" marker is still at its
    // front.
    if (split.names)
        parts << decoded(split.names);
    return parts;
}

// Builds the kanji, its radical in parentheses and the converted rest from the raw line, without
// splitEntry, and returns the kanji's Shift-JIS code. On failure output is left empty and the
// result is -1.
int32_t TKanjiDict::FormatLine(int32_t kanji, std::string& output, bool meaningOnOwnLine)
{
    output.clear();
    KanjiLineBuffer buffer;
    char* line = kanji >= 0 && kanji < mEntryCount ? readEntryLine(*this, kanji, buffer) : nullptr;
    if (!line)
        return -1;
    output.assign(line, 2);
    output += " (";
    output += codeBytes(kanjiRadicalCode(kanji));
    output += ") ";
    // A null here leaves just the kanji and its radical in output; the code is still returned.
    const char* fieldsEnd = SkipIndexFields(line);
    if (fieldsEnd) {
        std::string text(fieldsEnd);
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
            text.pop_back();
        convertKanjidicReadingsPart(text, true, meaningOnOwnLine);
        // Steps by whole characters, and substr stops at the end should a lead byte come last. A
        // comma directly followed by text gets two blanks, "a,b" becoming "a,  b"; one at the end
        // or before a blank stays as it is.
        for (size_t at = 0; at<text.size(); at += static_cast<uint8_t>(text[at])> 0x80 ? 2 : 1) {
            output += text.substr(at, static_cast<uint8_t>(text[at]) > 0x80 ? 2 : 1);
            if (text[at] == ',' && at + 1 < text.size() && text[at + 1] != ' ')
                output += "  ";
        }
    }
    return kSjisCode[static_cast<size_t>(kanji)];
}
