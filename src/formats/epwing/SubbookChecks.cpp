#include "formats/epwing/SubbookChecks.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <QDir>
#include <QFile>

#include <eb/error.h>
#include <eb/text.h>
#include <eb/zio.h>

#include "util/files/ByteOrder.h"

namespace {

using Page = std::array<uint8_t, EB_SIZE_PAGE>;

// What the library makes of an index page and a multi-search page.
constexpr int kIndexRowSize = 16;
constexpr int kMultiSearchIndexId = 0xff;
constexpr int kMultiEntryHeadSize = 2 + EB_MAX_MULTI_LABEL_LENGTH; // row count, label
constexpr int kMultiEntriesStart = 16;

class ZioFile {
public:
    ZioFile() { zio_initialize(&mZio); }
    ~ZioFile() { zio_finalize(&mZio); }
    ZioFile(const ZioFile&) = delete;
    ZioFile& operator=(const ZioFile&) = delete;

    bool open(const QString& path, Zio_Code code)
    {
        return zio_open(&mZio, QFile::encodeName(path).constData(), code) >= 0;
    }

    bool readPage(int number, Page& page)
    {
        if (number < 1)
            return false;
        const off_t at = off_t(number - 1) * EB_SIZE_PAGE;
        return zio_lseek(&mZio, at, SEEK_SET) == at
            && zio_read(&mZio, reinterpret_cast<char*>(page.data()), page.size())
            == ssize_t(page.size());
    }

private:
    Zio mZio;
};

enum class Found { None, Compressed, Plain, Original }; // the library's order of preference

// The entry of the folder that the library opens for `name`: the name in any case, bare or
// with ".ebz" (compressed) or ".org" added, each optionally ending in "." or ";<digit>".
QString libraryEntry(const QString& folder, const QString& name)
{
    QString chosen;
    Found best = Found::None;
    for (const QString& entry :
        QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        QStringView base(entry);
        if (base.size() > 2 && base.at(base.size() - 2) == u';' && base.back().isDigit())
            base.chop(2);
        if (base.size() > 1 && base.back() == u'.')
            base.chop(1);
        Found kind = Found::None;
        if (base.compare(name, Qt::CaseInsensitive) == 0)
            kind = Found::Plain;
        else if (base.compare(name + QStringLiteral(".ebz"), Qt::CaseInsensitive) == 0)
            kind = Found::Compressed;
        else if (base.compare(name + QStringLiteral(".org"), Qt::CaseInsensitive) == 0)
            kind = Found::Original;
        if (kind > best) {
            best = kind;
            chosen = entry;
        }
    }
    return chosen;
}

Zio_Code zioCodeOf(const QString& fileName, Zio_Code otherwise)
{
    const QStringView suffix
        = QStringView(fileName).mid(std::max<qsizetype>(0, fileName.indexOf(u'.')));
    if (suffix.startsWith(u".ebz", Qt::CaseInsensitive))
        return ZIO_EBZIP1;
    if (suffix.startsWith(u".org", Qt::CaseInsensitive))
        return ZIO_PLAIN;
    return otherwise;
}

// Opens the subbook's text file as eb_set_subbook will: "data/<text file>" of an EPWING
// subbook, "start" of an EB one. False when there is none to open.
bool openTextFile(const EB_Book& book, const EB_Subbook& subbook, ZioFile& file)
{
    const QString bookFolder = QFile::decodeName(book.path);
    const QString subbookFolder = bookFolder + u'/' + QFile::decodeName(subbook.directory_name);
    QString folder = subbookFolder;
    QString name = QStringLiteral("start");
    Zio_Code code = ZIO_PLAIN;
    if (book.disc_code == EB_DISC_EPWING) {
        const QString data = libraryEntry(subbookFolder, QStringLiteral("data"));
        folder = subbookFolder + u'/' + (data.isEmpty() ? QStringLiteral("data") : data);
        // The library cuts the catalog's name at its first "." or ";".
        name = QFile::decodeName(subbook.text_file_name);
        const auto cut = std::find_if(
            name.cbegin(), name.cend(), [](QChar c) { return c == u'.' || c == u';'; });
        name.truncate(cut - name.cbegin());
        code = subbook.text_hint_zio_code;
    }
    const QString entry = libraryEntry(folder, name);
    return !entry.isEmpty() && file.open(folder + u'/' + entry, zioCodeOf(entry, code));
}

// Why one multi-search page would take the library past its buffers.
std::optional<QString> multiSearchPageFault(const Page& page, int search)
{
    const int entries = readBigEndian16(page.data());
    if (entries >= EB_MAX_MULTI_SEARCHES)
        return std::nullopt; // the library refuses the subbook itself
    if (entries > EB_MAX_MULTI_ENTRIES)
        return QStringLiteral("multi search %1 claims %2 entries where at most %3 are kept")
            .arg(search)
            .arg(entries)
            .arg(EB_MAX_MULTI_ENTRIES);
    int at = kMultiEntriesStart;
    for (int entry = 1; entry <= entries; ++entry) {
        if (at + kMultiEntryHeadSize > EB_SIZE_PAGE)
            return QStringLiteral("multi search %1 claims %2 entries, which run past its page")
                .arg(search)
                .arg(entries);
        const int rows = page[size_t(at)];
        at += kMultiEntryHeadSize + rows * kIndexRowSize;
        if (at > EB_SIZE_PAGE)
            return QStringLiteral("entry %1 of multi search %2 claims %3 index rows, which "
                                  "run %4 bytes past its %5-byte page")
                .arg(entry)
                .arg(search)
                .arg(rows)
                .arg(at - EB_SIZE_PAGE)
                .arg(EB_SIZE_PAGE);
    }
    return std::nullopt;
}

// The library steps over these control sequences (0x1f, code, arguments) by their whole
// length without checking that the text still holds it. At the end of the text file it then
// walks on past its read buffer until the process faults.
struct ControlLength {
    uint8_t code;
    int64_t length;
};
constexpr ControlLength kUncheckedControls[] = { { 0x14, 4 }, { 0x39, 46 } };
constexpr int64_t kLongestUncheckedControl = 46;

} // namespace

std::optional<QString> multiSearchPagesFault(const EB_Book& book, EB_Subbook_Code code)
{
    if (code < 0 || code >= book.subbook_count || book.subbooks == nullptr)
        return std::nullopt;
    const EB_Subbook& subbook = book.subbooks[code];
    // A subbook loaded before passed this check; one with stream data only has no text.
    if (subbook.initialized || subbook.index_page <= 0)
        return std::nullopt;
    ZioFile text;
    Page page {};
    if (!openTextFile(book, subbook, text) || !text.readPage(subbook.index_page, page))
        return std::nullopt;
    const int rows = page[1];
    if (rows >= EB_SIZE_PAGE / kIndexRowSize - 1)
        return std::nullopt; // refused by the library
    std::array<uint32_t, EB_MAX_MULTI_SEARCHES> searchPages {};
    int searches = 0;
    for (int row = 0; row < rows && searches < EB_MAX_MULTI_SEARCHES; ++row) {
        const uint8_t* bytes = page.data() + kIndexRowSize * (row + 1);
        if (bytes[0] == kMultiSearchIndexId)
            searchPages[size_t(searches++)] = readBigEndian32(bytes + 2);
    }
    for (int search = 0; search < searches; ++search) {
        if (searchPages[size_t(search)] > uint32_t(INT32_MAX)
            || !text.readPage(int(searchPages[size_t(search)]), page))
            return std::nullopt; // the library's read fails as well
        if (std::optional<QString> fault = multiSearchPageFault(page, search + 1))
            return fault;
    }
    return std::nullopt;
}

bool textEndsInsideControl(EB_Book& book)
{
    const int64_t size = book.subbook_current->text_zio.file_size;
    const int64_t tailStart = std::max<int64_t>(0, size - kLongestUncheckedControl);
    const EB_Position position { int(tailStart / EB_SIZE_PAGE + 1), int(tailStart % EB_SIZE_PAGE) };
    std::array<uint8_t, kLongestUncheckedControl> tail {};
    ssize_t length = 0;
    if (eb_seek_text(&book, &position) != EB_SUCCESS
        || eb_read_rawtext(&book, tail.size(), reinterpret_cast<char*>(tail.data()), &length)
            != EB_SUCCESS)
        return false;
    for (ssize_t i = 0; i + 1 < length; ++i) {
        if (tail[size_t(i)] != 0x1f)
            continue;
        for (const ControlLength& control : kUncheckedControls) {
            if (tail[size_t(i + 1)] == control.code && length - i < control.length)
                return true;
        }
    }
    return false;
}
