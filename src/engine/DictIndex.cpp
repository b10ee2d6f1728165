/*
 * Gives a dictionary its title when it is constructed and offers small services on top of its
 * index: the byte range of a script section, a progress text and the text of an entry. The title
 * is fixed for the name "edict" and otherwise comes from the first line of the file, when that
 * line carries a description. Two free functions recognise an "and" mark at the start of query
 * text, in ASCII or Shift-JIS.
 */
#include "engine/DictIndex.h"

#include "engine/DictKinds.h"
#include "util/containers/LComparator.h"
#include "util/text/CharClasses.h"

#include <cstdio>
#include <cstring>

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
        description = wide + 8;
    }
    // The cast keeps bytes from 0x80 up, such as Shift-JIS lead bytes, from comparing as negative
    // and being skipped where char is signed.
    while (description && *description && static_cast<uint8_t>(*description) < '0')
        ++description;
    return description;
}

const char* skipBlanks(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    return text;
}

} // namespace

// --- Query text ---

bool findAndSeparator(const char* text, int64_t* separatorLength, int64_t length)
{
    const char* start = text;
    const char* end = text + length;
    const char* p = text;
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    int64_t mark = 0;
    // The word needs a space or the end of the text after it, so "and cat" counts but "android"
    // does not. For " & cat" the length stored is 3: one blank, the mark and one more blank.
    if (p < end && *p == '&')
        mark = 1;
    else if (end - p >= 2 && static_cast<uint8_t>(p[0]) == 0x81
        && static_cast<uint8_t>(p[1]) == 0x95)
        mark = 2;
    else if (end - p >= 3 && std::memcmp(p, "and", 3) == 0 && (end - p == 3 || p[3] == ' '))
        mark = 3;
    if (mark == 0)
        return false;
    p += mark;
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (separatorLength)
        *separatorLength = p - start;
    return true;
}

bool startsWithAmpersand(const char* text)
{
    const char* p = skipBlanks(text);
    // The second byte is read only after 0x81 was seen, so the test stays within an empty string.
    return *p == '&' || (static_cast<uint8_t>(p[0]) == 0x81 && static_cast<uint8_t>(p[1]) == 0x95);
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
    // Any other script value keeps these bounds, which span all the sections. A section ends at
    // the value of the header field after its own, hence firstField + 1.
    int firstField = DictHeader::kSection1Start;
    int lastField = DictHeader::kSectionsEnd;
    if (script >= kScriptLatin && script <= kScriptKanji) {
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
    // The result lives in the member buffer mProgressText, so a later call replaces an earlier
    // text.
    char text[kPascalBufferSize];
    std::snprintf(text, sizeof text, "%s %s...", verb ? verb : "", GetName());
    return cToPascalString(text, mProgressText);
}

int64_t CDictIndex::EntryTextAt(const char* line, int64_t length, char* output, int64_t capacity,
    int16_t* partOfSpeech, bool* common, const ResultFormat& format)
{
    return prepareEdictEntry(line, length, output, capacity, partOfSpeech, common,
        GetKind() == DictKind::Examples, format);
}
