/*
 * Cuts a record or a DSL text down to its key in the caller's buffer, and folds keys to a common
 * form in a copy. extractKey looks for a tagged key through keyBetweenTags first; only when that
 * finds no pair of tags does it go on to strip the markup and cut at the separator.
 * stripDslKeyMarkup is a separate single pass over bracket tags. The functions keep no state
 * between calls, and the comparisons that ignore case do so for ASCII letters alone.
 */
#include "formats/udict/WordIndexKeys.h"

#include "formats/udict/RecordMarkup.h"
#include "util/text/CStrings.h"
#include "util/text/UniChars.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

constexpr const char* kDefaultKeyTag = "<k>";
// CJK symbols, kana and the unified ideographs: no unit among them changes in lower case.
constexpr char16_t kFirstCaselessCjk = 0x3000;
constexpr char16_t kLastCaselessCjk = 0x9FFF;
constexpr const char* kDefaultCutSeparator = ": ";
// Bytes after the start of the key tag where its closing tag is looked for.
constexpr size_t kClosingTagSearchStart = 3;
// Bytes of the closing tag before the separator's tail ("</" of "</k>").
constexpr size_t kClosingTagLead = 2;

// The opening includes its ']' and is compared with a tag that ends at its first ']', so only the
// exact tag matches: "[c brown]" does, "[c red]" does not.
struct DslSection {
    std::string_view opening;
    std::string_view closing; // without its ']'
};
// Tags whose content is not part of a key: the examples, the references and the comments.
constexpr std::array<DslSection, 3> kDroppedSections { {
    { "[*]", "[/*" },
    { "[ref]", "[/ref" },
    { "[c brown]", "[/c" },
} };

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool equalNoCase(char a, char b)
{
    return asciiLower(a) == asciiLower(b);
}

// The size test has to come first, because std::equal reads prefix.size() bytes of the text
// without a bound of its own.
bool beginsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(), equalNoCase);
}

// The position returned counts from the start of the text, not from the place where the search
// began.
size_t findNoCase(std::string_view text, std::string_view needle, size_t from)
{
    if (from > text.size())
        return std::string_view::npos;
    const auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
        needle.begin(), needle.end(), equalNoCase);
    return found == text.end() ? std::string_view::npos : static_cast<size_t>(found - text.begin());
}

// Needs a writable byte at text[length], so a buffer must have room for one byte more than its
// key.
int64_t terminate(char* text, int64_t length)
{
    text[length] = '\0';
    return length;
}

// The key between the separator and its closing form; nothing when either is missing.
std::optional<int64_t> keyBetweenTags(char* text, int64_t length, std::string_view separator)
{
    const std::string_view record(text, static_cast<size_t>(length));
    const size_t start = record.find(separator);
    // A one-byte separator would leave an empty closing form, which find would report at once
    // wherever it starts.
    if (start == std::string_view::npos || separator.size() < 2)
        return std::nullopt;
    const size_t closing
        = record.find(separator.substr(1), std::min(start + kClosingTagSearchStart, record.size()));
    if (closing == std::string_view::npos)
        return std::nullopt;
    const auto keyStart = static_cast<int64_t>(start + separator.size());
    // For "<k>cat</k>" the closing form "k>" is found at 8 and the key starts at 3, so the length
    // is 8 - 2 - 3 = 3.
    const int64_t keyLength
        = static_cast<int64_t>(closing) - static_cast<int64_t>(kClosingTagLead) - keyStart;
    // "<k></k>" gives 5 - 2 - 3 = 0. This counts as a key found with length 0, so extractKey
    // returns it instead of falling back to the plain text.
    if (keyLength <= 0)
        return terminate(text, 0);
    // Source and target may overlap, hence memmove. The NUL goes in afterwards, since
    // text[keyLength] can still be a byte of the key before the move.
    std::memmove(text, text + keyStart, static_cast<size_t>(keyLength));
    return terminate(text, keyLength);
}

} // namespace

QString normaliseKey(const QString& string, int modes)
{
    if (string.isEmpty())
        return string;
    QString copy = string;
    // The non-const data() detaches the copy from the string it shares its units with; without
    // that the writes below would reach the caller's string.
    char16_t* units = reinterpret_cast<char16_t*>(copy.data());
    if (modes & kNormaliseLowerCase) {
        for (qsizetype i = 0; i < copy.size(); ++i) {
            // Most units are ASCII, kana or kanji: Qt's table lookup is a call per unit, and
            // nothing from the CJK symbols to the ideographs has a lower case.
            const char16_t unit = units[i];
            if (unit < 0x80)
                units[i] = unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
            else if (unit < kFirstCaselessCjk || unit > kLastCaselessCjk)
                units[i] = QChar::toLower(unit);
        }
    }
    // With both kana modes set the folding to hiragana runs last and decides the result.
    if (modes & kNormaliseToKatakana)
        hiraganaToKatakana(units);
    if (modes & kNormaliseToHiragana)
        katakanaToHiragana(units);
    return copy;
}

int64_t extractKey(char* text, int64_t length, bool markup, bool cut, const char* separator)
{
    if (!text || length <= 0)
        return 0;
    const bool hasSeparator = separator && *separator;
    // This has to run before the markup is stripped, as it needs the tags. When it finds no pair
    // it has written nothing, so the steps below still see the whole record.
    if (markup && cut) {
        if (const auto key
            = keyBetweenTags(text, length, hasSeparator ? separator : kDefaultKeyTag))
            return *key;
    }
    if (markup) {
        length = stripRecordMarkup(text, length, nullptr);
        if (length <= 0)
            return 0;
        terminate(text, length);
    }
    if (cut) {
        const std::string_view record(text, static_cast<size_t>(length));
        size_t from = 0;
        // The leading delimiters are passed over only for the search. The cut still begins at
        // text[0], so they stay in the key.
        while (from < record.size() && isSeparatorChar(static_cast<uint8_t>(record[from])))
            ++from;
        size_t end = record.find(hasSeparator ? separator : kDefaultCutSeparator, from);
        if (end != std::string_view::npos) {
            // With the separator ": " the record "big dog : x" is found at 8; the blank at 7 is
            // dropped and the key "big dog" has length 7.
            while (end > 0 && record[end - 1] == ' ')
                --end;
            return terminate(text, static_cast<int64_t>(end));
        }
    }
    return length;
}

int64_t stripDslKeyMarkup(char* text)
{
    if (!text)
        return 0;
    // The view looks at the same bytes that are being rewritten. That works because written never
    // passes read, so each search ahead sees bytes not yet touched.
    const std::string_view source(text, std::strlen(text));
    size_t read = 0;
    size_t written = 0;
    while (read < source.size()) {
        const char c = source[read];
        if (c != '[') {
            text[written++] = c == '\n' ? ' ' : c;
            ++read;
            continue;
        }
        const size_t tagEnd = source.find(']', read);
        if (tagEnd == std::string_view::npos)
            break;
        const std::string_view tag = source.substr(read, tagEnd + 1 - read);
        read = tagEnd + 1;
        for (const DslSection& section : kDroppedSections) {
            if (!beginsWithNoCase(tag, section.opening))
                continue;
            const size_t closing = findNoCase(source, section.closing, read);
            // Only the opening tag is lost here: read already stands behind it, and the content is
            // copied by the next rounds.
            if (closing == std::string_view::npos)
                break;
            const size_t closingEnd = source.find(']', closing + section.closing.size());
            read = closingEnd == std::string_view::npos ? source.size() : closingEnd + 1;
            break;
        }
    }
    return terminate(text, static_cast<int64_t>(written));
}
