// Binds an EPWING book made of arbitrary catalog and text bytes, selects its subbooks,
// searches them and reads every hit. The first two bytes give the catalog's length
// (big-endian); the catalog follows, and the rest is the text file ("honmon") of the subbook
// "sample". Catalogs may name any number of subbooks, indexes may point anywhere: nothing may
// crash.

#include "MemoryFile.h"
#include "formats/epwing/EBook.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

namespace {

// In the scratch folder, which is in memory and removed at exit.
const std::filesystem::path& bookFolder()
{
    static const std::filesystem::path folder = [] {
        const std::filesystem::path path = std::filesystem::path(scratchFolder()) / "book";
        std::filesystem::create_directories(path / "sample" / "data");
        return path;
    }();
    return folder;
}

bool writeFile(const std::filesystem::path& path, const uint8_t* bytes, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
    return bool(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t catalogLength = std::min<size_t>((size_t(data[0]) << 8) | data[1], size - 2);
    if (!writeFile(bookFolder() / "catalogs", data + 2, catalogLength)
        || !writeFile(bookFolder() / "sample" / "data" / "honmon", data + 2 + catalogLength,
            size - 2 - catalogLength))
        std::abort();

    EBook book;
    if (!book.bind(QString::fromStdString(bookFolder().string())))
        return 0;
    for (int index = 0; index < book.subbookNum(); ++index) {
        if (!book.selectSubbook(index))
            continue;
        book.stringSubbookTitle();
        book.directoryName();
        if (const std::optional<EB_Position> notice = book.copyright())
            book.getEntry({ 0, notice->page, notice->offset });
        // Each hit's entry is read once in every way: the queries often find the same ones,
        // and reading an entry again reaches nothing new.
        std::set<std::pair<int, int>> read;
        const std::pair<const char16_t*, uint8_t> queries[]
            = { { u"たべる", EBook::kWordSearch }, { u"べる", EBook::kEndWordSearch },
                  { u"食べる 見る", EBook::kKeywordSearch }, { u"れ", EBook::kWordSearch } };
        for (const auto& [query, method] : queries) {
            for (const DictionaryElement& element :
                book.search(QString::fromUtf16(query), method, 20)) {
                if (!element.isHeading()
                    || !read.emplace(element.anchor().page, element.anchor().offset).second)
                    continue;
                book.getEntry(element.anchor());
                book.getEntry2(element.anchor());
                EB_Hit hit {};
                hit.text = { element.anchor().page, element.anchor().offset };
                book.getPlainTextForHit(hit);
            }
        }
    }
    return 0;
}
