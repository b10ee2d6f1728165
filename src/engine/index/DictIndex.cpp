/*
 * Recognises the marks that separate alternatives in a query, and gives an EDICT dictionary its
 * title, section bounds and progress text. The constructor takes the title from a constant for one
 * short name, otherwise from the data file's first line, and leaves the file closed. Index
 * building is handed to LoadIndex and entry formatting to prepareEdictEntry. The section bounds
 * come straight from the header fields, so they mean something only once a header has been loaded
 * or built.
 */
#include "engine/index/DictIndex.h"

#include "engine/names/DictKinds.h"
#include "util/containers/LComparator.h"
#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr const char* kEdictShortName = "edict";
constexpr const char* kEdictLongName = "Japanese-English Electronic Dictionary";
constexpr const char* kFourFullWidthQuestionMarks = "\x81\x48\x81\x48\x81\x48\x81\x48";

// The description of a first line: after a leading '#', else after "????", else after four
// full-width question marks, bytes below '0' skipped. Null when there is none.
const char* descriptionOfFirstLine(const char* line)
{
    const char* description = nullptr;
    if (line[0] == '#') {
        description = line + 1;
    } else if (const char* marks = std::strstr(line, "????")) {
        description = marks + 4;
    } else if (const char* wide = std::strstr(line, kFourFullWidthQuestionMarks)) {
        // Four characters of two bytes each.
        description = wide + 8;
    }
    // The unsigned cast matters: where char is signed, a Shift-JIS lead byte would compare as
    // negative and a Japanese description would lose its first bytes.
    while (description && *description && static_cast<uint8_t>(*description) < '0')
        ++description;
    return description;
}

bool isFullWidthAmpersand(const char* text)
{
    return static_cast<uint8_t>(text[0]) == 0x81 && static_cast<uint8_t>(text[1]) == 0x95;
}

// Sets the offset of the end of a mark found; true.
bool markEndsAt(const char* text, const char* end, uint32_t* offset)
{
    if (offset)
        *offset = static_cast<uint32_t>(end - text);
    return true;
}

} // namespace

// --- Query text ---

bool findAndSeparator(const char* text, uint32_t* offset)
{
    constexpr std::string_view kAnd = "and";
    size_t letters = 0; // of "and" met so far
    for (const char* p = text; *p != '\0';) {
        if (hasHighBit(static_cast<uint8_t>(*p))) {
            if (isFullWidthAmpersand(p))
                return markEndsAt(text, p + 2, offset);
            // Full-width blanks and punctuation are passed over; a kana or kanji is a word of
            // the query, which must not be skipped.
            if (p[1] == '\0' || !isSJISSymbol(p))
                return false;
            p += 2;
        } else if (*p == '&') {
            return markEndsAt(text, p + 1, offset);
        } else if (isSeparatorChar(static_cast<uint8_t>(*p))) {
            ++p;
        } else {
            // The size test comes first so that kAnd is never read at index 3; it also rejects "
            // android", whose "r" arrives with all three letters met.
            if (letters == kAnd.size() || asciiToLower(static_cast<uint8_t>(*p)) != kAnd[letters])
                return false;
            ++letters;
            ++p;
            // The separator after the word is required but not counted: " and dog" gives 4,
            // leaving the blank to the caller.
            if (letters == kAnd.size() && *p != '\0' && isSeparatorChar(static_cast<uint8_t>(*p)))
                return markEndsAt(text, p, offset);
        }
    }
    return false;
}

bool startsWithAmpersand(const char* text)
{
    const char* p = text;
    while (*p != '\0' && *p != '&' && isSeparatorChar(static_cast<uint8_t>(*p)))
        ++p;
    // At the end of the text the first byte is NUL, so the ampersand test fails without reading a
    // second byte.
    return *p == '&' || isFullWidthAmpersand(p);
}

// --- CDictIndex ---

CDictIndex::CDictIndex(const char* path)
    : TDict(path)
{
    GetSize();
    mIsEdict = std::strcmp(GetName(), kEdictShortName) == 0;
    if (mIsEdict) {
        SetTitle(kEdictLongName);
        return;
    }
    if (OpenRead(0) < 0)
        return;
    char line[kPascalBufferSize] = {};
    if (ReadLine(line, sizeof line) > 0) {
        if (const char* description = descriptionOfFirstLine(line))
            SetTitle(description);
    }
    // Reached for an empty first line too, so a successful open is always paired with a close.
    CZFile::Close();
}

CDictIndex::~CDictIndex()
{
    DeleteSorters();
}

int CDictIndex::MakeIndex(CProgressT* progress)
{
    return LoadIndex(progress) ? 1 : 0;
}

void CDictIndex::GetScriptRange(int script, int64_t* first, int64_t* last) const
{
    int firstField = DictHeader::kSection1Start;
    int lastField = DictHeader::kSectionsEnd;
    if (script >= kScriptLatin && script <= kScriptKanji) {
        // Sections are adjacent: each ends where the next starts, so script 2 takes fields 14 and
        // 15.
        firstField = DictHeader::kSection1Start + script - 1;
        lastField = firstField + 1;
    }
    if (first)
        *first = mHeader.fields[firstField];
    if (last)
        *last = mHeader.fields[lastField];
}

const unsigned char* CDictIndex::ProgressText(const char* verb)
{
    char text[kPascalBufferSize];
    // Text too long for the buffer is cut, still NUL-terminated.
    std::snprintf(text, sizeof text, "%s %s...", verb ? verb : "", GetName());
    return cToPascalString(text, mProgressText);
}

int64_t CDictIndex::EntryTextAt(const char* line, int64_t length, char* output, int64_t capacity,
    int16_t* partOfSpeech, bool* common, const ResultFormat& format)
{
    return prepareEdictEntry(line, length, output, capacity, partOfSpeech, common,
        GetKind() == DictKind::Examples, format);
}
