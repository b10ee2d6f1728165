#include "formats/epwing/SubbookChecks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <dirent.h>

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

    bool open(const std::string& path, Zio_Code code)
    {
        return zio_open(&mZio, path.c_str(), code) >= 0;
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

// Folds ASCII letters only, whatever the process's locale, as the library compares names.
char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return asciiLower(x) == asciiLower(y);
    });
}

bool startsWithIgnoringAsciiCase(std::string_view text, std::string_view start)
{
    return text.size() >= start.size()
        && equalIgnoringAsciiCase(text.substr(0, start.size()), start);
}

// The entry of the folder that the library opens for `name`: the name in any case, bare or
// with ".ebz" (compressed) or ".org" added, each optionally ending in "." or ";<digit>". Read
// as the library reads the folder (in the system's order, ASCII letters in either case),
// without a listing sorted and stat'ed per entry: this runs for every subbook selected.
std::string libraryEntry(const std::string& folder, std::string_view name)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
    if (!directory)
        return {};
    std::string chosen;
    Found best = Found::None;
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view whole(entry->d_name);
        std::string_view base = whole;
        if (base.size() > 2 && base[base.size() - 2] == ';' && base.back() >= '0'
            && base.back() <= '9')
            base.remove_suffix(2);
        if (base.size() > 1 && base.back() == '.')
            base.remove_suffix(1);
        if (!startsWithIgnoringAsciiCase(base, name) || whole == "." || whole == "..")
            continue;
        const std::string_view added = base.substr(name.size());
        const Found kind = added.empty()            ? Found::Plain
            : equalIgnoringAsciiCase(added, ".ebz") ? Found::Compressed
            : equalIgnoringAsciiCase(added, ".org") ? Found::Original
                                                    : Found::None;
        if (kind > best) {
            best = kind;
            chosen = whole;
        }
    }
    return chosen;
}

Zio_Code zioCodeOf(std::string_view fileName, Zio_Code otherwise)
{
    const size_t dot = fileName.find('.');
    const std::string_view suffix
        = dot == std::string_view::npos ? std::string_view() : fileName.substr(dot);
    if (startsWithIgnoringAsciiCase(suffix, ".ebz"))
        return ZIO_EBZIP1;
    if (startsWithIgnoringAsciiCase(suffix, ".org"))
        return ZIO_PLAIN;
    return otherwise;
}

// Opens the subbook's text file as eb_set_subbook will: "data/<text file>" of an EPWING
// subbook, "start" of an EB one. False when there is none to open.
bool openTextFile(const EB_Book& book, const EB_Subbook& subbook, ZioFile& file)
{
    const std::string subbookFolder = std::string(book.path) + '/' + subbook.directory_name;
    std::string folder = subbookFolder;
    std::string_view name = "start";
    Zio_Code code = ZIO_PLAIN;
    if (book.disc_code == EB_DISC_EPWING) {
        const std::string data = libraryEntry(subbookFolder, "data");
        folder = subbookFolder + '/' + (data.empty() ? std::string("data") : data);
        // The library cuts the catalog's name at its first "." or ";".
        name = subbook.text_file_name;
        name = name.substr(0, name.find_first_of(".;"));
        code = subbook.text_hint_zio_code;
    }
    const std::string entry = libraryEntry(folder, name);
    return !entry.empty() && file.open(folder + '/' + entry, zioCodeOf(entry, code));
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
