/*
 * Converts dictionary markup in two stages that meet in a set of one-byte codes. refineBJRDLine
 * cuts a record into heads and translations and passes each through replaceTagsInto, which
 * replaces tags by codes; expandMjrdCodes later turns the codes of one line into HTML. The two
 * rule tables therefore have to agree on every code. Results of Put and Write go unchecked because
 * the writer refuses everything after its first refusal, and Finish then closes what did fit.
 */
#include "formats/udict/MjrdMarkup.h"

#include "formats/udict/MarkupWriter.h"
#include "formats/udict/TagRules.h"
#include "formats/udict/UDictLogging.h"
#include "util/text/CStrings.h"

#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// "[m1]" has no rule and vanishes while "[c navy]" becomes 0x01, so a line made from such a block
// starts with 0x01. expandMjrdCodes relies on that to recognise a head that brings its own colour.
constexpr std::string_view kBlockStart = "[m1][c navy]";
constexpr std::string_view kHeadEnd = "[/m]";
constexpr std::string_view kTranslationStart = "[trn]";
constexpr std::string_view kTranslationEnd = "[/trn]";
constexpr std::string_view kHeadColour = "<font color=\"#007777\">";
constexpr std::string_view kFontEnd = "</font>";
// These three repeat the codes of "[ex]", "[/ex]" and "[c red]" in the tables below and have to
// change with them.
constexpr char kExampleStart = 0x05;
constexpr char kExampleEnd = 0x06;
constexpr char kTranslationColour = 0x02;

// The codes leave out 0x0A and 0x0D, which stand for line ends in mjrdCodeRules. The tab of "[p]"
// has no rule there, so it leaves nothing in the HTML.
const std::vector<UTagRule>& bracketTagRules()
{
    static const std::vector<UTagRule> rules = makeTagRules({
        { "[c navy]", "\x01" },
        { "[c red]", "\x02" },
        { "[c brown]", "\x03" },
        { "[/c]", "\x04" },
        { "[ex]", "\x05" },
        { "[/ex]", "\x06" },
        { "[i]", "\x07" },
        { "[/i]", "\x08" },
        { "[b]", "\x0B" },
        { "[/b]", "\x0C" },
        { "[ref]", "\x0E" },
        { "[/ref]", "\x0F" },
        { "[sup]", "\x10" },
        { "[/sup]", "\x11" },
        { "[/']", "\x12" },
        { "[p]", "\t" },
    });
    return rules;
}

// Code byte (the replacement) to HTML (the tag).
const std::vector<UTagRule>& mjrdCodeRules()
{
    static const std::vector<UTagRule> rules = makeTagRules({
        { "<font color=\"#007777\">", "\x01" },
        { "<font color=\"#880044\">", "\x02" },
        { "<font color=\"#665522\">", "\x03" },
        { "</font>", "\x04" },
        { "<li>\xE3\x80\x80\xE2\x97\x8B ", "\x05" }, // "<li>", U+3000, U+25CB, blank
        { "", "\x06" },
        { "<i>", "\x07" },
        { "</i>", "\x08" },
        { "<b>", "\x0B" },
        { "</b>", "\x0C" },
        { "<font color=\"#0077dd\">", "\x0E" },
        { "</font>", "\x0F" },
        { "", "\x10" },
        { "", "\x11" },
        { "", "\x12" },
        { "<br>", "\n" },
        { "<br>", "\r" },
    });
    return rules;
}

void logRest(const char* message, std::string_view rest)
{
    // The view is not NUL-terminated, so the precision limits how much is printed.
    qCWarning(lcUDict, "%s %.*s", message, static_cast<int>(rest.size()), rest.data());
}

// replaceTags into a writer; false after a '[' without ']'.
bool replaceTagsInto(std::string_view source, MarkupWriter& out)
{
    const std::vector<UTagRule>& rules = bracketTagRules();
    size_t i = 0;
    while (i < source.size()) {
        const char c = source[i];
        // The escape is tested before the bracket, so "\[" gives a plain '['. A backslash at the
        // very end is dropped and the conversion still succeeds.
        if (c == '\\') {
            if (i + 1 >= source.size())
                break;
            out.Put(source[i + 1]);
            i += 2;
            continue;
        }
        if (c == '[') {
            const size_t close = source.find(']', i);
            if (close == std::string_view::npos) {
                logRest("replaceTags - No end tag", source.substr(i));
                return false;
            }
            const std::string_view tag = source.substr(i, close - i + 1);
            for (const UTagRule& rule : rules) {
                if (rule.Tag() == tag && rule.replacementLength > 0) {
                    out.Write(rule.Replacement());
                    break;
                }
            }
            i = close + 1;
            continue;
        }
        ++i;
        if (c == '\n')
            continue;
        out.Put(c);
        // i already points at the next source byte. In "(1),2" the ')' is followed by ',' (0x2C)
        // and gets no blank, while the ',' is followed by '2' (0x32) and does. Tags count too:
        // "a,[i]b" gives a blank before the code of "[i]".
        if ((c == ')' || c == ';' || c == ',') && i < source.size()
            && static_cast<uint8_t>(source[i]) >= 0x30)
            out.Put(' ');
    }
    return true;
}

// replaceTags of a part into the writer; a part that fails adds nothing.
void appendConvertedPart(std::string_view part, MarkupWriter& out)
{
    // The length is kept because replaceTagsInto may have written text before it reached the
    // unclosed '['.
    const int64_t before = out.Length();
    if (!replaceTagsInto(part, out))
        out.Truncate(before);
}

int64_t emptyOutput(MarkupWriter& out)
{
    out.Truncate(0);
    out.Finish();
    return 0;
}

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

int64_t replaceTags(const char* source, int64_t length, char* output, int64_t capacity)
{
    MarkupWriter out(output, capacity);
    if (!source || length <= 0)
        return out.Finish();
    if (!replaceTagsInto(std::string_view(source, static_cast<size_t>(length)), out))
        return emptyOutput(out);
    return out.Finish();
}

// Each pass handles one block and then drops it from rest. For example, "[m1][c
// navy]a[/c][/m][trn]b[/trn]" gives 0x01, "a", 0x04, "b", CR. A missing tag in a later block also
// discards the lines already made from earlier ones.
int64_t refineBJRDLine(const char* record, int64_t length, char* output, int64_t capacity)
{
    MarkupWriter out(output, capacity);
    if (!record || length <= 0)
        return out.Finish();
    std::string_view rest(record, static_cast<size_t>(length));
    for (size_t blockStart = rest.find(kBlockStart); blockStart != std::string_view::npos;
         blockStart = rest.find(kBlockStart)) {
        const size_t translationEnd = rest.find(kTranslationEnd);
        if (translationEnd == std::string_view::npos) {
            logRest("refineBJRDLine - No [/trn]", rest);
            return emptyOutput(out);
        }
        // Ending the block at "[/trn]" keeps the next two searches from finding tags of a
        // following block. If "[/trn]" comes before the block start, the search for "[/m]" begins
        // past the end, finds nothing, and the record is rejected.
        const std::string_view block = rest.substr(0, translationEnd);
        const size_t headEnd = block.find(kHeadEnd, blockStart);
        if (headEnd == std::string_view::npos) {
            logRest("refineBJRDLine - no [/m]", rest.substr(blockStart));
            return emptyOutput(out);
        }
        appendConvertedPart(block.substr(blockStart, headEnd - blockStart), out);
        const size_t translation = block.find(kTranslationStart, headEnd);
        if (translation == std::string_view::npos) {
            logRest("No   [trn] tag", block.substr(headEnd + kHeadEnd.size()));
            return emptyOutput(out);
        }
        // The part still begins with "[trn]", which has no rule and so disappears. Text between
        // "[/m]" and "[trn]" is skipped.
        appendConvertedPart(block.substr(translation), out);
        out.Put('\r');
        rest = rest.substr(translationEnd + kTranslationEnd.size());
    }
    return out.Finish();
}

int64_t expandMjrdCodes(const char* line, int64_t length, char* output, int64_t capacity,
    const char* query, bool showExamples)
{
    MarkupWriter out(output, capacity);
    if (!line || length < 0)
        return out.Finish();
    // A null query becomes an empty one, which matches nowhere, so nothing is highlighted or
    // filtered.
    const std::string_view queryText = query ? query : "";
    if (!showExamples && !queryText.empty()) {
        const void* example = std::memchr(line, kExampleStart, static_cast<size_t>(length));
        const int64_t match = findQueryNoCase(line, length, queryText);
        // Compares the first match with the first example start: with 0x05 at 10, a match at 14
        // gives an empty result and one at 4 lets the line through. No match is -1, which also
        // lets it through.
        if (example && match > static_cast<const char*>(example) - line)
            return emptyOutput(out);
    }
    if (showExamples)
        out.Write("<br>");
    bool headOpen = false;
    // A line starting with 0x01 opens the same colour through its own code and closes it with
    // 0x04. Other lines get the colour here, and headOpen remembers that it must be closed by
    // hand.
    if (length == 0 || line[0] != '\x01') {
        out.Write(kHeadColour);
        headOpen = true;
    }

    const std::vector<UTagRule>& rules = mjrdCodeRules();
    int64_t i = 0;
    while (i < length) {
        if (startsWithQueryNoCase(line + i, length - i, queryText)) {
            writeHighlighted(out, std::string_view(line + i, queryText.size()));
            i += static_cast<int64_t>(queryText.size());
            continue;
        }
        const char c = line[i];
        // The head's font has to close before 0x02 opens its own; a blank before '[' ends the head
        // as well.
        if (headOpen
            && (c == kTranslationColour || (c == ' ' && i + 1 < length && line[i + 1] == '['))) {
            out.Write(kFontEnd);
            headOpen = false;
        }
        // UTF-8 bytes are negative or above 0x1F, depending on whether char is signed, so they
        // pass as text either way.
        if (c >= 0x01 && c <= 0x1F) {
            if (!showExamples && c == kExampleStart) {
                const void* end
                    = std::memchr(line + i + 1, kExampleEnd, static_cast<size_t>(length - i - 1));
                // Continues after the 0x06. Without one, the 0x05 is handled as an ordinary code
                // and starts a list item, so the rest of the line is kept.
                if (end) {
                    i = static_cast<const char*>(end) - line + 1;
                    continue;
                }
            }
            if (const UTagRule* rule = ruleByReplacementCode(rules, c))
                out.Write(rule->Tag());
        } else {
            out.Put(c);
        }
        // After this step line[i] is the byte following c. With c a separator and "2)" next, the
        // break goes before the number, and both bytes are written here so that the loop does not
        // output them again.
        ++i;
        // "; 2) ..." starts the second sense on a line of its own.
        if (showExamples && isSeparatorChar(static_cast<uint8_t>(c)) && i + 1 < length
            && isDigit(line[i]) && line[i + 1] == ')') {
            out.Write("<br>");
            out.Write(std::string_view(line + i, 2));
            i += 2;
        }
    }
    out.Write("<br>");
    return out.Finish();
}
