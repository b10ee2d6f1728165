/*
 * Finds the stroke-data line of a kanji in a text file and counts the parts of such lines. A
 * lookup picks the file, compares its path, modification time and size with those the index was
 * built from, rebuilds the catalog of codes and offsets when they differ, then seeks to the one
 * line and reads it into the caller's buffer. The same buffer is scratch space while the catalog
 * is built, so its contents count only after a lookup that returned true.
 */
#include "kanji/KvgData.h"

#include "kanji/KvgLog.h"
#include "util/containers/LArray.h"
#include "util/containers/UComparator.h"
#include "util/files/CZFile.h"
#include "util/files/DataFolder.h"
#include "util/files/FileManagerUtils.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr int kCatalogRoom = 6623;
constexpr int64_t kReadBuffer = 32000;

bool isRegularFile(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// No separator is added, so resourcesPath() has to end with one. The result is empty without a
// resources folder, and find() answers an empty path with false.
std::string bundledDataPath()
{
    const QString resources = resourcesPath();
    return resources.isEmpty() ? std::string()
                               : (resources + QStringLiteral("kvg_data")).toStdString();
}

// Counts the parts separated by the separator from text on; 0 for an empty text.
int countParts(const char* text, char separator)
{
    if (*text == '\0')
        return 0;
    int count = 1;
    for (; *text != '\0'; ++text)
        count += *text == separator;
    return count;
}

// Cuts the line at its 'X' first, so that the path count stops before the positions:
// "98df:M1,2/M3,4X5,6;7,8" gives 2 paths and 2 numbers. The cut stays in the line, so counting the
// same line again gives 0 numbers.
void countLine(char* line, int& paths, int& numbers)
{
    char* numberPart = std::strchr(line, 'X');
    if (numberPart != nullptr)
        *numberPart++ = '\0';
    const char* colon = std::strchr(line, ':');
    paths = colon == nullptr ? 0 : countParts(colon, '/');
    numbers = numberPart == nullptr ? 0 : countParts(numberPart, ';');
}

QString folderFilePath(const char* folder, const char* format, uint16_t code)
{
    char name[32];
    std::snprintf(name, sizeof name, format, static_cast<unsigned>(code));
    const std::string path = dataFolderPath(folder);
    if (path.empty())
        return {};
    return QString::fromStdString(path) + u'/' + QLatin1StringView(name);
}

// Fills the catalog from the kanji data lines of the file; false when it cannot be opened.
bool buildKvgCatalog(LArray& catalog, const std::string& path, char* buffer)
{
    catalog.RemoveItemsAfter(0);
    CZFile file(path.c_str());
    if (file.OpenRead(kReadBuffer) < 0)
        return false;
    int previousEnd = 0;
    for (;;) {
        // Taken before the read, because find() later seeks back to the first byte of the line.
        const int64_t start = file.position();
        const int64_t length = file.ReadLine(buffer, kKvgLineBufferSize);
        if (length < 0)
            break;
        const int end = file.GetCharAt(file.position() - 1);
        if (length == 0) {
            // The LF of a CR LF pair ends the line before it; only a truly empty line ends
            // the index.
            if (previousEnd == '\r' && end == '\n' && file.position() - start == 1) {
                // Remembering the LF lets a blank line right after the pair count as truly empty
                // and end the index.
                previousEnd = end;
                continue;
            }
            break;
        }
        previousEnd = end;
        if (std::strchr(buffer, ':') == nullptr) {
            qCWarning(lcStrokeOrder, "kvgDataForCode: no (:) at item %ld  ",
                static_cast<long>(catalog.GetCount()));
            continue;
        }
        unsigned code = 0;
        // The scan stops at the ':', so "98df:M..." gives 0x98df.
        if (std::sscanf(buffer, "%X", &code) != 1) {
            qCWarning(lcStrokeOrder, "kvgDataForCode: no (XX) at item %ld  ",
                static_cast<long>(catalog.GetCount()));
            continue;
        }
        const KvgCatalogEntry entry { static_cast<uint16_t>(code), start };
        catalog.AddItem(&entry, sizeof entry);
    }
    file.Close();
    return true;
}

} // namespace

KvgLineIndex::KvgLineIndex()
    : mCatalog(std::make_unique<LArray>(kCatalogRoom,
        static_cast<uint32_t>(sizeof(KvgCatalogEntry)), std::make_unique<UComparator>(), true))
{
}

KvgLineIndex::~KvgLineIndex() = default;

void KvgLineIndex::clear()
{
    mCatalog->RemoveItemsAfter(0);
    mPath.clear();
}

bool KvgLineIndex::find(const std::string& path, uint16_t code, char* buffer)
{
    if (path.empty())
        return false;
    // With error codes a missing file makes the lookup fail instead of throwing; the index built
    // so far is kept.
    std::error_code timeError;
    std::error_code sizeError;
    const auto modified = std::filesystem::last_write_time(path, timeError);
    const auto size = std::filesystem::file_size(path, sizeError);
    if (timeError || sizeError)
        return false;
    if (path != mPath || modified != mModified || size != mSize) {
        // Has to come before the assignments, since clear() also empties mPath.
        clear();
        mPath = path;
        mModified = modified;
        mSize = size;
    }
    // A file without usable lines is read again at the next lookup.
    if (mCatalog->GetCount() == 0 && !buildKvgCatalog(*mCatalog, path, buffer))
        return false;
    // The offset is only a filler: the search goes by the code. Index 0 means no match.
    KvgCatalogEntry key { code, 0 };
    const int32_t index = mCatalog->FindIndex(&key, sizeof key);
    if (index == 0)
        return false;
    KvgCatalogEntry entry;
    mCatalog->GetItem(index, &entry);
    CZFile file(path.c_str());
    if (file.OpenRead(kReadBuffer) < 0)
        return false;
    // A line that reads back empty counts as not found, like a failed seek.
    const bool found
        = file.Seek(entry.offset) == 0 && file.ReadLine(buffer, kKvgLineBufferSize) >= 1;
    file.Close();
    return found;
}

// Worked out again at each FindLine, so a data file that appears or vanishes in the data folder
// changes the path, and with it the index, at the next lookup.
std::string KVGDataBase::dataFilePath() const
{
    const char* name = mDatabaseID == 13 ? "kvg_data-2013"
        : mDatabaseID == 15              ? "kvg_data-2015"
                                         : nullptr;
    if (name != nullptr) {
        const std::string path = dataFolderPath(name);
        if (isRegularFile(path))
            return path;
    }
    return bundledDataPath();
}

bool KVGDataBase::FindLine(uint16_t code, char* buffer)
{
    return mIndex.find(dataFilePath(), code, buffer);
}

void KVGDataBase::SetDatabase(int id)
{
    mDatabaseID = id;
    mIndex.clear();
}

bool findKvgLine(uint16_t code, char* buffer)
{
    static KvgLineIndex index;
    return index.find(bundledDataPath(), code, buffer);
}

QString kvgFilePath(uint16_t code)
{
    return folderFilePath("kvg", "0%x.kvg", code);
}

QString kvgSvgFilePath(uint16_t code)
{
    return folderFilePath("kvg-2015-all", "%05x.svg", code);
}

// Both lines are cut in place, so they must be writable and separate: the same buffer passed twice
// would have lost its 'X' by the second count.
KvgLineCounts compareKvgLines(char* lineA, char* lineB)
{
    KvgLineCounts counts;
    if (lineA == nullptr || lineB == nullptr)
        return counts;
    countLine(lineA, counts.pathsA, counts.numbersA);
    countLine(lineB, counts.pathsB, counts.numbersB);
    return counts;
}

void kvgPrepare() { }
