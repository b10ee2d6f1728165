/*
 * Runs a dictionary of one XML entry per line on top of the catalogued dictionary's searches, with
 * a separate index file in place of a catalog. Open and MakeIndex both end in ReadSamples, which
 * loads samples only after CheckIndex finds the recorded file length equal to the present one;
 * MakeIndex can call BuildIndex first. The Buffer methods are hooks that the inherited SearchText
 * calls for each search, so that sort keys are matched while whole entries come out as HTML.
 */
#include "formats/cdic/COxford.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>

#include <QSaveFile>

#include "engine/dict/ArticlePlainText.h"
#include "engine/names/DictNames.h"
#include "formats/cdic/CDictionaryLogging.h"
#include "formats/udict/OxfordHtml.h"
#include "japanese/EncodingTable.h"
#include "util/files/DataFolder.h"
#include "util/files/FilePaths.h"
#include "util/files/ReplacementFile.h"

namespace {

constexpr int64_t kHeaderSize = 100;
constexpr const char* kHeaderFormat = "Words= %ld maxEntryLen= %ld fileLength = %ld";
// One sample per this many bytes of lines, at least.
constexpr int64_t kSampleDistance = 32768;
constexpr int64_t kMaxSamples = 16000;
// Sets the sample capacity from the file size: 3,000,000 bytes give 100, and from 480,000,000
// bytes on kMaxSamples is the limit.
constexpr int64_t kBytesPerSample = 30000;
constexpr int64_t kLineSize = 64000;
constexpr int64_t kBodyBuffer = 128000;
constexpr int64_t kIndexBuffer = 16000;
// Sort keys are compared without language rules.
constexpr int16_t kPlainKeyLanguage = 104;
constexpr char kIgnoredInKeys[] = " '-.;,\"$()!%+`/_^[]";

} // namespace

COxford::COxford(const char* path, bool open)
    : CDictionary(nullptr)
{
    ApplySettings(path);
    if (open && path)
        Open(path);
}

// Searching for "hesaurus" covers both a capital and a small T, anywhere in the path. A null path
// keeps the path already set and selects the Oxford name and index.
void COxford::ApplySettings(const char* path)
{
    if (path)
        CZDict::SetPath(path);
    const char* name = path && std::strstr(path, "hesaurus") ? "Thesaurus" : "Oxford";
    std::snprintf(mName, sizeof mName, "%s", name);
    mIndexPath = joinedPath(gDictsFolder, std::string(name) + ".idx");
    mKindCode = DictKind::Dictd;
    mDictKind = DictKind::Oxford;
    SetLanguages(DictLanguage::English, DictLanguage::English);
    SetEncoding(Encoding::UTF8);
    std::snprintf(mIgnoreChars, sizeof mIgnoreChars, "%s", kIgnoredInKeys);
}

// Sizes and samples are cleared first, so nothing of the former dictionary's samples remains if
// the new index cannot be read.
bool COxford::Open(const char* path)
{
    mDictSize = 0;
    mDataLength = 0;
    FreeSamples();
    ApplySettings(path);
    return ReadSamples(0);
}

bool COxford::ReadCatalog()
{
    return ReadSamples(0);
}

bool COxford::CheckIndex()
{
    CZFile index(mIndexPath.c_str());
    if (index.OpenRead(1000) < 0)
        return false;
    char line[257];
    const int64_t length = index.ReadLine(line, sizeof line);
    index.Close();
    if (length <= 0)
        return false;
    long words = 0;
    long longest = 0;
    long fileLength = 0;
    if (std::sscanf(line, kHeaderFormat, &words, &longest, &fileLength) < 3)
        return false;
    SetCount(static_cast<int32_t>(words));
    return fileLength == GetDataSize();
}

// Reads the body once, collecting samples in memory behind 100 blanks, since the header's totals
// are known only at the end. It does not set the entry count; that happens when ReadSamples calls
// CheckIndex. Returning before the commit leaves an existing index in place.
int COxford::BuildIndex()
{
    QSaveFile index(QString::fromUtf8(mIndexPath.c_str()));
    if (!index.open(QIODevice::WriteOnly)) {
        qCWarning(lcCDictionary) << "Cannot write the index" << mIndexPath.c_str();
        return -1;
    }
    if (OpenRead(kBodyBuffer) < 0)
        return -1;
    std::string records(kHeaderSize, ' ');
    long entries = 0;
    long longest = 0;
    // Starting above the distance makes the first non-empty line a sample candidate. If its sort
    // key is too short, the value stays above the distance and the next line is tried.
    int64_t sinceSample = kSampleDistance + 1;
    auto line = std::make_unique<char[]>(kLineSize);
    char sortKey[kSearchKeySize + 1];
    for (;;) {
        // Must be taken before ReadLine, which moves on to the next line.
        const int64_t lineStart = position();
        int64_t length = ReadLine(line.get(), kLineSize);
        if (length < 0)
            break;
        if (length == 0)
            continue;
        ++entries;
        if (sinceSample > kSampleDistance) {
            if (readSortKeyAttribute(line.get(), sortKey, sizeof sortKey) < 2)
                continue;
            records += "\x1B"
                       "0";
            records += sortKey;
            records += "\x1Bn" + std::to_string(static_cast<uint32_t>(lineStart)) + " "
                + std::to_string(entries);
            sinceSample = 0;
            ++length;
        }
        longest = std::max(longest, static_cast<long>(length));
        sinceSample += length + 1;
    }
    Close();
    char header[kHeaderSize + 1] = {};
    std::snprintf(
        header, sizeof header, kHeaderFormat, entries, longest, static_cast<long>(GetDataSize()));
    // Blanks replace the zeros and byte 99 becomes the line feed, so ReadLine takes exactly the
    // header and the samples start at byte 100.
    std::replace(header, header + kHeaderSize, '\0', ' ');
    header[kHeaderSize - 1] = '\n';
    records.replace(0, kHeaderSize, header, kHeaderSize);
    if (index.write(records.data(), static_cast<qint64>(records.size()))
            != static_cast<qint64>(records.size())
        || !commitSaveFile(index)) {
        qCWarning(lcCDictionary) << "Cannot write the index" << mIndexPath.c_str();
        return -1;
    }
    return 0;
}

bool COxford::ReadSamples(int64_t)
{
    if (!CheckIndex())
        return false;
    const int64_t size = GetDataSize();
    mSampleCapacity = std::min(size / kBytesPerSample, kMaxSamples);
    CZFile index(mIndexPath.c_str());
    if (index.OpenRead(kIndexBuffer) < 0)
        return false;
    mDataLength = size;
    // The body has no catalog in front, so sample offsets count from the start of the file.
    mDictSize = 0;
    char header[kHeaderSize + 1];
    index.ReadLine(header, sizeof header);
    ReadSampleRecords(index, mSampleCapacity, false);
    index.Close();
    mValid = true;
    SetIndexed(true);
    return true;
}

int COxford::MakeIndex(CProgressT* progress)
{
    if (!CheckIndex()) {
        if (!progress)
            return 0;
        if (BuildIndex() != 0) {
            mValid = false;
            SetIndexed(false);
            return 0;
        }
    }
    mValid = ReadSamples(0);
    SetIndexed(mValid);
    return mValid ? 1 : 0;
}

// The HTML is cut to the capacity before it is reduced in place, so the buffer has to be sized for
// the HTML, not for the shorter plain text.
int64_t COxford::GetEntryTextAt(int64_t offset, char* buffer, int64_t capacity)
{
    if (!buffer || capacity < 1)
        return 0;
    auto line = std::make_unique<char[]>(kLineSize);
    const int64_t length = ReadTextAt(offset, line.get(), kLineSize);
    if (length < 0) {
        buffer[0] = 0;
        return 0;
    }
    const std::string html = oxfordHtmlOfRecord(line.get(), length);
    const size_t copied = std::min(html.size(), static_cast<size_t>(capacity - 1));
    std::memcpy(buffer, html.data(), copied);
    buffer[copied] = 0;
    return htmlToPlainText(buffer, "\t");
}

int16_t COxford::BufferKeyLanguage() const
{
    return kPlainKeyLanguage;
}

const char* COxford::BufferMatchText(const char* line, char* scratch, int64_t size) const
{
    // SearchText reuses scratch for each line; clearing it keeps the preceding line's key from
    // being matched again.
    scratch[0] = 0;
    readSortKeyAttribute(line, scratch, size);
    return scratch;
}

// The match position is ignored because it counts bytes of the sort key, not of the rendered
// entry.
std::string COxford::BufferEntry(
    const char* line, int64_t length, int64_t, int64_t, bool, const ResultFormat&) const
{
    return oxfordHtmlOfRecord(line, length) + "<br>";
}
