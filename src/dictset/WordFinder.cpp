/*
 * Looks up a key by reading the file's lines in order and keeping the longest headword that begins
 * it. FindLine calls Prepare, which loads the file through LoadCatalog, then takes the part to
 * read from FindRange and offers the lines it passes to AddCatalogEntry. mCount is both the
 * catalog's length and the finder's state. The narrowing relies on lines sorted by the values of
 * their first two bytes. FindLine changes the catalog and nothing here locks it, so calls on one
 * finder must not overlap.
 */
#include "dictset/WordFinder.h"

#include <cstring>
#include <filesystem>
#include <string_view>

#include <QFile>

#include "dictset/DictSetLogging.h"
#include "dictset/ReverseFileBuild.h"
#include "util/files/FilePaths.h"
#include "util/text/CharClasses.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTwoIdeographicSpacesUtf8 = "\xE3\x80\x80\xE3\x80\x80";
constexpr int64_t kCatalogStepUnit = 1024;

// At most size - 1 of the count bytes at source, whole characters only, and a NUL.
int64_t copyWholeBytes(char* destination, const char* source, int64_t count, int64_t size)
{
    if (!destination || size < 1)
        return 0;
    int64_t copied = 0;
    while (copied < count && source[copied] != '\0') {
        // A lead byte that is the last of count is taken alone, so nothing past count is read.
        // With size 4, a second double-byte character does not fit beside the NUL, and 2 bytes are
        // copied.
        const int64_t width = isDoubleByteLead(source + copied) && copied + 1 < count ? 2 : 1;
        if (copied + width > size - 1)
            break;
        std::memcpy(destination + copied, source + copied, static_cast<size_t>(width));
        copied += width;
    }
    destination[copied] = '\0';
    return copied;
}

bool isLineEnd(char byte)
{
    return byte == '\r' || byte == '\n' || byte == '\0';
}

} // namespace

int64_t copyWholeChars(char* destination, const char* line, int64_t size)
{
    if (!line)
        return copyWholeBytes(destination, "", 0, size);
    return copyWholeBytes(destination, line, static_cast<int64_t>(std::strlen(line)), size);
}

int64_t keyLinePrefixLength(const char* key, const char* line, char* keyStop, char* lineStop)
{
    int64_t passed = 0;
    while (key[passed] != '\0' && key[passed] == line[passed]) {
        if (isDoubleByteLead(key + passed)) {
            if (key[passed + 1] == '\0' || key[passed + 1] != line[passed + 1])
                break;
            passed += 2;
        } else {
            ++passed;
        }
    }
    const auto stopAt = [](const char* text) {
        return *text != '\0' && sjisDelimiterClass(text) != 0 ? '\0' : *text;
    };
    if (keyStop)
        *keyStop = stopAt(key + passed);
    if (lineStop)
        *lineStop = stopAt(line + passed);
    return passed;
}

bool endsWithSingleStop(const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    return length > 0 && text[length - 1] == '.' && (length == 1 || text[length - 2] != '.');
}

WordFinder::WordFinder(std::string path)
    : mPath(std::move(path))
{
}

bool WordFinder::Prepare()
{
    if (mCount == 0 || !mLoaded)
        LoadCatalog();
    return mCount > 0;
}

void WordFinder::BuildWhenStale() const
{
    const std::string source = mSource ? mSource() : std::string();
    std::error_code error;
    if (source.empty() || !fs::is_regular_file(source, error))
        return;
    const bool missing = fileSize(mPath.c_str()) < 1;
    if (!missing && fs::last_write_time(source, error) <= fs::last_write_time(mPath, error))
        return;
    qCInfo(lcDictSet) << "Building" << mPath.c_str() << "from" << source.c_str();
    // The outcome is not checked here: LoadFile, which runs next, judges the file by its size.
    createTranslDict(source, mPath);
}

bool WordFinder::LoadFile()
{
    QFile file(QString::fromStdString(mPath));
    mText = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    mLoaded = mText.size() >= kMinimumFileSize;
    if (!mLoaded)
        mText.clear();
    return mLoaded;
}

bool WordFinder::LoadCatalog()
{
    if (mCount < 0 || mPath.empty()) {
        mCount = -1;
        return false;
    }
    // Only before the first catalog: a reload after Close does not look at the source again.
    if (mCount == 0)
        BuildWhenStale();
    if (mLoaded || LoadFile()) {
        // A file that changed since its catalog was made starts a new one.
        if (mCount == 0 || mCatalogedSize != mText.size()) {
            mCatalogedSize = mText.size();
            mOffsets[0] = 0;
            mKeys[0] = { mText[0], mText[1] };
            mCount = 1;
            // The size's share per entry, rounded down to whole units, plus one unit: always more
            // than that share, so the catalog can span the file. 10,000,000 bytes give 5000, then
            // 4096, then 5120, at most 1954 entries.
            mStep = mText.size() / kCatalogCapacity / kCatalogStepUnit * kCatalogStepUnit
                + kCatalogStepUnit;
        }
        return true;
    }
    qCWarning(lcDictSet) << "Reverse translation file unusable:" << mPath.c_str();
    mCount = -1;
    return false;
}

void WordFinder::Close()
{
    mText = QByteArray();
    mLoaded = false;
}

WordFinder::Range WordFinder::FindRange(const char* key) const
{
    int64_t remembered = 0;
    // An equal prefix does not move the start, as lines with it may lie before the catalogued one.
    // With A at 0, C at 5000, F at 11000 and K at 17000, D gives 5000 to 17000 and F gives 5000 to
    // the end of the file.
    for (int64_t i = 1; i < mCount; ++i) {
        const int order = std::memcmp(key, mKeys[static_cast<size_t>(i)].data(), 2);
        if (order > 0) {
            remembered = i;
        } else if (order < 0) {
            const int64_t end = i + 1 < mCount ? mOffsets[static_cast<size_t>(i + 1)] : -1;
            return { mOffsets[static_cast<size_t>(remembered)], end };
        }
    }
    // No entry sorts after the key: the whole file is read, and the catalog can grow on the way.
    return {};
}

void WordFinder::AddCatalogEntry(const char* prefix, int64_t offset)
{
    if (mCount < 1 || mCount >= kCatalogCapacity)
        return;
    const auto last = static_cast<size_t>(mCount - 1);
    // Lines read again lie before this bound and drop out, so the offsets stay in rising order,
    // which FindRange needs.
    if (offset < mOffsets[last] + mStep || std::memcmp(prefix, mKeys[last].data(), 2) == 0)
        return;
    mOffsets[last + 1] = offset;
    mKeys[last + 1] = { prefix[0], prefix[1] };
    ++mCount;
}

int64_t WordFinder::FindLine(const char* key, int16_t* fitLength, char* out, int64_t outSize)
{
    if (fitLength)
        *fitLength = 0;
    if (!out || outSize < 1)
        return 0;
    out[0] = '\0';
    if (!key || key[0] == '\0' || !Prepare())
        return 0;
    const Range range = FindRange(key);
    const char* text = mText.constData();
    const int64_t size = mText.size();
    int64_t best = 0;
    bool bestEndsWithStop = false;
    int64_t copied = 0;
    char line[kLineCapacity];
    for (int64_t offset = range.start; offset < size;) {
        int64_t end = offset;
        while (end < size && !isLineEnd(text[end]))
            ++end;
        // An empty line ends the search, so the file must part its lines with a single byte: the
        // \n of a \r\n pair would count as an empty line.
        if (end == offset)
            break;
        if (end - offset >= 2)
            AddCatalogEntry(text + offset, offset);
        if (range.end >= 0 && offset > range.end)
            break;
        copyWholeBytes(line, text + offset, end - offset, sizeof line);
        const int64_t common = keyLinePrefixLength(key, line, nullptr, nullptr);
        // The headword must end where the match does: for the key 日本語学 the line 日本人 agrees for 4
        // bytes, but 人 stands there and the line is refused.
        if (common > 0 && common >= best && sjisDelimiterClass(line + common) != 0) {
            const bool endsWithStop = endsWithSingleStop(line);
            if (common > best || (endsWithStop && !bestEndsWithStop)) {
                best = common;
                bestEndsWithStop = endsWithStop;
                copied = copyWholeChars(out, line, outSize);
            }
        }
        offset = end + 1;
    }
    if (fitLength)
        *fitLength = static_cast<int16_t>(best);
    if (copied > 0) {
        char* spaces = static_cast<char*>(
            memmem(out, static_cast<size_t>(copied), kTwoIdeographicSpacesUtf8.data(), 6));
        // Six bytes replace six, so copied still holds; only the first such pair is changed.
        if (spaces)
            std::memset(spaces, ' ', kTwoIdeographicSpacesUtf8.size());
    }
    return copied;
}
