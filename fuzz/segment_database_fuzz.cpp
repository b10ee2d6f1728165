// Feeds arbitrary bytes to the kanjidb.dat reader as a file of 64 sets: counts and link
// lengths come from the bytes, so no set may read past its data, a short file must end with
// -3, and whatever was read must compare, analyse and write back within its counts.

#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/SegmentDatabase.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(
        reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    KDL db;
    db.count = 64;
    ImagingOutputCapture quiet;
    const int result = readSegmentSets(db, file);
    if (result != 0 && result != kSegmentDbShort)
        std::abort();
    if (result == kSegmentDbShort && file.bytesAvailable() > 0)
        std::abort();
    // Only the sets read whole go on: the set where reading stopped is padded with blank
    // segments up to its count, and analysing 255 of them would make every short input as
    // slow as a long one.
    size_t whole = 0;
    QBuffer again(&bytes);
    again.open(QIODevice::ReadOnly);
    for (KanjiSegments scratch; whole < db.sets.size() && readKanjiSegments(scratch, again) == 0;)
        ++whole;
    QBuffer copy;
    copy.open(QIODevice::WriteOnly);
    for (KanjiSegments& set : std::span(db.sets).first(whole)) {
        if (writeKanjiSegments(set, copy) != 0)
            std::abort();
        kanjiSegmentsDistance(set, db.sets.front(), 255);
        set.Analyze();
    }
    return 0;
}
