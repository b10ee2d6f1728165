/*
 * Gathers independent helpers: an ordering for byte items whose first byte has a role of its own,
 * a stamp made from a dictionary file's length and modification time, a parser for stroke codes,
 * and an escaper for URLs. They share no mutable state. Of these only the stamp looks at the file
 * system.
 */
#include "util/SharedRecords.h"

#include <sys/stat.h>

#include <QUrl>

#include "engine/ZDict.h"

CUnivComparator::CUnivComparator(int16_t mode)
    : mMode(mode)
{
}

CUnivComparator::~CUnivComparator() = default;

int CUnivComparator::Compare(
    const void* item1, const void* item2, uint32_t size1, uint32_t size2) const
{
    // Both modes read a first byte; an empty item has none.
    if (size1 == 0 || size2 == 0 || (mMode != 1 && mMode != 2))
        return compareBytesThenLength(item1, item2, size1, size2);
    const auto* bytes1 = static_cast<const unsigned char*>(item1);
    const auto* bytes2 = static_cast<const unsigned char*>(item2);
    if (mMode == 1) {
        // The first byte is compared last and only breaks ties. Both sizes are at least 1 here, so
        // the subtraction cannot wrap.
        if (const int order = compareByteBlocks(bytes1 + 1, bytes2 + 1, std::min(size1, size2) - 1))
            return order;
        return bytes1[0] - bytes2[0];
    }
    // A length byte that claims more than the item holds is cut to what it holds.
    const int length1 = static_cast<int>(std::min<uint32_t>(bytes1[0], size1 - 1));
    const int length2 = static_cast<int>(std::min<uint32_t>(bytes2[0], size2 - 1));
    if (const int order = compareByteBlocks(bytes1 + 1, bytes2 + 1, std::min(length1, length2)))
        return order;
    if (length1 != length2)
        return length1 - length2;
    // The counted parts are equal here, so the whole items decide, including bytes behind the
    // counted part.
    return compareBytesThenLength(item1, item2, size1, size2);
}

std::unique_ptr<LComparator> CUnivComparator::Clone() const
{
    return std::make_unique<CUnivComparator>(mMode);
}

DictFileStamp dictFileStamp(const CZDict* dictionary)
{
    DictFileStamp stamp;
    if (!dictionary)
        return stamp;
    stamp.active = dictionary->IsActive();
    int64_t time = 0;
    struct stat info;
    if (const char* path = dictionary->GetPath(); path && ::stat(path, &info) == 0)
        time = static_cast<int64_t>(info.st_mtime & 0xFF);
    // The low eight bits of the modification time sit above bit 31: length 1000 and time bits 5
    // give 5 * 2^32 + 1000. Without a path or a successful stat() the time part is 0.
    stamp.value = dictionary->knownLength() + (time << 32);
    return stamp;
}

namespace {

// E is left out here and e in continuesStroke(), so either letter ends the run of strokes.
bool opensStroke(char byte)
{
    return (byte >= 'A' && byte <= 'D') || (byte >= 'F' && byte <= 'M');
}

bool continuesStroke(char byte)
{
    return (byte >= 'a' && byte <= 'd') || (byte >= 'f' && byte <= 'm');
}

} // namespace

const char* parseStrokeRecord(
    const char* record, int maxStrokes, char* buffer, std::size_t capacity)
{
    const char* position = record;
    // Steps over the two leading bytes but not past the NUL of a shorter record.
    for (int i = 0; i < 2 && *position; ++i)
        ++position;
    std::size_t used = 0;
    const auto copy = [&](char byte) {
        // One byte stays reserved for the NUL. Bytes that do not fit are dropped while the
        // position still advances, so the returned pointer does not depend on the capacity.
        if (used + 1 < capacity)
            buffer[used++] = byte;
    };
    // A capital opens a stroke and the small letters after it belong to it: "01AabC" copies "AabC"
    // as two strokes.
    for (int stroke = 0; stroke < maxStrokes && opensStroke(*position); ++stroke) {
        copy(*position++);
        while (continuesStroke(*position))
            copy(*position++);
    }
    if (*position == '|')
        position = skipStrokeVariants(position + 1);
    if (capacity > 0)
        buffer[used] = '\0';
    return position;
}

const char* skipStrokeVariants(const char* text)
{
    // The cast matters where char is signed: a byte from 0x80 up would be negative there and be
    // skipped as if it were ASCII.
    while (*text && static_cast<unsigned char>(*text) < 0x80)
        ++text;
    return text;
}

QString percentEscapeURL(const QString& text)
{
    // toPercentEncoding keeps the unreserved characters by itself, but always escapes '%'; as
    // every '%' it writes starts an escape, each "%25" is a '%' of the text.
    static const QByteArray kKept = QByteArrayLiteral(":/?#[]@!$&'()*+,;=");
    // Escapes already in the text survive: "a b%20c" first becomes "a%20b%2520c" and then
    // "a%20b%20c".
    return QString::fromLatin1(
        QUrl::toPercentEncoding(text, kKept).replace(QByteArrayLiteral("%25"), "%"));
}
