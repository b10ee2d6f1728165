#pragma once

// kanjidb.dat, the developer segment database: the sets of a KDL in order, with no file
// header and no count. Each set is its 14 header bytes, then per segment its 40 bytes and its
// nLinks1 + nLinks2 link bytes, little-endian. The pointer-sized field of a segment is
// written as zeros and ignored when read. Set i describes kanji number i.
//
//   KDL db;
//   db.count = 6355;
//   readSegmentDatabase(db, "kanjidb.dat")   // -> 0, or -3 when the file holds fewer sets

#include "handwriting/imaging/StrokeSegment.h"

#include <QString>

#include <cstdint>
#include <vector>

class QIODevice;

inline constexpr int kSegmentDbNoPath = -43;
inline constexpr int kSegmentDbCannotOpen = -38;
inline constexpr int kSegmentDbShort = -3;
inline constexpr int kSegmentDbNoMemory = -108;

inline constexpr int kSegmentRecordSize = 40;

struct KDL {
    // Set by the caller before reading: the file does not hold it.
    int32_t count = 0;
    std::vector<KanjiSegments> sets;
};

// The 40 bytes of a segment as stored, and back (the link list is not part of them).
void segmentToBytes(const StrokeSegment& segment, uint8_t* bytes);
void segmentFromBytes(const uint8_t* bytes, StrokeSegment& segment);

// 0, or -3 at the first short write.
int writeKanjiSegments(const KanjiSegments& set, QIODevice& file);
// 0, -3 for a short read or -108 without memory.
int readKanjiSegments(KanjiSegments& set, QIODevice& file);

// Reads db.count sets (db.sets is resized to it) and prints their statistics; the error of the
// first set that cannot be read, after printing the statistics of those read.
int readSegmentSets(KDL& db, QIODevice& file);
// As readSegmentSets; -43 for a null path, -38 when the file cannot be opened.
int readSegmentDatabase(KDL& db, const QString& path);
// Writes db.count sets, replacing the file only when all were written: 0, -38 or -3.
int writeSegmentDatabase(const KDL& db, const QString& path);
