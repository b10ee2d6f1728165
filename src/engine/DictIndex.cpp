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

// --- Comparators ---

int PackedStringComparator::Compare(
    const void* item1, const void* item2, uint32_t size1, uint32_t size2) const
{
    const auto* a = static_cast<const uint8_t*>(item1);
    const auto* b = static_cast<const uint8_t*>(item2);
    if (size1 < IndexItem::kFixedSize || size2 < IndexItem::kFixedSize)
        return compareBytesThenLength(item1, item2, size1, size2);
    const int lengthA = a[2];
    const int lengthB = b[2];
    if (const int d
        = compareByteBlocks(a + 3, b + 3, static_cast<uint32_t>(std::min(lengthA, lengthB))))
        return d;
    return lengthA - lengthB;
}

std::unique_ptr<LComparator> PackedStringComparator::Clone() const
{
    return std::make_unique<PackedStringComparator>();
}

int StringComparator::Compare(
    const void* item1, const void* item2, uint32_t size1, uint32_t size2) const
{
    const auto* a = static_cast<const uint8_t*>(item1);
    const auto* b = static_cast<const uint8_t*>(item2);
    if (const int d = compareByteBlocks(a, b, std::min(size1, size2)))
        return d;
    if (size1 == size2)
        return 0;
    return size1 > size2 ? a[size2] : -b[size1];
}

std::unique_ptr<LComparator> StringComparator::Clone() const
{
    return std::make_unique<StringComparator>();
}

// --- CSorter ---

std::vector<int32_t>* CSorter::Find(const unsigned char* codedKey)
{
    const auto found = mAddresses.find(
        std::string_view(reinterpret_cast<const char*>(codedKey + 1), codedKey[0]));
    return found == mAddresses.end() ? nullptr : &found->second;
}

void CSorter::AddKey(const unsigned char* codedKey, int32_t address)
{
    mAddresses.emplace(std::string(reinterpret_cast<const char*>(codedKey + 1), codedKey[0]),
        std::vector<int32_t> { address });
}

// --- Query text ---

bool findAndSeparator(const char* text, int64_t* separatorLength, int64_t length)
{
    const char* start = text;
    const char* end = text + length;
    const char* p = text;
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    int64_t mark = 0;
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
    return *p == '&' || (static_cast<uint8_t>(p[0]) == 0x81 && static_cast<uint8_t>(p[1]) == 0x95);
}

// --- CFileOpener ---

CFileOpener::CFileOpener(CZFile& file)
    : mFile(file)
{
}

CFileOpener::~CFileOpener()
{
    if (mOpened)
        mFile.Close();
}

int CFileOpener::Open(int64_t bufferSize)
{
    if (mFile.Tell() >= 0)
        return 0; // open already: left as it is
    const int descriptor
        = mFile.OpenRead(std::clamp<int64_t>(bufferSize, 0, CPart::kMaxSectionBuffer));
    mOpened = descriptor >= 0;
    return descriptor;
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
