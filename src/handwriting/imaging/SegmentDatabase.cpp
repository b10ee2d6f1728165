/*
 * Converts segment sets between memory and a flat byte stream, field by field, so the layout does
 * not depend on the machine's byte order. The database functions open the file and go through the
 * sets; the set functions handle a header, then each segment record followed by its links. The
 * stream has no markers between these parts: nSegms and the two link counts alone tell the reader
 * where the next part begins. Writer and reader must therefore change together, and reading stops
 * at the first error.
 */
#include "handwriting/imaging/SegmentDatabase.h"

#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/RunningStat.h"
#include "util/files/ReplacementFile.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <new>

namespace {

// The two header functions use bytes 0 to 13, so the struct has to stay 14 bytes long.
constexpr size_t kHeaderSize = sizeof(KanjiSegmentsHeader);

void headerToBytes(const KanjiSegmentsHeader& header, uint8_t* bytes)
{
    const uint8_t counts[]
        = { header.nSegms, header.horiz, header.verti, header.dia45, header.di135 };
    std::copy(std::begin(counts), std::end(counts), bytes);
    std::copy(std::begin(header.endHistogram), std::end(header.endHistogram), bytes + 5);
    bytes[10] = header.nodes;
    bytes[11] = header.meanLen;
    qToLittleEndian<int16_t>(header.kanjiNumber, bytes + 12);
}

void headerFromBytes(const uint8_t* bytes, KanjiSegmentsHeader& header)
{
    header.nSegms = bytes[0];
    header.horiz = bytes[1];
    header.verti = bytes[2];
    header.dia45 = bytes[3];
    header.di135 = bytes[4];
    std::copy(bytes + 5, bytes + 10, std::begin(header.endHistogram));
    header.nodes = bytes[10];
    header.meanLen = bytes[11];
    header.kanjiNumber = qFromLittleEndian<int16_t>(bytes + 12);
}

bool readExactly(QIODevice& file, uint8_t* bytes, qint64 size)
{
    // A read error (-1) and an early end of the data both fail this comparison.
    return file.read(reinterpret_cast<char*>(bytes), size) == size;
}

bool writeExactly(QIODevice& file, const uint8_t* bytes, qint64 size)
{
    return file.write(reinterpret_cast<const char*>(bytes), size) == size;
}

} // namespace

void segmentToBytes(const StrokeSegment& segment, uint8_t* bytes)
{
    // Clearing first gives every byte that is not assigned below a defined value.
    std::memset(bytes, 0, kSegmentRecordSize);
    bytes[0] = segment.dirClass;
    bytes[1] = segment.len;
    bytes[2] = segment.shape;
    bytes[3] = segment.reserved;
    qToLittleEndian<int32_t>(segment.startPt.x, bytes + 4);
    qToLittleEndian<int32_t>(segment.startPt.y, bytes + 8);
    qToLittleEndian<int32_t>(segment.endPt.x, bytes + 12);
    qToLittleEndian<int32_t>(segment.endPt.y, bytes + 16);
    bytes[20] = segment.term1;
    bytes[21] = segment.term2;
    // Negative ranks survive the round trip: -1 is stored as 255, and the int8_t cast in
    // segmentFromBytes turns it back into -1.
    bytes[22] = static_cast<uint8_t>(segment.rankX);
    bytes[23] = static_cast<uint8_t>(segment.rankY);
    bytes[24] = segment.nLinks1;
    bytes[25] = segment.nLinks2;
    std::memcpy(bytes + 26, segment.padding, sizeof segment.padding);
    // Bytes 32..39 held the in-memory address of the link list: zeros, never an address.
}

void segmentFromBytes(const uint8_t* bytes, StrokeSegment& segment)
{
    segment.dirClass = bytes[0];
    segment.len = bytes[1];
    segment.shape = bytes[2];
    segment.reserved = bytes[3];
    segment.startPt
        = { qFromLittleEndian<int32_t>(bytes + 4), qFromLittleEndian<int32_t>(bytes + 8) };
    segment.endPt
        = { qFromLittleEndian<int32_t>(bytes + 12), qFromLittleEndian<int32_t>(bytes + 16) };
    segment.term1 = bytes[20];
    segment.term2 = bytes[21];
    segment.rankX = static_cast<int8_t>(bytes[22]);
    segment.rankY = static_cast<int8_t>(bytes[23]);
    segment.nLinks1 = bytes[24];
    segment.nLinks2 = bytes[25];
    std::memcpy(segment.padding, bytes + 26, sizeof segment.padding);
    // A list left from earlier use would not match the counts just read; readKanjiSegments
    // attaches the new one afterwards.
    segment.links.reset();
}

int writeKanjiSegments(const KanjiSegments& set, QIODevice& file)
{
    uint8_t header[kHeaderSize];
    headerToBytes(set, header);
    if (!writeExactly(file, header, kHeaderSize))
        return kSegmentDbShort;
    // The header already holds nSegms, and the reader expects that many records, so callers must
    // keep it equal to the number of segments in the list.
    for (int i = 0; i < set.nSegms && i < static_cast<int>(set.segments.size()); ++i) {
        const StrokeSegment& segment = set.segments[static_cast<size_t>(i)];
        uint8_t record[kSegmentRecordSize];
        segmentToBytes(segment, record);
        if (!writeExactly(file, record, kSegmentRecordSize))
            return kSegmentDbShort;
        // Link bytes as many as the counts say, zeros for entries the list lacks.
        std::vector<uint8_t> links(static_cast<size_t>(segment.nLinks1) + segment.nLinks2, 0);
        // The smaller size limits the copy, so surplus entries in the list are not written. Counts
        // of 2 and 1 with two entries give three bytes, the last being 0.
        const std::span<const int8_t> entries = segment.linkEntries();
        std::copy_n(entries.begin(), std::min(entries.size(), links.size()), links.begin());
        if (!links.empty() && !writeExactly(file, links.data(), static_cast<qint64>(links.size())))
            return kSegmentDbShort;
    }
    return 0;
}

int readKanjiSegments(KanjiSegments& set, QIODevice& file)
{
    uint8_t header[kHeaderSize];
    if (!readExactly(file, header, kHeaderSize))
        return kSegmentDbShort;
    headerFromBytes(header, set);
    try {
        // Replaces whatever the set held before. The count comes from a single byte, so it is at
        // most 255.
        set.segments.assign(set.nSegms, StrokeSegment {});
    } catch (const std::bad_alloc&) {
        set.segments.clear();
        return kSegmentDbNoMemory;
    }
    for (StrokeSegment& segment : set.segments) {
        uint8_t record[kSegmentRecordSize];
        if (!readExactly(file, record, kSegmentRecordSize))
            return kSegmentDbShort;
        segmentFromBytes(record, segment);
        // Widened before adding, as two byte counts can reach 510.
        const size_t linkCount = static_cast<size_t>(segment.nLinks1) + segment.nLinks2;
        if (linkCount == 0)
            continue;
        segment.links = std::make_unique<int8_t[]>(linkCount);
        // On failure here the set keeps its header and the segments read so far; callers have to
        // go by the return code.
        if (!readExactly(file, reinterpret_cast<uint8_t*>(segment.links.get()),
                static_cast<qint64>(linkCount)))
            return kSegmentDbShort;
    }
    return 0;
}

int readSegmentSets(KDL& db, QIODevice& file)
{
    static constexpr const char* kNames[]
        = { "segms", "horiz", "verti", "dia45", "di135", "nodes" };
    std::array<RunningStat, 6> stats {};
    int maxSegm = 0;
    int maxNode = 0;
    int result = 0;
    // A negative count is treated as 0. After a failed read the list still has its full size, so
    // its length does not tell how many sets were read.
    db.sets.resize(static_cast<size_t>(std::max(db.count, 0)));
    for (KanjiSegments& set : db.sets) {
        result = readKanjiSegments(set, file);
        // Leaving before the statistics are updated keeps the incomplete set out of them.
        if (result != 0)
            break;
        maxSegm = std::max<int>(maxSegm, set.nSegms);
        maxNode = std::max<int>(maxNode, set.nodes);
        // The order must match kNames, because both are indexed by k when printing.
        const int values[] = { set.nSegms, set.horiz, set.verti, set.dia45, set.di135, set.nodes };
        for (size_t k = 0; k < stats.size(); ++k)
            stats[k].Add(values[k]);
    }
    imagingPrint("KDL statistics: maxSegm=%d maxNode=%d\n", maxSegm, maxNode);
    for (size_t k = 0; k < stats.size(); ++k) {
        // The Add calls above pass no varianceOut and so do not store a variance; without this
        // call StdDev would return 0.
        stats[k].Variance();
        imagingPrint(
            "%s  %6.1f %6.1f \n", kNames[k], double(stats[k].Mean()), double(stats[k].StdDev()));
    }
    return result;
}

int readSegmentDatabase(KDL& db, const QString& path)
{
    if (path.isNull())
        return kSegmentDbNoPath;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kSegmentDbCannotOpen;
    return readSegmentSets(db, file);
}

int writeSegmentDatabase(const KDL& db, const QString& path)
{
    if (path.isNull())
        return kSegmentDbNoPath;
    // QSaveFile writes to a temporary file, so the early returns below leave an existing database
    // as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return kSegmentDbCannotOpen;
    // The smaller of count and list size is written. The number is not stored, so whoever reads
    // the file must set db.count to match.
    const size_t count = std::min(static_cast<size_t>(std::max(db.count, 0)), db.sets.size());
    for (size_t i = 0; i < count; ++i) {
        if (writeKanjiSegments(db.sets[i], file) != 0)
            return kSegmentDbShort;
    }
    // A failed commit is reported with the same code as a short write.
    return commitSaveFile(file) ? 0 : kSegmentDbShort;
}
