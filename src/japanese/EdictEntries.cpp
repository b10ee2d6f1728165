/*
 * Reads the markings of EDICT-style lines, tests them against a numbered search filter and cuts
 * lines down to headword or gloss text. The part-of-speech code found in a line is what
 * matchesPartOfSpeech later compares. No state is shared, but some functions shorten the line in
 * place and return its new length. Order matters at the line's end: an entry id can push the
 * common-word mark out of the searched window, and stripping the mark hides it from later tests.
 */
#include "japanese/EdictEntries.h"

#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

bool isSeparatorAt(const char* text, int64_t index)
{
    return isSeparatorChar(static_cast<uint8_t>(text[index]));
}

bool isDigitAt(const char* text, int64_t index)
{
    return isASCIIDigitChar(static_cast<uint8_t>(text[index]));
}

// Offset of "(P)" within the last `window` bytes of the line, or -1.
int64_t findCommonMarkWithin(const char* line, int64_t length, int64_t window)
{
    // The whole mark must lie in the window: 8 bytes allow up to 5 after "(P)", 6 bytes up to 3. A
    // line shorter than the window is searched from its start.
    const std::string_view tail(line + std::max<int64_t>(0, length - window),
        static_cast<size_t>(std::min(length, window)));
    const size_t found = tail.find("(P)");
    if (found == std::string_view::npos)
        return -1;
    return (tail.data() - line) + static_cast<int64_t>(found);
}

} // namespace

uint16_t edictPartOfSpeechCode(const char* text)
{
    // The first four bytes, zero from the terminator on, so that short texts are never overread.
    std::array<char, 4> b {};
    for (size_t i = 0; i < b.size() && text[i] != '\0'; ++i)
        b[i] = text[i];
    // Letters are tested by position, not as whole names: "v5k" is a godan verb, "vs" another
    // verb, and anything beginning with n a noun. So the text must come from inside a marking.
    switch (b[0]) {
    case 'a':
        if (b[2] == 'j')
            return b[3] == 'n' ? kPosAdjectivalNoun : kPosAdjective;
        return b[2] == 'v' ? kPosAdverb : 0;
    case 'c':
        return b[2] == 'n' ? kPosConjunction : 0;
    case 'e':
        return kPosExpression;
    case 'i':
        return b[2] == 'n' ? kPosInterjection : 0;
    case 'n':
        return kPosNoun;
    case 'v':
        if (b[1] == '5')
            return kPosGodanVerb;
        return b[1] == '1' ? kPosIchidanVerb : kPosOtherVerb;
    default:
        return 0;
    }
}

uint16_t edictPartOfSpeech(const char* line)
{
    // The '(' of the marking being read, or the separator after which its next part starts.
    const char* open = nullptr;
    // Steps by whole characters, since the second byte of a Shift-JIS character can equal an ASCII
    // letter, which would end the search.
    for (const char* p = line; *p != '\0'; p = nextSJISChar(p)) {
        const uint8_t c = static_cast<uint8_t>(*p);
        if (c == '(') {
            open = p;
        } else if (isSeparatorChar(c) && c != ' ') {
            if (!open)
                return 0;
            // Only parts of at most 13 bytes are looked up. p[-1] is within the line because open
            // lies before p.
            if (p[-1] != ':' && p - open < 15) {
                if (const uint16_t code = edictPartOfSpeechCode(open + 1))
                    return code;
            }
            open = c == ')' ? nullptr : p;
        } else if (!open && isASCIIAlnum(c)) {
            // Plain text outside a marking means the gloss has begun. "(1) (n) dog" gets past the
            // number and finds the noun; "(1) dog" stops at d with 0.
            return 0;
        }
    }
    return 0;
}

bool matchesPartOfSpeech(int filter, const char* headwordLine, uint16_t code, bool marked)
{
    // The split is needed because posMatchesType accepts every filter it does not know, 7 to 9
    // among them.
    return filter > 6 ? headwordMatchesType(filter, headwordLine)
                      : posMatchesType(code, filter, marked);
}

bool posMatchesType(uint16_t code, int filter, bool marked)
{
    switch (filter) {
    case 2:
        return marked;
    case 3:
        return code == kPosNoun;
    case 4:
        // 'vb' covers suru, kuru and the other irregular verbs; "v " is an older spelling.
        return code == kPosIchidanVerb || code == kPosGodanVerb || code == kPosOtherVerb
            || code == posCode('v', ' ');
    case 5:
        return code == kPosAdjective || code == kPosAdjectivalNoun;
    case 6:
        return code == kPosAdverb;
    default:
        return true;
    }
}

bool headwordMatchesType(int filter, const char* line)
{
    if (filter < 7 || filter > 9)
        return true;
    const char* space = std::strchr(line, ' ');
    // With no space to end the headword, filters 7 and 8 accept the line and 9 refuses it.
    if (!space)
        return filter != 9;
    const int64_t length = space - line;
    if (filter == 9)
        return length == 4 && isSJISKanji(line) && isSJISKanji(line + 2);
    const bool wantKanji = filter == 7;
    // Takes the headword as two-byte characters: 7 wants all kanji, 8 none. An empty headword
    // passes both.
    for (int64_t i = 0; i < length; i += 2) {
        if (isSJISKanji(line + i) != wantKanji)
            return false;
    }
    return true;
}

int64_t lengthWithoutEntryId(const char* line, int64_t length)
{
    int64_t i = length;
    while (i > 0 && (isASCIIDigitChar(static_cast<uint8_t>(line[i - 1])) || line[i - 1] == '_'))
        --i;
    // At least one digit or underscore must follow "#ID=". For "dog#ID=12", i stops at 7 and the
    // result is 3; the line itself is not changed.
    if (i == length || i < 4 || std::memcmp(line + i - 4, "#ID=", 4) != 0)
        return length;
    return i - 4;
}

bool hasCommonWordMark(const char* line, int64_t length)
{
    return findCommonMarkWithin(line, length, 8) >= 0;
}

int64_t stripCommonWordMark(char* line, int64_t length)
{
    const int64_t mark = findCommonMarkWithin(line, length, 6);
    if (mark < 0)
        return length;
    // Whatever follows the mark goes with it.
    line[mark] = '\0';
    return mark;
}

int64_t edictGlossToText(const char* gloss, char* output, int64_t length, int64_t outputSize)
{
    if (outputSize < 2) {
        if (outputSize == 1)
            output[0] = '\0';
        return 0;
    }
    const int64_t limit = outputSize - 2; // room for the CR and the NUL
    int64_t n = 0;
    for (int64_t i = 0; i < length; ++i) {
        if (gloss[i] == ';') {
            // "a;b" becomes "a, b", but a ';' at either end or beside a separator is dropped, so
            // "(n);dog" gives "(n)dog".
            const bool separatorBefore = i == 0 || isSeparatorAt(gloss, i - 1);
            const bool separatorAfter = i + 1 >= length || isSeparatorAt(gloss, i + 1);
            if (separatorBefore || separatorAfter)
                continue;
            // Comma and space are written together or not at all.
            if (n + 2 > limit)
                break;
            output[n++] = ',';
            output[n++] = ' ';
            continue;
        }
        if (n >= limit)
            break;
        output[n++] = gloss[i];
    }
    while (n > 0 && output[n - 1] == ' ')
        --n;
    if (n == 0 || output[n - 1] != '\r')
        output[n++] = '\r';
    output[n] = '\0';
    return n;
}

int64_t cutHeadword(char* line, int encoding)
{
    int64_t cut = static_cast<int64_t>(std::strlen(line));
    // Keeps the earliest cut. The line stays whole until all searches are done, so their order
    // does not matter.
    const auto cutAt = [&](const char* found) {
        if (found && found - line < cut)
            cut = found - line;
    };
    cutAt(std::strstr(line, " ["));
    cutAt(std::strstr(line, " {"));
    if (encoding == 1 || encoding == 0x628)
        cutAt(findSJISSymbol(line));
    cutAt(findCharOfSet(line, ":?.,*([{-_/", encoding)); // ':' among them
    // "bank2 (n)" is cut at 6, then loses the space and the digit, leaving 4. A headword of digits
    // alone ends up empty.
    while (cut > 0 && (line[cut - 1] == ' ' || isDigitAt(line, cut - 1)))
        --cut;
    line[cut] = '\0';
    return cut;
}

void blankTrailingDigit(char* line)
{
    const char* separator = findSeparatorSJIS(line);
    if (!separator)
        return;
    const int64_t end = separator - line;
    // Only a single digit after at least two other bytes is blanked, so the line keeps its length:
    // "bank2 " changes, "bank12 " does not.
    if (end >= 3 && isDigitAt(line, end - 1) && !isDigitAt(line, end - 2))
        line[end - 1] = ' ';
}
