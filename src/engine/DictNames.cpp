/*
 * Derives display names, titles, language numbers, kind codes and plain text from strings alone,
 * without opening a file. To find a language pair, a path is reduced to its file name, known
 * prefixes are skipped, and neighbouring words are looked up as abbreviations; title words are the
 * fallback. dictKindFromName starts from that pair, lets family prefixes override it and turns to
 * extension letters last. Abbreviations and title words are tried in order, so the position of a
 * row matters, and -1 stands for an unknown language throughout.
 */
#include "engine/DictNames.h"

#include "util/files/FilePaths.h"
#include "util/text/CStrings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

namespace {

constexpr std::string_view kSjisQuestionMarks = "\x81\x48\x81\x48";
constexpr std::string_view kUtf8QuestionMarks = "\xEF\xBC\x9F\xEF\xBC\x9F";
constexpr size_t kMaxTitleField = 127;
constexpr size_t kMinCutTitle = 10;
constexpr size_t kMaxExtension = 5; // ".dict" and ".dz" go, ".backup" stays

// Drops bytes from the end while the last is not a separator and more than `keep` remain, so that
// a cut name ends at a word boundary.
size_t backToSeparator(std::string_view text, size_t length, size_t keep)
{
    // The separator itself stays in the result. With a space as separator, "abc def" cut at 6
    // shrinks past 'e' and 'd' to 4, which leaves "abc " with its space. Without a separator the
    // length ends at keep.
    while (length > keep && !isSeparatorChar(static_cast<uint8_t>(text[length - 1])))
        --length;
    return length;
}

int64_t copyOut(std::string_view text, char* destination, int64_t size)
{
    // Needs a size of at least 1, which the callers check first; a size of 1 yields just the
    // terminator.
    const auto length = std::min<int64_t>(static_cast<int64_t>(text.size()), size - 1);
    std::memcpy(destination, text.data(), static_cast<size_t>(length));
    destination[length] = '\0';
    return length;
}

// Replaces `length` bytes at `at` by as much of the replacement as fits in them; the new end.
char* replaceInPlace(char* out, std::string_view replacement, size_t length)
{
    // Capping at the length of the removed markup keeps the write position from overtaking the
    // read position in the shared buffer. "<br>" therefore has room for at most four bytes of line
    // break.
    const size_t kept = std::min(replacement.size(), length);
    std::memmove(out, replacement.data(), kept);
    return out + kept;
}

struct Entity {
    std::string_view name;
    char character;
};

// Matched with exact case and with the semicolon. Anything else that starts with '&', such as
// "&#39;" or a lone ampersand, is copied as it stands.
constexpr Entity kEntities[] = {
    { "&amp;", '&' },
    { "&lt;", '<' },
    { "&gt;", '>' },
    { "&quot;", '"' },
    { "&nbsp;", ' ' },
};

// The tag name without '<', '/' and attributes, lower-cased: "</P class=x>" gives "p".
std::string_view tagName(std::string_view tag, char* buffer, size_t size)
{
    // Index 0 is the '<'. The returned view points into the caller's buffer and must not outlive
    // it. A name longer than the buffer is cut, which cannot turn it into "br" or "p" with the
    // eight bytes used here.
    size_t i = 1;
    if (i < tag.size() && tag[i] == '/')
        ++i;
    size_t n = 0;
    while (i < tag.size() && n < size && std::isalnum(static_cast<unsigned char>(tag[i])))
        buffer[n++] = static_cast<char>(std::tolower(static_cast<unsigned char>(tag[i++])));
    return { buffer, n };
}

// --- Languages from file names ---

enum class CodeRule { TwoLetters, ThreeLetters, Prefix };

// The rule selects how text is compared with the word: TwoLetters and ThreeLetters go through the
// public match functions, Prefix through a plain case-blind comparison of the start.
struct AbbreviationRule {
    const char* text;
    CodeRule rule;
    int16_t language; // -1 ends the search: the word names no language
};

// Tried in order; the order settles overlaps ("ge" is German before "geo", "geology" is none).
constexpr AbbreviationRule kAbbreviationRules[] = {
    { "afr", CodeRule::ThreeLetters, 105 }, { "alb", CodeRule::ThreeLetters, 106 },
    { "ara", CodeRule::ThreeLetters, 107 }, { "bel", CodeRule::ThreeLetters, 108 },
    { "bg", CodeRule::TwoLetters, 109 }, { "bul", CodeRule::ThreeLetters, 109 },
    { "chi", CodeRule::ThreeLetters, 110 }, { "cn", CodeRule::TwoLetters, 110 },
    { "cro", CodeRule::ThreeLetters, 111 }, { "cze", CodeRule::ThreeLetters, 112 },
    { "dan", CodeRule::ThreeLetters, 113 }, { "deu", CodeRule::ThreeLetters, 102 },
    { "ger", CodeRule::ThreeLetters, 102 }, { "eng", CodeRule::ThreeLetters, 0 },
    { "es", CodeRule::TwoLetters, 141 }, { "esp", CodeRule::Prefix, 116 },
    { "est", CodeRule::ThreeLetters, 115 }, { "fin", CodeRule::ThreeLetters, 117 },
    { "free", CodeRule::Prefix, -1 }, { "fre", CodeRule::ThreeLetters, 101 },
    { "fra", CodeRule::ThreeLetters, 101 }, { "gre", CodeRule::ThreeLetters, 118 },
    { "geol", CodeRule::Prefix, -1 }, { "geo", CodeRule::ThreeLetters, 119 },
    { "hun", CodeRule::ThreeLetters, 122 }, { "han", CodeRule::ThreeLetters, 126 },
    { "ita", CodeRule::ThreeLetters, 125 }, { "iri", CodeRule::ThreeLetters, 124 },
    { "ice", CodeRule::ThreeLetters, 123 }, { "isl", CodeRule::ThreeLetters, 123 },
    { "jpn", CodeRule::ThreeLetters, 1 }, { "jap", CodeRule::ThreeLetters, 1 },
    { "kha", CodeRule::ThreeLetters, 133 }, { "lit", CodeRule::ThreeLetters, 130 },
    { "latv", CodeRule::Prefix, 129 }, { "lati", CodeRule::Prefix, 131 },
    { "la", CodeRule::TwoLetters, 129 }, { "mal", CodeRule::Prefix, 133 },
    { "occ", CodeRule::Prefix, 133 }, { "heb", CodeRule::ThreeLetters, 120 },
    { "hin", CodeRule::ThreeLetters, 133 }, { "sco", CodeRule::ThreeLetters, 133 },
    { "ind", CodeRule::ThreeLetters, 133 }, { "hod", CodeRule::ThreeLetters, 121 },
    { "kr", CodeRule::TwoLetters, 126 }, { "kor", CodeRule::ThreeLetters, 126 },
    { "nld", CodeRule::ThreeLetters, 114 }, { "dut", CodeRule::ThreeLetters, 114 },
    { "nor", CodeRule::ThreeLetters, 134 }, { "pl", CodeRule::TwoLetters, 136 },
    { "pol", CodeRule::ThreeLetters, 136 }, { "por", CodeRule::ThreeLetters, 137 },
    { "pt", CodeRule::TwoLetters, 137 }, { "rus", CodeRule::ThreeLetters, 7 },
    { "rom", CodeRule::ThreeLetters, 138 }, { "rum", CodeRule::Prefix, 138 },
    { "ser", CodeRule::ThreeLetters, 142 }, { "srb", CodeRule::ThreeLetters, 142 },
    { "slo", CodeRule::ThreeLetters, 140 }, { "spa", CodeRule::ThreeLetters, 141 },
    { "sve", CodeRule::ThreeLetters, 144 }, { "swa", CodeRule::Prefix, 143 },
    { "swe", CodeRule::ThreeLetters, 144 }, { "tur", CodeRule::ThreeLetters, 146 },
    { "tha", CodeRule::ThreeLetters, 145 }, { "tai", CodeRule::ThreeLetters, 147 },
    { "twa", CodeRule::ThreeLetters, 147 }, { "ukr", CodeRule::ThreeLetters, 103 },
    { "vie", CodeRule::ThreeLetters, 148 }, { "bas", CodeRule::Prefix, 133 },
    { "cat", CodeRule::Prefix, 133 }, { "kipg", CodeRule::Prefix, 133 },
    { "kurd", CodeRule::Prefix, 133 }, { "zh_CN", CodeRule::Prefix, 110 },
    { "zh_TW", CodeRule::Prefix, 110 }, // Chinese as written in Taiwan
};

// Name words that tell the pair when the name spells none; the first found wins. The surnames
// of Russian explanatory dictionaries come right after "zhelezya".
struct TitleWordRule {
    const char* word;
    int16_t source;
    int16_t target;
};

// Kept apart from kOtherTitleWords because titleWordPair tries the list of Russian title keywords
// between the two tables.
constexpr TitleWordRule kRussianTitleWords[] = {
    { "jargon", 7, 7 },
    { "beslov", 7, 7 },
    { "zhelezya", 7, 7 },
};

constexpr TitleWordRule kOtherTitleWords[] = {
    { "gcide", 0, 0 }, { "oxford", 0, 0 }, { "webster", 0, 0 }, { "muiswerk", 114, 114 },
    { "turover", 141, 7 }, // a Spanish-Russian dictionary named after its author
};

// The prefix that the files of a well-known collection of converted dictionaries carry.
constexpr const char* kConvertedCollectionDomain = "mova.org";

struct FamilyName {
    const char* prefix;
    DictKindCode kind;
    int16_t source;
    int16_t target;
    const char* russianMark; // when the name holds it (case-sensitive), the target is Russian
};

// All tried in order, a later match overriding an earlier one.
constexpr FamilyName kFamilyNames[] = {
    { "eiji", DictKind::Eiji, 0, 1, nullptr },
    { "waei", DictKind::Waei, 1, 0, nullptr },
    { "enam", DictKind::Enamdic, 1, 0, nullptr },
    { "edic", DictKind::Edict, 1, 0, "edict-" },
    { "jp", DictKind::Edict, 1, 0, nullptr },
    { "kanjid", DictKind::Kanj, 1, 1, nullptr },
    { "kanjikana", fourcc('k', 'a', 'k', 'a'), 1, 1, nullptr },
    { "cedic", DictKind::Universal, 110, 0, nullptr },
};

bool isSeparatorAt(const char* text)
{
    return isSeparatorChar(static_cast<uint8_t>(*text));
}

bool sameLetterNoCase(char a, char b)
{
    // tolower is undefined for negative values other than EOF, so bytes above 0x7F must be
    // converted to unsigned char first.
    return std::tolower(static_cast<unsigned char>(a))
        == std::tolower(static_cast<unsigned char>(b));
}

// After the text at the start of name and one separator character, which may be the end.
const char* afterPrefixAndSeparator(const char* at, size_t prefixLength)
{
    // The caller must have matched the prefix already, since the jump is not checked. At the end
    // of the text the result points at the terminator, never beyond it.
    at += prefixLength;
    return *at != '\0' && isSeparatorAt(at) ? at + 1 : at;
}

const char* skipSeparators(const char* text)
{
    // The terminator counts as a separator too, so without the explicit test the loop would run
    // past the end of the string.
    while (*text != '\0' && isSeparatorAt(text))
        ++text;
    return text;
}

// The bytes of a word up to its first separator; -1 when the text ends first.
int64_t wordLengthToSeparator(const char* word)
{
    const char* end = findSeparatorSJIS(word);
    return end ? end - word : -1;
}

// The earliest '_', '-' or ' ' at or after text; null when none.
const char* nextWordBreak(const char* text)
{
    // Each kind of break is searched separately and the lowest position kept: in "a-b_c" the '_'
    // at 3 is found first, then replaced by the '-' at 1.
    const char* found = nullptr;
    for (const char breakChar : { '_', '-', ' ' }) {
        const char* at = std::strchr(text, breakChar);
        if (at && (!found || at < found))
            found = at;
    }
    return found;
}

// "(en-ru)": a parenthesised pair of two-letter codes; the position after the '(' or null.
const char* parenthesisedPair(const char* name)
{
    for (const char* open = std::strchr(name, '('); open; open = std::strchr(open + 1, '(')) {
        // The pattern is exactly seven bytes: '(' at 0, a code at 1 and 2, a separator at 3, a
        // code at 4 and 5, and ')' at 6. The bounded length ensures that all of them exist before
        // they are indexed.
        const size_t available = strnlen(open, 7);
        if (available == 7 && open[6] == ')' && isSeparatorAt(open + 3) && !isSeparatorAt(open + 1)
            && !isSeparatorAt(open + 4))
            return open + 1;
    }
    return nullptr;
}

// The letters of language pair codes and name extensions.
struct PairLetter {
    char letter;
    int16_t language;
};

constexpr PairLetter kPairLetters[] = {
    { 'e', 0 },
    { 'j', 1 },
    { 'r', 7 },
    { 'f', 101 },
    { 'd', 102 },
    { 'u', 103 },
};

// The letter of a language; 0 for a language without one.
char languageLetter(int16_t language)
{
    for (const PairLetter& pair : kPairLetters) {
        if (pair.language == language)
            return pair.letter;
    }
    return 0;
}

// The language of a lower-case letter; -1 for any other.
int16_t languageOfExtensionLetter(char letter)
{
    for (const PairLetter& pair : kPairLetters) {
        if (pair.letter == letter)
            return pair.language;
    }
    return -1;
}

// The pair of the first title word the name contains; false when none.
bool titleWordPair(const char* name, int16_t& source, int16_t& target)
{
    // Both outputs are written together and only on a match, so a name without a title word leaves
    // the caller's values alone, while a match replaces even a side that was known.
    auto firstOf = [&](std::span<const TitleWordRule> rules) {
        for (const TitleWordRule& rule : rules) {
            if (strcasestrWrapper(name, rule.word)) {
                source = rule.source;
                target = rule.target;
                return true;
            }
        }
        return false;
    };
    if (firstOf(kRussianTitleWords))
        return true;
    for (const char* surname : russianExplanatoryTitleKeywords()) {
        if (strcasestrWrapper(name, surname)) {
            source = 7;
            target = 7;
            return true;
        }
    }
    return firstOf(kOtherTitleWords);
}

void store(int16_t* out, int16_t value)
{
    if (out)
        *out = value;
}

} // namespace

int64_t nameFromPath(const char* path, char* text, int64_t size)
{
    if (!path || !text || size < 1)
        return 0;
    std::string_view whole(path);
    // Stops at one character so that the path "/" remains; its name after the slash is then empty.
    while (whole.size() > 1 && whole.back() == '/')
        whole.remove_suffix(1);
    const size_t slash = whole.rfind('/');
    std::string_view name = slash == std::string_view::npos ? whole : whole.substr(slash + 1);

    // The cut comes before the removal of extensions, so extensions are looked for only in what is
    // left of a long name.
    size_t length = std::min<size_t>(name.size(), static_cast<size_t>(size - 1));
    if (length < name.size())
        length = backToSeparator(name, length, 1);
    name = name.substr(0, length);
    // The first ending that does not qualify stops the loop: "a.gz.backup" keeps both endings
    // because ".backup" has seven bytes. A dot at position 0 also stops it, so a name such as
    // ".dz" does not become empty.
    for (int removed = 0; removed < 2; ++removed) {
        const size_t dot = name.rfind('.');
        if (dot == std::string_view::npos || dot == 0 || name.size() - dot > kMaxExtension)
            break;
        name = name.substr(0, dot);
    }
    return copyOut(name, text, size);
}

int64_t dictNameFromPath(const char* text, char* title, int64_t size)
{
    if (!text || !title || size < 1)
        return 0;
    const std::string_view line(text);
    // The marks only prove that this is a title line; they may stand anywhere in it, and the field
    // chosen below need not contain them.
    if (line.find(kSjisQuestionMarks) == std::string_view::npos
        && line.find(kUtf8QuestionMarks) == std::string_view::npos)
        return 0;
    // Fields between two '/': the text before the first '/' and after the last one are not.
    size_t start = line.find('/');
    while (start != std::string_view::npos) {
        const size_t end = line.find('/', start + 1);
        if (end == std::string_view::npos)
            break;
        std::string_view field = line.substr(start + 1, end - start - 1);
        // Leaving out the first and last letters lets the test accept "Dictionary", "dictionary"
        // and "Dictionaries". "file" is matched in lower case only.
        if (field.find("file") != std::string_view::npos
            || field.find("ictionar") != std::string_view::npos) {
            // Two limits apply in turn: this one works back to a separator but keeps at least 10
            // bytes, and copyOut then cuts plainly to the size of the caller's buffer.
            if (field.size() > kMaxTitleField)
                field = field.substr(0, backToSeparator(field, kMaxTitleField, kMinCutTitle));
            return copyOut(field, title, size);
        }
        // The slash that closes one field opens the next: in "a/b/c/d" the fields tried are "b"
        // and "c".
        start = end;
    }
    return 0;
}

int64_t htmlToPlainText(char* text, const char* lineBreak)
{
    if (!text)
        return 0;
    // A null lineBreak makes breaks vanish like any other tag.
    const std::string_view breakText = lineBreak ? lineBreak : "";
    // Reading and writing share one buffer. This works because no step writes more bytes than it
    // consumes, so out never passes in.
    const char* in = text;
    char* out = text;
    while (*in) {
        if (*in == '<') {
            // The first '>' closes the tag, even one inside a quoted attribute value.
            const char* close = std::strchr(in, '>');
            if (!close) // an unclosed tag: the rest is markup
                break;
            const std::string_view tag(in, static_cast<size_t>(close - in + 1));
            char buffer[8];
            const std::string_view name = tagName(tag, buffer, sizeof buffer);
            // tagName drops the slash, so "<br>", "<br/>" and "</br>" all break the line, whereas
            // for "p" the slash is checked here and an opening "<p>" just disappears.
            const bool isBreak = name == "br" || (tag.size() > 1 && tag[1] == '/' && name == "p");
            if (isBreak)
                out = replaceInPlace(out, breakText, tag.size());
            in = close + 1;
            continue;
        }
        if (*in == '&') {
            const std::string_view rest(in);
            const auto* entity = std::find_if(std::begin(kEntities), std::end(kEntities),
                [&](const Entity& e) { return rest.starts_with(e.name); });
            // Reading resumes after the entity, so a decoded character is not looked at again:
            // "&lt;b&gt;" becomes the text "<b>" rather than a tag, and "&amp;lt;" becomes "&lt;".
            if (entity != std::end(kEntities)) {
                *out++ = entity->character;
                in += entity->name.size();
                continue;
            }
        }
        *out++ = *in++;
    }
    *out = '\0';
    return out - text;
}

const char* stripDictNamePrefix(const char* name)
{
    if (!name)
        return nullptr;
    const char* zero = std::strchr(name, '0');
    const char* hash = std::strchr(name, '#');
    // Only the first '0' of the name is considered, wherever it stands, and everything before it
    // is dropped as well. The tests run left to right, so no byte after the terminator is read.
    if (zero && (!hash || zero < hash) && zero[1] >= '1' && zero[1] <= '5' && zero[2] != '\0'
        && isSeparatorAt(zero + 2))
        return zero + 3;

    const char* rest = name;
    if (startsWithNoCase(rest, "stardict"))
        rest = afterPrefixAndSeparator(rest, 8);
    // These are found anywhere in the rest, not just at its start, and the text before them is
    // dropped: "my-dictd-eng-rus" gives "eng-rus". The order of the list decides when a name
    // contains several.
    for (const char* prefix : { kConvertedCollectionDomain, "freedict", "dictd" }) {
        if (const char* found = strcasestrWrapper(rest, prefix))
            return afterPrefixAndSeparator(found, std::strlen(prefix));
    }
    return rest;
}

bool matchesTwoLetterCode(const char* word, const char* code)
{
    // Each character is tested against the terminator before the next one is read, so words of
    // zero or one letter fail without reading beyond their end.
    return word && code && word[0] != '\0' && sameLetterNoCase(word[0], code[0]) && word[1] != '\0'
        && sameLetterNoCase(word[1], code[1]) && isSeparatorAt(word + 2);
}

bool matchesThreeLetterCode(const char* word, const char* code)
{
    return word && code && word[0] != '\0' && sameLetterNoCase(word[0], code[0]) && word[1] != '\0'
        && sameLetterNoCase(word[1], code[1])
        && (isSeparatorAt(word + 2) || sameLetterNoCase(word[2], code[2]));
}

int16_t languageCodeFromAbbrev(const char* word)
{
    if (!word)
        return -1;
    word = skipSeparators(word);
    // The first rule that holds wins, even with -1. "freedict" stops at "free" before "fre" could
    // make it 101, and "es" is settled as 141 before "est", which also accepts a two-letter word,
    // could claim it.
    for (const AbbreviationRule& rule : kAbbreviationRules) {
        bool holds = false;
        switch (rule.rule) {
        case CodeRule::TwoLetters:
            holds = matchesTwoLetterCode(word, rule.text);
            break;
        case CodeRule::ThreeLetters:
            holds = matchesThreeLetterCode(word, rule.text);
            break;
        case CodeRule::Prefix:
            holds = startsWithNoCase(word, rule.text);
            break;
        }
        if (holds)
            return rule.language;
    }
    return -1;
}

bool languagesFromDictName(const char* path, int16_t* source, int16_t* target)
{
    int16_t from = -1;
    int16_t to = -1;
    const char* name = fileNameOf(path);
    if (name) {
        const char* scan = stripDictNamePrefix(name);
        // The whole name is searched, including the part just stripped, and a pair in parentheses
        // takes precedence over the stripped start.
        if (const char* pair = parenthesisedPair(name))
            scan = pair;

        // Pairs of neighbouring words; a pair of very unequal short words is only kept as a
        // fallback ("eng-russian_dict": eng-russian, since russian-dict tells nothing).
        bool tentative = false;
        int16_t tentativeFrom = -1;
        int16_t tentativeTo = -1;
        const char* word = scan;
        while (*scan != '\0' && (from < 0 || to < 0)) {
            const char* wordBreak = nextWordBreak(scan);
            if (!wordBreak)
                break;
            const char* next = skipSeparators(wordBreak + 1);
            // The last word has no separator after it and gives -1, which keeps the pair from
            // being doubtful.
            const int64_t wordLength = wordLengthToSeparator(word);
            const int64_t nextLength = wordLengthToSeparator(next);
            // For "eng-russian_dict" the lengths are 3 and 7: they differ by 4 and the shorter is
            // below 4, so the pair is doubtful. "english-russian_dict" has 7 and 7 and is accepted
            // at once.
            const bool doubtful = wordLength >= 0 && nextLength >= 0
                && std::abs(wordLength - nextLength) > 2 && std::min(wordLength, nextLength) < 4;
            const int16_t a = languageCodeFromAbbrev(word);
            const int16_t b = languageCodeFromAbbrev(next);
            if (!doubtful) {
                // Both sides are replaced even by -1, so halves of different pairs are never
                // combined. A half-known pair survives only if no later plain pair follows it.
                from = a;
                to = b;
            } else if (a >= 0 && b >= 0) {
                tentative = true;
                tentativeFrom = a;
                tentativeTo = b;
            }
            word = next;
            if (*next == '\0')
                break;
            // The second word becomes the first of the next pair. The search for a break resumes
            // one byte into it, so the loop advances on each round.
            scan = next + 1;
        }
        // In "eng-russian_dict" the last pair leaves 7 and -1, and the pair put aside, 0 and 7,
        // replaces both.
        if ((from < 0 || to < 0) && tentative) {
            from = tentativeFrom;
            to = tentativeTo;
        }
        if (from < 0 || to < 0)
            titleWordPair(name, from, to);
    }
    // Stored even when the result is false, so a caller can still receive one known side or -1.
    store(source, from);
    store(target, to);
    return from >= 0 && to >= 0;
}

uint16_t dictKindFromName(const char* name, int16_t* source, int16_t* target, DictKindCode* kind)
{
    int16_t from = -1;
    int16_t to = -1;
    languagesFromDictName(name, &from, &to);
    if (name) {
        // The prefixes are compared with the start of name itself, whereas languagesFromDictName
        // first reduces its argument to the file name.
        for (const FamilyName& family : kFamilyNames) {
            if (!startsWithNoCase(name, family.prefix))
                continue;
            from = family.source;
            to = family.target;
            if (family.russianMark && std::strstr(name, family.russianMark))
                to = 7;
            // Left untouched when no family matches, so the caller has to give it a value
            // beforehand.
            if (kind)
                *kind = family.kind;
        }
        const size_t length = std::strlen(name);
        if (from < 0 || to < 0) {
            const char* extension = nullptr;
            // Two shapes are accepted: a dot and two letters at the end, as in "abc.jr", or a dot
            // seven bytes from the end, as in "abc.jr.txt", where the pair starts six bytes from
            // the end.
            if (length >= 3 && name[length - 3] == '.')
                extension = name + length - 2;
            else if (length >= 7 && name[length - 7] == '.')
                extension = name + length - 6;
            if (extension) {
                // Only the lower-case letters of kPairLetters count; with ".xr" the 'x' leaves the
                // source as it was and the 'r' sets the target to 7.
                if (const int16_t language = languageOfExtensionLetter(extension[0]); language >= 0)
                    from = language;
                if (const int16_t language = languageOfExtensionLetter(extension[1]); language >= 0)
                    to = language;
            }
        }
    }
    store(source, from);
    store(target, to);
    // For "edict" the pair is 1 and 0, letters 'j' and 'e', giving 0x6A65. A language without a
    // letter leaves its byte zero, so different pairs can share a code.
    return static_cast<uint16_t>(
        static_cast<uint8_t>(languageLetter(from)) << 8 | static_cast<uint8_t>(languageLetter(to)));
}
