/*
 * Turns dictionary file names, header lines and catalog lines into titles, language pairs and flag
 * names, by constant tables searched from the top. languagesFromDictName strips a collection
 * prefix, compares neighbouring words with the language codes, then tries title words.
 * dictKindFromName starts from that pair, lets a family name replace it, and falls back on the
 * letters of the extension. Languages travel as numbers with -1 for none; 0 is English, so a
 * language is tested with >= 0 and not for truth. Pointers returned into a name share its
 * lifetime.
 */
#include "engine/names/DictNames.h"

#include "engine/names/DictNameWords.h"
#include "util/files/FilePaths.h"
#include "util/text/CStrings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include <QByteArrayView>

namespace {

// dictNameFromPath reads only lines that hold one of these pairs: U+FF1F twice, in Shift-JIS and
// in UTF-8.
constexpr std::string_view kSjisQuestionMarks = "\x81\x48\x81\x48";
constexpr std::string_view kUtf8QuestionMarks = "\xEF\xBC\x9F\xEF\xBC\x9F";
// In bytes, without the NUL; a longer field is cut to this before copyOut applies the caller's own
// size.
constexpr size_t kMaxTitleField = 127;
// Backing up to a word boundary stops here, so a cut title cannot shrink to a few letters.
constexpr size_t kMinCutTitle = 10;
constexpr size_t kMaxExtension = 5; // ".dict" and ".dz" go, ".backup" stays

// Drops bytes from the end while the last is not a separator and more than `keep` remain, so that
// a cut name ends at a word boundary.
size_t backToSeparator(std::string_view text, size_t length, size_t keep)
{
    // The separator itself is kept: "ab_cdef" cut at 5 backs up over 'd' and 'c' to length 3,
    // "ab_". With no separator in reach the result is `keep`, or the given length if that is
    // smaller.
    while (length > keep && !isSeparatorChar(static_cast<uint8_t>(text[length - 1])))
        --length;
    return length;
}

// size must be at least 1, which both callers check first: at 0 the length would be -1 and memcpy
// would get a huge count. The buffers must not overlap. The returned length leaves out the NUL.
int64_t copyOut(std::string_view text, char* destination, int64_t size)
{
    const auto length = std::min<int64_t>(static_cast<int64_t>(text.size()), size - 1);
    std::memcpy(destination, text.data(), static_cast<size_t>(length));
    destination[length] = '\0';
    return length;
}

// --- Languages from file names ---

enum class CodeRule { TwoLetters, ThreeLetters, Prefix };

// The rule picks the matcher in languageOfAbbreviation: TwoLetters wants a separator right after
// the code, ThreeLetters also takes the first two letters alone or a full language name, and
// Prefix takes a word that merely begins with the text.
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
    { "zh_TW", CodeRule::Prefix,
        147 }, // Chinese as written in Taiwan: the language with the flag "tw"
};

// The English names (or their stems) of the languages of three-letter codes: a word longer than
// its code names a language only when it begins with one of these, so "english" is "eng" and
// "Albion" is not "alb".
constexpr std::string_view kLanguageNameStems[] = { "afrikaan", "alban", "arab", "belarus",
    "belorus", "bulgar", "chinese", "croat", "czech", "danish", "dansk", "deutsch", "german",
    "engl", "eston", "finn", "finl", "french", "franc", "greek", "georgia", "hungar", "hangu",
    "italia", "irish", "iceland", "island", "islensk", "japan", "lithuan", "hebrew", "hindi",
    "scot", "indones", "korea", "dutch", "norw", "norsk", "polish", "polsk", "portug", "russ",
    "roman", "serb", "slovak", "sloven", "spanish", "svensk", "swed", "turk", "thai", "taiwan",
    "ukrain", "vietnam" };

// Name words that tell the pair when the name spells none; the first found wins. The surnames
// of Russian explanatory dictionaries come right after "zhelezya".
struct TitleWordRule {
    std::string_view word;
    // Equal source and target stand for a dictionary that explains a language in itself.
    int16_t source;
    int16_t target;
};

constexpr TitleWordRule kRussianTitleWords[] = {
    { "jargon", 7, 7 },
    { "beslov", 7, 7 },
    { "zhelezya", 7, 7 },
};

constexpr TitleWordRule kOtherTitleWords[] = {
    { "gcide", 0, 0 },
    { "oxford", 0, 0 },
    { kDictNameWords.englishAuthorTitle, 0, 0 },
    { "muiswerk", 114, 114 },
    { kDictNameWords.spanishRussianAuthorTitle, 141, 7 },
};

// English language names by the prefix that tells them, tried in order.
struct LanguageWord {
    const char* prefix;
    int16_t language;
};

constexpr LanguageWord kLanguageWords[] = {
    { "Japan", 1 },
    { "Russ", 7 },
    { "Engl", 0 },
    { "Fren", 101 },
    { "German", 102 },
    { "Ukrai", 103 },
    { "Ital", 125 },
    { "Fin", 117 },
    { "Bulg", 109 },
    { "Belo", 108 },
    { "Chin", 110 },
    { "Gre", 118 },
};

struct LanguageFlag {
    int16_t language;
    const char* name;
};

// Languages without a flag of their own (116, 133) show the globe; the ones not listed, "xx".
constexpr LanguageFlag kLanguageFlags[] = {
    { 0, "us" },
    { 1, "jp" },
    { 7, "ru" },
    { 101, "fr" },
    { 102, "de" },
    { 103, "ua" },
    { 105, "afr" },
    { 106, "al" },
    { 107, "arb" },
    { 108, "by" },
    { 109, "bg" },
    { 110, "cn" },
    { 111, "hr" },
    { 112, "cz" },
    { 113, "dk" },
    { 114, "nl" },
    { 115, "es" },
    { 116, "world" },
    { 117, "fi" },
    { 118, "gr" },
    { 119, "ge" },
    { 122, "hu" },
    { 123, "ie" },
    { 124, "ir" },
    { 125, "it" },
    { 126, "kr" },
    { 127, "kg" },
    { 128, "kd" },
    { 129, "lv" },
    { 130, "lt" },
    { 132, "ma" },
    { 133, "world" },
    { 134, "no" },
    { 136, "pl" },
    { 137, "pt" },
    { 138, "ro" },
    { 140, "sl" },
    { 141, "sn" },
    { 142, "rs" },
    { 144, "se" },
    { 145, "th" },
    { 146, "tr" },
    { 147, "tw" },
    { 148, "vn" },
};

// A match replaces both sides of the pair that languagesFromDictName found, even when that pair
// was complete.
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

// tolower is undefined for negative values other than EOF, so bytes above 0x7F must be made
// unsigned first.
bool sameLetterNoCase(char a, char b)
{
    return std::tolower(static_cast<unsigned char>(a))
        == std::tolower(static_cast<unsigned char>(b));
}

// After the text at the start of name and one separator character, which may be the end.
const char* afterPrefixAndSeparator(const char* at, size_t prefixLength)
{
    // Steps over one separator at most: "stardict__x" leaves "_x". The NUL test keeps the result
    // inside the string.
    at += prefixLength;
    return *at != '\0' && isSeparatorAt(at) ? at + 1 : at;
}

const char* skipSeparators(const char* text)
{
    // The NUL test ends the loop whatever isSeparatorChar answers for 0.
    while (*text != '\0' && isSeparatorAt(text))
        ++text;
    return text;
}

// The bytes of a word up to its first separator; -1 when the text ends first.
int64_t wordLengthToSeparator(const char* word)
{
    const char* end = findSeparatorSJIS(word);
    // The -1 keeps a last word out of the length comparison in languagesFromDictName, which needs
    // both lengths.
    return end ? end - word : -1;
}

// The earliest '_', '-' or ' ' at or after text; null when none.
const char* nextWordBreak(const char* text)
{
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
        // Seven bytes must exist before open[6] is read. In "(en-ru)" the separator is at 3 and
        // the codes start at 1 and 4; whether they name languages is left to the caller's lookup.
        // A '(' that fails moves the search on to the next one.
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

// dictKindFromName uses the table both ways: to read extension letters and to build its packed
// result.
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
    // Writes both sides or neither, so a failed search leaves the caller's half-known pair as it
    // was.
    auto firstOf = [&](std::span<const TitleWordRule> rules) {
        for (const TitleWordRule& rule : rules) {
            if (containsNameWord(name, rule.word)) {
                source = rule.source;
                target = rule.target;
                return true;
            }
        }
        return false;
    };
    if (firstOf(kRussianTitleWords))
        return true;
    // The same keywords as in dictKindFromFileName, but found anywhere in the name rather than at
    // its start.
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

// Gives the last path component without its extensions: "/dicts/foo.dict.dz" loses ".dz", then
// ".dict", and leaves "foo". Returns the length written, or 0 with text untouched for a null
// argument or a size below 1.
int64_t nameFromPath(const char* path, char* text, int64_t size)
{
    if (!path || !text || size < 1)
        return 0;
    std::string_view whole(path);
    // Trailing slashes would leave an empty component. A lone "/" is kept by the size test and
    // then gives an empty name.
    while (whole.size() > 1 && whole.back() == '/')
        whole.remove_suffix(1);
    const size_t slash = whole.rfind('/');
    std::string_view name = slash == std::string_view::npos ? whole : whole.substr(slash + 1);

    // The cut comes before the extensions go, so a long name may already have lost them here.
    size_t length = std::min<size_t>(name.size(), static_cast<size_t>(size - 1));
    if (length < name.size())
        length = backToSeparator(name, length, 1);
    name = name.substr(0, length);
    for (int removed = 0; removed < 2; ++removed) {
        const size_t dot = name.rfind('.');
        // The length counts the dot, so ".dict" is exactly 5. A dot at position 0 is left alone,
        // or ".foo" would end up empty.
        if (dot == std::string_view::npos || dot == 0 || name.size() - dot > kMaxExtension)
            break;
        name = name.substr(0, dot);
    }
    return copyOut(name, text, size);
}

// Walks the name one UTF-8 character at a time. Valid characters pass unchanged, control
// characters become U+FFFD, and a byte that fits no character is spelled out in hex: the two bytes
// 93 FA come out as the eight characters \x93\xFA.
std::string printableName(std::string_view name)
{
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD
    std::string printable;
    printable.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        if (lead < 0x80) {
            if (lead < 0x20 || lead == 0x7F)
                printable += kReplacement;
            else
                printable += static_cast<char>(lead);
            ++i;
            continue;
        }
        // The lead byte gives the width. 80 to BF only continue a character, and C0, C1 and F5
        // upward never occur in UTF-8; all of these get 0 and are escaped.
        const size_t width = lead >= 0xC2 && lead <= 0xDF ? 2
            : lead >= 0xE0 && lead <= 0xEF                ? 3
            : lead >= 0xF0 && lead <= 0xF4                ? 4
                                                          : 0;
        // substr stops at the end of the name, so a size below width marks a character cut off
        // there; isValidUtf8 then rejects bad continuation bytes, overlong forms and surrogates.
        const std::string_view character = name.substr(i, width);
        if (width > 0 && character.size() == width
            && QByteArrayView(character.data(), qsizetype(width)).isValidUtf8()) {
            // The C1 controls, U+0080 to U+009F.
            if (lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0)
                printable += kReplacement;
            else
                printable += character;
            i += width;
            continue;
        }
        // Room for a backslash, 'x', two hex digits and the NUL.
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", lead);
        printable += escaped;
        // Only one byte is passed, so a valid character right after a stray byte is still
        // recognised.
        ++i;
    }
    return printable;
}

// Takes the title from a header line: of the fields between slashes, the first that mentions a
// file or a dictionary. Returns the length copied, or 0 with title untouched when the line has no
// question-mark pair or no such field.
int64_t dictNameFromPath(const char* text, char* title, int64_t size)
{
    if (!text || !title || size < 1)
        return 0;
    const std::string_view line(text);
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
        // Case-sensitive; without its first letter "ictionar" matches both "Dictionary" and
        // "dictionaries".
        if (field.find("file") != std::string_view::npos
            || field.find("ictionar") != std::string_view::npos) {
            if (field.size() > kMaxTitleField) {
                // The result is 10 to 127 bytes long. It either ends after a separator or has
                // reached the lower limit without one, which the next test tells apart.
                size_t length = backToSeparator(field, kMaxTitleField, kMinCutTitle);
                // A title without a word boundary to end at keeps all it may.
                if (!isSeparatorChar(static_cast<uint8_t>(field[length - 1])))
                    length = kMaxTitleField;
                field = field.substr(0, length);
            }
            return copyOut(field, title, size);
        }
        // The closing slash of one field also opens the next.
        start = end;
    }
    return 0;
}

// Returns a pointer into name, past what a collection puts in front; nothing is copied.
// "stardict-freedict-eng" loses "stardict-" and then "freedict-", which leaves "eng".
const char* stripDictNamePrefix(const char* name)
{
    if (!name)
        return nullptr;
    const char* zero = std::strchr(name, '0');
    const char* hash = std::strchr(name, '#');
    // Passes a marker of '0', a digit from 1 to 5 and a separator: "dict01_eng" gives "eng". Only
    // the first '0' is looked at, and a '#' before it turns the test off. zero[2] must not be the
    // NUL, or zero + 3 would lie past the end.
    if (zero && (!hash || zero < hash) && zero[1] >= '1' && zero[1] <= '5' && zero[2] != '\0'
        && isSeparatorAt(zero + 2))
        return zero + 3;

    const char* rest = name;
    if (startsWithNoCase(rest, "stardict"))
        rest = afterPrefixAndSeparator(rest, 8);
    for (const std::string_view prefix : { kDictNameWords.convertedCollection,
             std::string_view("freedict"), std::string_view("dictd") }) {
        // Unlike "stardict", these are found anywhere, and whatever stands before them is dropped
        // too. The first in the list that occurs wins, not the leftmost.
        if (const char* found = findNameWord(rest, prefix))
            return afterPrefixAndSeparator(found, prefix.size());
    }
    return rest;
}

// The checks run left to right and stop at a NUL, so word + 2 is never past the end. "cn-en"
// matches "cn"; "cnn" does not.
bool matchesTwoLetterCode(const char* word, const char* code)
{
    return word && code && word[0] != '\0' && sameLetterNoCase(word[0], code[0]) && word[1] != '\0'
        && sameLetterNoCase(word[1], code[1]) && isSeparatorAt(word + 2);
}

// Accepts three shapes, here for "rus": "ru" before a separator, "rus" before a separator, or a
// longer word that begins with a stem of the code, as "Russian" does with "russ". "ruse" fails all
// three.
bool matchesThreeLetterCode(const char* word, const char* code)
{
    if (!(word && code && word[0] != '\0' && sameLetterNoCase(word[0], code[0]) && word[1] != '\0'
            && sameLetterNoCase(word[1], code[1])))
        return false;
    if (isSeparatorAt(word + 2))
        return true;
    // A NUL in word[2] differs from the code's third letter, so word + 3 is read only when it
    // exists.
    if (!sameLetterNoCase(word[2], code[2]))
        return false;
    if (isSeparatorAt(word + 3))
        return true;
    // A longer word: the whole word must name the language.
    // The stems are literals, so their data ends in a NUL.
    return std::any_of(std::begin(kLanguageNameStems), std::end(kLanguageNameStems),
        [&](std::string_view stem) {
            return startsWithNoCase(stem.data(), code) && startsWithNoCase(word, stem.data());
        });
}

namespace {

// The first rule that holds gives the language. Without the prefix rules a word counts only
// when it is a code or a language's name ("catalog" is not Catalan there).
int16_t languageOfAbbreviation(const char* word, bool prefixRules)
{
    if (!word)
        return -1;
    word = skipSeparators(word);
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
            holds = prefixRules && startsWithNoCase(word, rule.text);
            break;
        }
        if (holds)
            return rule.language;
    }
    return -1;
}

} // namespace

// The lenient form: prefix rules apply, so "catalan" gives 133 here, and so does "catalog".
int16_t languageCodeFromAbbrev(const char* word)
{
    return languageOfAbbreviation(word, true);
}

// Tells source and target language from a file name. In "eng-rus_dict" the first two words are
// codes of equal length, so source becomes 0, target 7, and the search ends. Returns true only
// when both are known; either output pointer may be null.
bool languagesFromDictName(const char* path, int16_t* source, int16_t* target)
{
    int16_t from = -1;
    int16_t to = -1;
    const char* name = fileNameOf(path);
    if (name) {
        const char* scan = stripDictNamePrefix(name);
        // Parentheses are looked for in the full name, since stripping may have passed them, and a
        // pair found there replaces the stripped start.
        if (const char* pair = parenthesisedPair(name))
            scan = pair;

        // Pairs of neighbouring words; a pair of very unequal short words is only kept as a
        // fallback ("eng-russian_dict": eng-russian, since russian-dict tells nothing).
        bool tentative = false;
        int16_t tentativeFrom = -1;
        int16_t tentativeTo = -1;
        const char* word = scan;
        // Taken before the loop moves scan, for the one-word case at the end.
        const bool oneWord = nextWordBreak(scan) == nullptr;
        // Each round compares a word with its right neighbour, then moves one word on. In
        // "dict_eng-rus_x" the first round gives -1 and 0, so a second one runs and overwrites
        // both with 0 and 7.
        while (*scan != '\0' && (from < 0 || to < 0)) {
            const char* wordBreak = nextWordBreak(scan);
            if (!wordBreak)
                break;
            const char* next = skipSeparators(wordBreak + 1);
            const int64_t wordLength = wordLengthToSeparator(word);
            const int64_t nextLength = wordLengthToSeparator(next);
            // For "eng-russian_dict" the lengths are 3 and 7: they differ by 4, which is over 2,
            // and the shorter is under 4. A word that runs to the end has length -1 and never
            // makes a pair doubtful.
            const bool doubtful = wordLength >= 0 && nextLength >= 0
                && std::abs(wordLength - nextLength) > 2 && std::min(wordLength, nextLength) < 4;
            const int16_t a = languageCodeFromAbbrev(word);
            const int16_t b = languageCodeFromAbbrev(next);
            if (!doubtful) {
                from = a;
                to = b;
            } else if (a >= 0 && b >= 0) {
                // A later doubtful pair replaces an earlier one.
                tentative = true;
                tentativeFrom = a;
                tentativeTo = b;
            }
            word = next;
            // After a trailing break there is no next word, and next + 1 would lie past the NUL.
            if (*next == '\0')
                break;
            scan = next + 1;
        }
        // In "eng-russian_dict" the first round puts 0 and 7 aside and the second finds 7 and -1;
        // the pair put aside then replaces this half-known one as a whole.
        if ((from < 0 || to < 0) && tentative) {
            from = tentativeFrom;
            to = tentativeTo;
        }
        // A half-known pair is not completed but replaced, as a title word sets both sides.
        if (from < 0 || to < 0)
            titleWordPair(name, from, to);
        // A name of one word that is a code ("freedict-eng") gives that language; the partner
        // is left to the dictionary's header or default.
        if (from < 0 && to < 0 && oneWord)
            from = languageOfAbbreviation(word, false);
    }
    // Written on failure too, so a caller can use the one side that is known.
    store(source, from);
    store(target, to);
    return from >= 0 && to >= 0;
}

// Gives the languages, the family's kind and the pair packed as two letters. kind is written only
// when a family prefix matches, so the caller must set it beforehand. Families are matched at the
// very start of name, so a leading folder hides them, while the language search looks at the last
// component.
uint16_t dictKindFromName(const char* name, int16_t* source, int16_t* target, DictKindCode* kind)
{
    int16_t from = -1;
    int16_t to = -1;
    languagesFromDictName(name, &from, &to);
    if (name) {
        for (const FamilyName& family : kFamilyNames) {
            if (!startsWithNoCase(name, family.prefix))
                continue;
            from = family.source;
            to = family.target;
            // For "edict-ru" the target 0 from the table becomes 7.
            if (family.russianMark && std::strstr(name, family.russianMark))
                to = 7;
            if (kind)
                *kind = family.kind;
        }
        const size_t length = std::strlen(name);
        if (from < 0 || to < 0) {
            const char* extension = nullptr;
            // Two shapes are read: two characters after the dot, as in "foo.er", or six, as in
            // "foo.erutf8". In both the first two letters give the pair, here 0 and 7.
            if (length >= 3 && name[length - 3] == '.')
                extension = name + length - 2;
            else if (length >= 7 && name[length - 7] == '.')
                extension = name + length - 6;
            if (extension) {
                // A letter outside the table, capitals included, leaves its side as it was.
                if (const int16_t language = languageOfExtensionLetter(extension[0]); language >= 0)
                    from = language;
                if (const int16_t language = languageOfExtensionLetter(extension[1]); language >= 0)
                    to = language;
            }
        }
    }
    store(source, from);
    store(target, to);
    // The source letter is the high byte, the target letter the low one: languages 0 and 1 give
    // 'e' and 'j', 0x656A. A language without a letter leaves its byte 0, so a result of 0 does
    // not prove that no language was found.
    return static_cast<uint16_t>(
        static_cast<uint8_t>(languageLetter(from)) << 8 | static_cast<uint8_t>(languageLetter(to)));
}

// Returns where the suffix begins, as a pointer into name, or null. ".dict.tar" must be tried
// before ".tar", or the result for "foo.dict.tar" would point behind ".dict". The match is
// case-sensitive and need not be at the end of the name.
const char* findDictNameSuffix(const char* name)
{
    if (!name)
        return nullptr;
    for (const char* suffix : { "-2.4.2", ".dict.tar", ".tar" }) {
        if (const char* found = std::strstr(name, suffix))
            return found;
    }
    return nullptr;
}

// Reads English language names rather than codes: "Japanese" gives 1 through "Japan". Case is
// ignored and leading separators are skipped; null or an unlisted name gives -1.
int16_t languageCodeFromWord(const char* text)
{
    if (!text)
        return -1;
    text = skipSeparators(text);
    for (const LanguageWord& word : kLanguageWords) {
        if (startsWithNoCase(text, word.prefix))
            return word.language;
    }
    return -1;
}

// Returns the offset just past the closing quote: in sortkey="ab" the value starts at 9, the
// closing quote is at 11 and the result is 12. 0 means that the closing quote is missing, 1 that
// there is no attribute; a real offset is at least 10, so neither can be mistaken for one. out is
// untouched in both cases.
int64_t readSortKeyAttribute(const char* text, char* out, int64_t outSize)
{
    constexpr std::string_view kOpening = "sortkey=\"";
    const char* opening = text ? std::strstr(text, kOpening.data()) : nullptr;
    if (!opening)
        return 1;
    const char* value = opening + kOpening.size();
    const char* closing = std::strchr(value, '"');
    if (!closing)
        return 0;
    const int64_t offset = closing - text + 1;
    if (out && outSize > 0) {
        // A small buffer gets the start of the value, while the returned offset still covers all
        // of it.
        const auto length = std::min<int64_t>(closing - value, outSize - 1);
        std::memmove(out, value, static_cast<size_t>(length));
        out[length] = '\0';
    }
    return offset;
}

// Returns the text right after '=', untrimmed, or null. Only separators may stand between the key
// and '=', so the key "name" does not match "names=x".
const char* catalogValueAfterKey(const char* line, const char* key)
{
    if (!line || !key)
        return nullptr;
    line = skipSeparators(line);
    for (; *key != '\0'; ++line, ++key) {
        // The NUL of a short line differs from the key's next character too, so the loop never
        // reads past the end.
        if (*line != *key)
            return nullptr;
    }
    for (; *line != '\0' && isSeparatorAt(line); ++line) {
        if (*line == '=')
            return line + 1;
    }
    return nullptr;
}

const char* flagNameForLanguage(int language)
{
    if (language == -1)
        return "??";
    for (const LanguageFlag& flag : kLanguageFlags) {
        if (flag.language == language)
            return flag.name;
    }
    return "xx";
}
