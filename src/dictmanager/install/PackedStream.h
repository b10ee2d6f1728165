#pragma once

// One file packed as a stream, as gzip, bzip2 and xz pack a single file (no archive of several):
// told by its first bytes or its extension, unpacked whole into another file, or only its
// beginning read. A file of several streams one after another (as parallel packers write them)
// unpacks whole, as the tools unpack it. Runs on a worker: a whole stream takes time.
//
//   const QString target = "/tmp/yomira-unpack-Ab12Cd/edict";
//   unpackStream("/dl/edict.bz2", StreamPacking::Bzip2, target, unpackingRoom("/tmp/..."));
//   // -> UnpackOutcome::Unpacked, target holds what "bzip2 -d" gives

#include <optional>

#include <QByteArray>
#include <QString>

enum class StreamPacking { Gzip, Bzip2, Xz };

// By the file's first bytes; nothing for any other file, and for what is no regular file
// (a pipe or a device, which a read could wait on).
std::optional<StreamPacking> streamPackingOf(const QString& path);
// By the file's extension: ".gz", ".bz2" or ".xz", any case.
std::optional<StreamPacking> streamPackingOfName(const QString& path);

enum class UnpackOutcome {
    Unpacked,
    CannotOpenSource,
    CannotCreateTarget,
    CannotWrite,
    // Corrupt, cut short, or no stream of the packing.
    Damaged,
    // More than the limit unpacked.
    TooLarge,
    // The job that unpacks was cancelled.
    Cancelled,
};

// Unpacks the whole source into the target, which takes its place only then: on any other
// outcome an existing target stays as it was and nothing else is left. A gzip source that is
// no gzip stream is copied as it is, as gzip's library reads it.
UnpackOutcome unpackStream(
    const QString& source, StreamPacking packing, const QString& target, qint64 limit);

// The first `size` bytes the source unpacks to, fewer when it holds fewer or is damaged after
// them; empty when nothing unpacks. A bzip2 stream gives nothing before its first block is
// whole (up to 900 kB), so this is for a worker too.
QByteArray unpackedHead(const QString& source, StreamPacking packing, qsizetype size);
