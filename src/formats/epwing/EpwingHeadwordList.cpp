/*
 * Finds where each entry's text starts in a book's word indexes and keeps those positions in a
 * small binary file. A build takes the start pages of up to three indexes, descends each page tree
 * to its first leaf, then reads leaf after leaf in page order and gathers the text positions, one
 * copy of each. Pages come through a reader interface, so the same walk runs over the library's
 * file layer or over a buffer in memory. The positions are packed into fixed-size records and
 * written; later they are loaded back and turned into plain text one at a time.
 */
#include "formats/epwing/EpwingHeadwordList.h"

#include <algorithm>
#include <cstring>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <eb/zio.h>

#include "formats/epwing/EBook.h"
#include "formats/epwing/EBookLogging.h"
#include "util/files/DataFolder.h"
#include "util/files/ReplacementFile.h"

// Counts builds as they start, whether or not they succeed; writeEpwingHeadwordList starts none
// once it reaches kMaxHeadwordListBuilds.
std::atomic<int> gEpwingHeadwordListBuilds = 0;

namespace {

// These three are bits of a page's first byte and are tested with a mask.
constexpr uint8_t kLeafPage = 0x80;
constexpr uint8_t kLastLeafPage = 0x20;
constexpr uint8_t kGroupEntries = 0x10;
// These three are whole values of an entry's first byte, found only on leaves with kGroupEntries
// set, and are compared for equality.
constexpr uint8_t kSingleEntry = 0x00;
constexpr uint8_t kGroupStart = 0x80;
constexpr uint8_t kGroupMember = 0xC0;
// Non-leaf pages deeper than this are taken for a loop in a broken book.
constexpr int kMaxIndexDepth = 32;

int32_t bigEndian32(const uint8_t* bytes)
{
    return qFromBigEndian<int32_t>(bytes);
}

// Reads six bytes, which the caller must have checked to lie inside the page: 00 00 01 02 00 10
// gives page 258, offset 16.
HeadwordPosition textPositionAt(const uint8_t* bytes)
{
    return { bigEndian32(bytes), qFromBigEndian<uint16_t>(bytes + 4) };
}

// The first four bytes of a page, so entries start at byte 4. An entryLength of 0 on a leaf
// without groups means each entry carries its own key length.
struct PageHeader {
    uint8_t flags;
    uint8_t entryLength;
    int count;
};

PageHeader headerOf(const IndexPageReader::Page& page)
{
    return { page[0], page[1], qFromBigEndian<uint16_t>(page.data() + 2) };
}

// The walk over one index: the positions found and the figures of the closing log line.
class IndexWalk {
public:
    IndexWalk(IndexPageReader& reader, const QString& listPath)
        : mReader(reader)
        , mListPath(listPath)
    {
        mSeen.reserve(100000);
    }

    // The tree serves only to find the first leaf; from there pages are taken by rising number.
    // The index ends at the leaf flagged last, at a page that is unreadable or no leaf, or at a
    // broken one. Positions found before that are kept.
    void walk(int32_t startPage)
    {
        std::optional<int32_t> leaf = firstLeaf(startPage, 0);
        if (!leaf)
            return;
        mInGroup = false;
        IndexPageReader::Page page {};
        for (int32_t number = *leaf;; ++number) {
            if (!mReader.readPage(number, page) || !(page[0] & kLeafPage))
                return;
            mMaxPage = std::max(mMaxPage, number);
            if (!handleLeaf(page))
                return;
            if (page[0] & kLastLeafPage)
                return;
        }
    }

    std::vector<HeadwordPosition> takePositions() { return std::move(mOrder); }

    void logSummary() const
    {
        qCInfo(lcEPWING, "eb_saveOffsets: max_page =%d max_entry_index =%d total_entries =%lld  %s",
            mMaxPage, mMaxEntryIndex, static_cast<long long>(mTotalEntries), qPrintable(mListPath));
    }

private:
    // Depth-first: the first child that leads to a leaf wins, and a child that leads nowhere gives
    // way to the next. Nothing is returned when a page can't be read or the depth limit is passed.
    std::optional<int32_t> firstLeaf(int32_t number, int depth)
    {
        IndexPageReader::Page page {};
        if (depth > kMaxIndexDepth || !mReader.readPage(number, page))
            return std::nullopt;
        if (page[0] & kLeafPage)
            return number;
        const PageHeader header = headerOf(page);
        const int entrySize = header.entryLength + 4;
        // An entry is a key followed by a four-byte child page number. With entryLength 6 the
        // entries are 10 bytes apart, and the first child number sits at bytes 10 to 13.
        for (int i = 0, at = 4; i < header.count; ++i, at += entrySize) {
            if (at + entrySize > kIndexPageSize)
                return std::nullopt;
            if (std::optional<int32_t> leaf
                = firstLeaf(bigEndian32(page.data() + at + header.entryLength), depth + 1))
                return leaf;
        }
        return std::nullopt;
    }

    void add(HeadwordPosition position)
    {
        // The sorted vector answers whether the position is known, while mOrder keeps the order of
        // first sight, which is the order of the list.
        const auto at = std::lower_bound(mSeen.begin(), mSeen.end(), position);
        if (at != mSeen.end() && *at == position)
            return;
        mSeen.insert(at, position);
        mOrder.push_back(position);
    }

    void logBroken(const char* format) const
    {
        qCWarning(lcEPWING, format, static_cast<long>(mTotalEntries), qPrintable(mListPath));
    }

    // False when the page is broken, which ends the index.
    bool handleLeaf(const IndexPageReader::Page& page)
    {
        const PageHeader header = headerOf(page);
        mMaxEntryIndex = std::max(mMaxEntryIndex, header.count);
        const uint8_t* bytes = page.data();
        int at = 4;
        for (int i = 0; i < header.count; ++i, ++mTotalEntries) {
            if (!(header.flags & kGroupEntries)) {
                // Without groups, an entry is the key, six bytes of text position and six more
                // that are skipped. An entryLength of 8 gives 20 bytes with the position at 8; an
                // entryLength of 0 and a length byte of 5 give 18 bytes with the position at 6.
                const int keyLength = header.entryLength ? header.entryLength : bytes[at];
                const int keyStart = header.entryLength ? at : at + 1;
                const int size = header.entryLength ? keyLength + 12 : keyLength + 13;
                if (at + size > kIndexPageSize)
                    return false;
                add(textPositionAt(bytes + keyStart + keyLength));
                at += size;
                continue;
            }
            // The type and key length bytes must both be inside the page before they are read.
            if (at + 2 > kIndexPageSize) {
                logBroken(" Error EB_SIZE_PAGE <  offset + 2  total_entries =%ld   %s");
                return false;
            }
            const uint8_t type = bytes[at];
            const int keyLength = bytes[at + 1];
            if (type == kSingleEntry || type == kGroupMember) {
                if (at + keyLength + 14 > kIndexPageSize) {
                    logBroken(type == kSingleEntry
                            ? " Error EB_SIZE_PAGE < offset + entry_length + 14  total_entries "
                              "=%ld   %s"
                            : " Error EB_SIZE_PAGE < offset + 14  total_entries =%ld   %s");
                    return false;
                }
                if (type == kSingleEntry)
                    mInGroup = false;
                // A member with no group start before it adds no position, but its bytes are still
                // stepped over so that the next entry is read from the right place.
                if (type == kSingleEntry || mInGroup)
                    add(textPositionAt(bytes + at + 2 + keyLength));
                at += keyLength + 14;
            } else if (type == kGroupStart) {
                if (at + keyLength + 4 > kIndexPageSize) {
                    logBroken(" Error EB_SIZE_PAGE <  offset +  entry_length + 4  total_entries "
                              "=%ld   %s");
                    return false;
                }
                // A group start adds no position itself; it only lets the members after it count.
                mInGroup = true;
                at += keyLength + 4;
            } else {
                logBroken(" Error Unknown group ID  total_entries =%ld   %s");
                return false;
            }
        }
        return true;
    }

    IndexPageReader& mReader;
    QString mListPath;
    std::vector<HeadwordPosition> mSeen; // sorted
    std::vector<HeadwordPosition> mOrder;
    // Lives across pages, so a group begun on one leaf can go on with members on the next; walk
    // clears it for each index.
    bool mInGroup = false;
    int32_t mMaxPage = 0;
    int mMaxEntryIndex = 0;
    int64_t mTotalEntries = 0;
};

// Pages of the selected subbook's text file, through the library's file layer, which also
// reads compressed text files.
class ZioPageReader : public IndexPageReader {
public:
    explicit ZioPageReader(Zio* zio)
        : mZio(zio)
    {
    }

    // Pages count from 1, so page 1 is at byte 0. The library lock covers the seek and the read
    // together and is released after each page, not held for the whole walk.
    bool readPage(int32_t number, Page& page) override
    {
        if (number < 1)
            return false;
        const auto library = EBook::holdLibrary();
        const off_t at = off_t(number - 1) * kIndexPageSize;
        if (at + kIndexPageSize > mZio->file_size || zio_lseek(mZio, at, SEEK_SET) != at)
            return false;
        return zio_read(mZio, reinterpret_cast<char*>(page.data()), page.size())
            == ssize_t(page.size());
    }

private:
    // Belongs to the subbook, which must outlive the reader.
    Zio* mZio;
};

bool folderIsWritable(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

} // namespace

IndexPageReader::~IndexPageReader() = default;

BufferPageReader::BufferPageReader(QByteArray bytes)
    : mBytes(std::move(bytes))
{
}

bool BufferPageReader::readPage(int32_t number, Page& page)
{
    const qsizetype at = qsizetype(number - 1) * kIndexPageSize;
    if (number < 1 || at + kIndexPageSize > mBytes.size())
        return false;
    std::memcpy(page.data(), mBytes.constData() + at, page.size());
    return true;
}

// One walk serves all the indexes, so a position met in an earlier one is not repeated by a later
// one. A start page of 0 or less skips that index.
std::vector<HeadwordPosition> collectHeadwordPositions(
    IndexPageReader& reader, std::span<const int32_t> startPages, const QString& listPath)
{
    IndexWalk walk(reader, listPath);
    for (const int32_t start : startPages) {
        if (start > 0)
            walk.walk(start);
    }
    walk.logSummary();
    return walk.takePositions();
}

QString epwingHeadwordListPath(const EBook& book)
{
    const EB_Subbook* subbook = book.activeSubbook();
    EB_Book* record = const_cast<EBook&>(book).book(); // the record's getters take no const
    if (!subbook || !record->path)
        return {};
    const QString bookFolder = QFile::decodeName(record->path);
    const QString name = book.directoryName() + QStringLiteral(".ldx");
    if (folderIsWritable(bookFolder))
        return bookFolder == u"/" ? bookFolder + name : bookFolder + u'/' + name;
    // A mounted disc or a system folder: the list goes to the data folder.
    return dataFolderHeadwordListPath(bookFolder, name);
}

// The hash of the canonical path keeps apart books whose folders share a name. gDataFolder is
// joined without a separator, so it must end in one.
QString dataFolderHeadwordListPath(const QString& bookFolder, const QString& listName)
{
    const QString canonical = QFileInfo(bookFolder).canonicalFilePath();
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(10));
    return QString::fromStdString(gDataFolder) + QStringLiteral("epwing/")
        + QFileInfo(bookFolder).fileName() + u'-' + hash + u'-' + listName;
}

// Each record holds the page in four bytes and the offset in two, little-endian, unlike the index
// pages: page 258, offset 16 becomes 02 01 00 00 10 00. readHeadwordList must match this layout.
QByteArray headwordListBytes(std::span<const HeadwordPosition> positions)
{
    QByteArray bytes(qsizetype(positions.size()) * kHeadwordRecordSize, '\0');
    char* at = bytes.data();
    for (const HeadwordPosition& position : positions) {
        qToLittleEndian<int32_t>(position.page, at);
        qToLittleEndian<uint16_t>(uint16_t(position.offset), at + 4);
        at += kHeadwordRecordSize;
    }
    return bytes;
}

// A file that can't be opened gives an empty list, and an incomplete record at the end is dropped.
std::vector<HeadwordPosition> readHeadwordList(const QString& listPath)
{
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<HeadwordPosition> positions;
    positions.reserve(size_t(bytes.size() / kHeadwordRecordSize));
    for (qsizetype at = 0; at + kHeadwordRecordSize <= bytes.size(); at += kHeadwordRecordSize) {
        const char* record = bytes.constData() + at;
        positions.push_back(
            { qFromLittleEndian<int32_t>(record), qFromLittleEndian<uint16_t>(record + 4) });
    }
    return positions;
}

// Returns the number of positions written, or 0 when nothing was built or saved. An index without
// entries also gives 0, though its empty file is committed.
int64_t writeEpwingHeadwordList(EBook& book, const QString& listPath)
{
    EB_Subbook* subbook = book.book()->subbook_current;
    if (listPath.isEmpty() || !book.activeSubbook() || !subbook)
        return 0;
    if (gEpwingHeadwordListBuilds.load() >= kMaxHeadwordListBuilds)
        return 0;
    ++gEpwingHeadwordListBuilds;
    const int32_t startPages[] = { subbook->word_alphabet.start_page, subbook->word_kana.start_page,
        subbook->word_asis.start_page };
    QDir().mkpath(QFileInfo(listPath).absolutePath());
    // Opened before the walk, so an unwritable target fails before any page is read. QSaveFile
    // leaves an existing list in place until the commit.
    QSaveFile file(listPath);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcEPWING) << "Cannot write the headword list" << listPath;
        return 0;
    }
    ZioPageReader reader(&subbook->text_zio);
    const std::vector<HeadwordPosition> positions
        = collectHeadwordPositions(reader, startPages, listPath);
    file.write(headwordListBytes(positions));
    if (!commitSaveFile(file)) {
        qCWarning(lcEPWING) << "Cannot write the headword list" << listPath;
        return 0;
    }
    return int64_t(positions.size());
}

QString plainTextAtPosition(EBook& book, int32_t page, int32_t offset)
{
    // Only the text position is set; the other fields of the hit stay zero.
    EB_Hit hit {};
    hit.text = { page, offset };
    return book.getPlainTextForHit(hit);
}
