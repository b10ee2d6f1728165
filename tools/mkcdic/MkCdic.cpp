// yomira-mkcdic: makes a catalogued dictionary (".dic") from "headword TAB article" lines, or
// from a dictd dictionary (its ".index" and ".dict.dz"). With --brace the records are
// NUL-ended "headword LF article" for a ".dic.dz" made afterwards with dictzip.
//
//   yomira-mkcdic [--brace] [--encoding NAME] [--language "Japanese-English"] INPUT OUTPUT
//   yomira-mkcdic --dictd /usr/share/dictd/freedict-jpn-eng.index jpn-eng.dic
//
// With --oxford-index it builds the index that lets the dictionary set list a sort-key XML
// bundle ("Oxford.idx" or "Thesaurus.idx" in the user's Dicts folder):
//
//   yomira-mkcdic --oxford-index "New Oxford American Dictionary.dict/Contents/dict_body"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "formats/stardict/DictdToStarDict.h"
#include "formats/cdic/COxford.h"
#include "formats/cdic/CdicWriter.h"
#include "util/files/CZFile.h"
#include "util/files/DataFolder.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

int usage()
{
    std::fprintf(stderr,
        "usage: yomira-mkcdic [--brace] [--encoding NAME] [--language LANGS] [--dictd] INPUT "
        "OUTPUT\n"
        "       yomira-mkcdic --oxford-index DICT_BODY\n");
    return 2;
}

bool readTabLines(const char* path, Entries& entries)
{
    std::ifstream input(path, std::ios::binary);
    if (!input)
        return false;
    std::string line;
    while (std::getline(input, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t tab = line.find('\t');
        if (tab == 0 || tab == std::string::npos)
            continue;
        entries.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    return true;
}

// The articles of a dictd dictionary; a plain dictionary gets each article on one line.
bool readDictd(const char* indexPath, bool brace, Entries& entries)
{
    std::string dataPath(indexPath);
    if (dataPath.size() < 6 || dataPath.compare(dataPath.size() - 6, 6, ".index") != 0)
        return false;
    dataPath.replace(dataPath.size() - 6, 6, ".dict.dz");
    std::ifstream index(indexPath, std::ios::binary);
    CZFile data(dataPath.c_str());
    // Articles are read in index order, not data order: hold the data in memory.
    if (!index || data.OpenRead(65536) < 0 || data.LoadAll() <= 0)
        return false;
    std::string line;
    while (std::getline(index, line)) {
        const auto parsed = parseDictdIndexLine(line);
        if (!parsed || parsed->headword.empty() || isDictdMetaHeadword(parsed->headword)
            || parsed->size > 1 << 20)
            continue;
        std::string article(static_cast<size_t>(parsed->size), '\0');
        int64_t count = parsed->size;
        if (data.GetChars(article.data(), count, parsed->offset) < 0)
            continue;
        article.resize(static_cast<size_t>(count));
        while (!article.empty() && (article.back() == '\n' || article.back() == ' '))
            article.pop_back();
        if (!brace) {
            for (char& c : article) {
                if (c == '\n' || c == '\r' || c == '\t')
                    c = ' ';
            }
        }
        entries.emplace_back(std::string(parsed->headword), article);
    }
    data.Close();
    return true;
}

int buildOxfordIndex(const char* body)
{
    setUpDataFolders();
    COxford dict(body, false);
    if (dict.BuildIndex() != 0 || !dict.CheckIndex()) {
        std::fprintf(stderr, "yomira-mkcdic: cannot index %s\n", body);
        return 1;
    }
    std::printf("%s\n", dict.IndexPath().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--oxford-index") == 0)
        return buildOxfordIndex(argv[2]);
    CdicOptions options;
    bool dictd = false;
    int argument = 1;
    for (; argument < argc && std::strncmp(argv[argument], "--", 2) == 0; ++argument) {
        const std::string option = argv[argument];
        if (option == "--brace") {
            options.brace = true;
        } else if (option == "--dictd") {
            dictd = true;
        } else if ((option == "--encoding" || option == "--language") && argument + 1 < argc) {
            (option == "--encoding" ? options.encoding : options.language) = argv[++argument];
        } else {
            return usage();
        }
    }
    if (argc - argument != 2)
        return usage();
    Entries entries;
    const char* input = argv[argument];
    if (!(dictd ? readDictd(input, options.brace, entries) : readTabLines(input, entries))) {
        std::fprintf(stderr, "yomira-mkcdic: cannot read %s\n", input);
        return 1;
    }
    std::string error;
    if (!writeCdicFile(std::move(entries), options, argv[argument + 1], &error)) {
        std::fprintf(stderr, "yomira-mkcdic: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
