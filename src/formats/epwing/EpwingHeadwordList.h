#pragma once

// The headword list of an EPWING subbook (".ldx"): the text position of every distinct entry
// its word indexes point to, in index order, as 6-byte records (32-bit page and 16-bit offset,
// little-endian). It gives the dictionary its entry count and the viewer its lines.
//
//   const QString path = epwingHeadwordListPath(book);        // <book>/<subbook>.ldx
//   if (QFileInfo(path).size() == 0) writeEpwingHeadwordList(book, path);
//   readHeadwordList(path)                                    // the records

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include <QByteArray>
#include <QString>

class EBook;

inline constexpr int kIndexPageSize = 2048;
inline constexpr int kHeadwordRecordSize = 6;
// Builds allowed in one run: a broken book set must not rebuild lists at every start.
inline constexpr int kMaxHeadwordListBuilds = 11;

// Lists built in this run.
extern std::atomic<int> gEpwingHeadwordListBuilds;

struct HeadwordPosition {
    int32_t page = 0;
    int32_t offset = 0;

    friend auto operator<=>(const HeadwordPosition&, const HeadwordPosition&) = default;
};

// Pages of a subbook's text file: page n (from 1) lies at byte (n - 1) x 2048.
class IndexPageReader {
public:
    using Page = std::array<uint8_t, kIndexPageSize>;

    virtual ~IndexPageReader();
    // False when the page cannot be read whole.
    virtual bool readPage(int32_t number, Page& page) = 0;
};

// Pages from bytes in memory.
class BufferPageReader : public IndexPageReader {
public:
    explicit BufferPageReader(QByteArray bytes);
    bool readPage(int32_t number, Page& page) override;

private:
    QByteArray mBytes;
};

// The distinct text positions of the indexes starting at the pages, in the order the walk
// meets them; a broken index ends early, keeping what it found. listPath names the list in
// the log lines.
std::vector<HeadwordPosition> collectHeadwordPositions(
    IndexPageReader& reader, std::span<const int32_t> startPages, const QString& listPath);

// Where the subbook's list lies: beside the subbook's directory in the book folder, or, when
// that folder cannot be written, under the data folder's "epwing/" in a name made of the book
// folder's name and a hash of its canonical path. Empty without a selected subbook.
QString epwingHeadwordListPath(const EBook& book);
// The list's place under the data folder, for a book folder that cannot be written:
// "<data folder>epwing/<book folder name>-<hash of its canonical path>-<list name>".
QString dataFolderHeadwordListPath(const QString& bookFolder, const QString& listName);

// Builds the list of the book's selected subbook from its alphabet, kana and as-is word
// indexes: the records written, 0 when nothing was written or the build was refused.
int64_t writeEpwingHeadwordList(EBook& book, const QString& listPath);

// The list's records; empty when it cannot be read. A trailing part record is ignored.
std::vector<HeadwordPosition> readHeadwordList(const QString& listPath);
// The records as the file holds them.
QByteArray headwordListBytes(std::span<const HeadwordPosition> positions);

// The plain text of the entry at the text position.
QString plainTextAtPosition(EBook& book, int32_t page, int32_t offset);
