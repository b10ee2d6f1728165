/*
 * Rewrites one DSL record as HTML in a single pass from left to right, through a MarkupWriter
 * bounded by the capacity. At a given position dslToHtml tries a line feed, then the query, then
 * the tag table, and otherwise copies the byte. A known tag is stepped over whole, so a query "b"
 * is not highlighted inside "[b]".
 */
#include "formats/udict/DslMarkup.h"

#include "formats/udict/MarkupWriter.h"
#include "formats/udict/TagRules.h"

#include <cctype>
#include <string_view>
#include <vector>

namespace {

// Tried in this order; the first tag that begins the text wins.
const std::vector<UTagRule>& dslTagRules()
{
    // Built on the first call and kept for later ones. The tags all end at their only ']', so none
    // is a prefix of another and the order of the rows does not change which one matches.
    static const std::vector<UTagRule> rules = makeTagRules({
        { "[m]", "" },
        { "[m1]", "" },
        { "[m2]", "" },
        { "[m3]", "" },
        { "[m4]", "" },
        { "[i]", "<i>" },
        { "[b]", "<b>" },
        { "[p]", "<b>" },
        { "[trn]", "" },
        { "[ex]", "" },
        { "[/m]", "" },
        { "[*]", "" },
        { "[/*]", "" },
        { "[/i]", "</i>" },
        { "[/b]", "</b>" },
        { "[/p]", "</b>" },
        { "[/trn]", "" },
        { "[/ex]", "" },
        { "[ref]", "" },
        { "[/ref]", "" },
        { "[/c]", "</font>" },
        { "[c navy]", "<font color=\"#007777\">" },
        { "[c red]", "<font color=\"#770044\">" },
        { "[c brown]", "<font color=\"#443300\">" },
    });
    return rules;
}

// The tag begins the text's `available` bytes, ASCII letters compared without case.
bool beginsWithTagNoCase(const char* text, int64_t available, std::string_view tag)
{
    if (available < static_cast<int64_t>(tag.size()))
        return false;
    for (size_t i = 0; i < tag.size(); ++i) {
        // The casts are needed because tolower is undefined for negative values, which bytes of
        // UTF-8 text can be where char is signed.
        if (std::tolower(static_cast<unsigned char>(text[i]))
            != std::tolower(static_cast<unsigned char>(tag[i])))
            return false;
    }
    return true;
}

} // namespace

int64_t dslToHtml(
    const char* record, int64_t length, char* output, int64_t capacity, const char* query)
{
    MarkupWriter out(output, capacity);
    const std::string_view queryText = query ? query : "";
    const std::vector<UTagRule>& rules = dslTagRules();
    int64_t i = 0;
    while (record && i < length) {
        const char c = record[i];
        if (c == '\n') {
            out.Write("<br>");
            ++i;
            continue;
        }
        if (startsWithQueryNoCase(record + i, length - i, queryText)) {
            // The record's own bytes are written, so the article keeps its letter case. The step
            // is the query's size, so the loop relies on an empty query not matching.
            writeHighlighted(out, std::string_view(record + i, queryText.size()));
            i += static_cast<int64_t>(queryText.size());
            continue;
        }
        if (c == '[') {
            const UTagRule* matched = nullptr;
            for (const UTagRule& rule : rules) {
                if (beginsWithTagNoCase(record + i, length - i, rule.Tag())) {
                    matched = &rule;
                    break;
                }
            }
            if (matched) {
                out.Write(matched->Replacement());
                i += matched->tagLength;
                continue;
            }
        }
        // A '[' that begins no known tag also comes here and stays as text.
        out.Put(c);
        ++i;
    }
    out.Write("<br>");
    return out.Finish();
}
