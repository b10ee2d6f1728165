// Binds an EPWING book made of arbitrary catalog and text bytes, selects its subbooks,
// searches them and reads every hit. The first two bytes give the catalog's length
// (big-endian); the catalog follows, and the rest is the text file ("honmon") of the subbook
// "sample". Catalogs may name any number of subbooks, indexes may point anywhere: nothing may
// crash.

#include "LearntDecoders.h"
#include "MemoryFile.h"
#include "formats/epwing/EBook.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>

namespace {

// The book's folder and its two files, in the scratch folder (in memory, removed at exit);
// each input replaces the files' bytes in place.
struct BookFiles {
    // Made before the files in it.
    const std::filesystem::path folder = [] {
        const std::filesystem::path path = std::filesystem::path(scratchFolder()) / "book";
        std::filesystem::create_directories(path / "sample" / "data");
        return path;
    }();
    MemoryFile catalogs { "book/catalogs" };
    MemoryFile text { "book/sample/data/honmon" };
    // One book for the run, never bound: the EB library stays initialised between inputs
    // instead of being set up and torn down with each input's book.
    const EBook holdsTheLibrary;
};

BookFiles& bookFiles()
{
    static BookFiles files;
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool learnt = (learnEveryFirstByte(Encoding::EUCJP), true);
    (void)learnt;
    if (size < 2)
        return 0;
    const size_t catalogLength = std::min<size_t>((size_t(data[0]) << 8) | data[1], size - 2);
    BookFiles& files = bookFiles();
    if (!files.catalogs.write(data + 2, catalogLength)
        || !files.text.write(data + 2 + catalogLength, size - 2 - catalogLength))
        std::abort();

    EBook book;
    if (!book.bind(QString::fromStdString(files.folder.string())))
        return 0;
    for (int index = 0; index < book.subbookNum(); ++index) {
        if (!book.selectSubbook(index))
            continue;
        book.stringSubbookTitle();
        book.directoryName();
        if (const std::optional<EB_Position> notice = book.copyright())
            book.getEntry({ 0, notice->page, notice->offset });
        // Each hit's entry is read once in every way: the queries often find the same ones,
        // and reading an entry again reaches nothing new. getEntry2 begins with what getEntry
        // reads; only where the seek fails does getEntry go on (and read from where it is).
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
                if (!book.getEntry2(element.anchor()))
                    book.getEntry(element.anchor());
                EB_Hit hit {};
                hit.text = { element.anchor().page, element.anchor().offset };
                book.getPlainTextForHit(hit);
            }
        }
    }
    return 0;
}
