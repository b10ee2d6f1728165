/*
 * Expands one-byte style codes into HTML tags in a single pass. Each byte is looked up in a fixed
 * table through ruleByTagCode; a match sends its replacement to the MarkupWriter, and a byte
 * without a rule goes out as it is. A coloured span can be passed over whole before the lookup.
 */
#include "formats/udict/StyleCodes.h"

#include "formats/udict/MarkupWriter.h"
#include "formats/udict/TagRules.h"

#include <cstring>
#include <vector>

namespace {

// The output stops this many bytes short of its size.
constexpr int64_t kOutputMargin = 50;
constexpr char kColouredSpanStart = 0x07;
constexpr char kColouredSpanEnd = 0x08;
// Must cover the highest code in the table, or that code would pass through unexpanded.
constexpr char kLastCode = 0x18;

// Code byte (the tag) to HTML (the replacement).
const std::vector<UTagRule>& styleCodeRules()
{
    static const std::vector<UTagRule> rules = makeTagRules({
        { "\x01", "<i>" },
        { "\x02", "</i>" },
        { "\x03", "<b>" },
        { "\x04", "</b>" },
        { "\x05", "<i>" },
        { "\x06", "</i>" },
        { "\x07", "<font color=\"#774400\">" },
        { "\x08", "</font>" },
        { "\x0B", "<small>" },
        { "\x0C", "</small>" },
        { "\x0F", "<font color=\"#5588aa\">" },
        { "\x10", "</font>" },
        { "\x13", "<font color=\"#008800\">" },
        { "\x14", "<font color=\"#008080\">" },
        { "\x15", "<font color=\"#000088\">" },
        { "\x16", "<font color=\"#4c50A9\">" },
        { "\x17", "<font color=\"#6F00FF\">" },
        { "\x18", "<font color=\"#4c50a9\">" },
    });
    return rules;
}

} // namespace

int64_t styleCodesToHtml(
    const char* source, int64_t length, char* destination, int64_t size, bool skipColouredSpans)
{
    MarkupWriter out(destination, size);
    const std::vector<UTagRule>& rules = styleCodeRules();
    int64_t i = 0;
    // The longest replacement has 22 bytes and a step starts with at most size - 51 written, so a
    // tag is not cut at the end of the output. With a size of 50 or less nothing is expanded.
    while (source && i < length && out.Length() < size - kOutputMargin) {
        const char c = source[i];
        if (skipColouredSpans && c == kColouredSpanStart) {
            const void* spanEnd = std::memchr(
                source + i + 1, kColouredSpanEnd, static_cast<size_t>(length - i - 1));
            // Without an end code, also when 0x07 is the last byte, the start code falls through
            // and is expanded like the others.
            if (spanEnd) {
                i = static_cast<const char*>(spanEnd) - source + 1;
                continue;
            }
        }
        // Bytes from 0x80 up fail this range test whether char is signed or not.
        const UTagRule* rule = c >= 0x01 && c <= kLastCode ? ruleByTagCode(rules, c) : nullptr;
        if (rule)
            out.Write(rule->Replacement());
        else
            out.Put(c);
        ++i;
    }
    return out.Finish();
}
