#pragma once

// Small StarDict dictionaries written for tests: entries sorted as the converter sorts them.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

#include "engine/dict/Results.h"
#include "engine/styled/StyleTextHandler.h"
#include "engine/styled/StyledText.h"
#include "formats/stardict/StarDict.h"
#include "support/TestSupport.h"
#include "util/text/Utf8Search.h"

namespace yomira::test {

struct StarDictFiles {
    bool gzipIndex = false;
    bool idxFileSizeLine = true;
    std::string extraIfo; // more lines for the .ifo
};

inline void appendBigEndian32(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Headwords "w00000", "w00001", ... with the texts "text of w00000", ...
inline std::vector<std::pair<std::string, std::string>> numberedEntries(int count)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < count; ++i) {
        char word[32];
        std::snprintf(word, sizeof word, "w%05d", i);
        entries.emplace_back(word, std::string("text of ") + word);
    }
    return entries;
}

// Writes folder/name.dict, .idx (or .idx.gz) and .ifo; the path of the data file.
inline std::filesystem::path writeStarDict(const std::filesystem::path& folder,
    const std::string& name, std::vector<std::pair<std::string, std::string>> entries,
    const StarDictFiles& files = {})
{
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return utf8CompareNoCase(a.first.c_str(), b.first.c_str()) < 0;
    });
    std::filesystem::create_directories(folder);
    std::string data;
    std::string idx;
    for (const auto& [headword, text] : entries) {
        idx += headword;
        idx.push_back('\0');
        appendBigEndian32(idx, static_cast<uint32_t>(data.size()));
        appendBigEndian32(idx, static_cast<uint32_t>(text.size()));
        data += text;
    }
    const std::filesystem::path base = folder / name;
    writeFile(base.string() + ".dict", data);
    if (files.gzipIndex) {
        gzFile out = gzopen((base.string() + ".idx.gz").c_str(), "wb");
        gzwrite(out, idx.data(), static_cast<unsigned>(idx.size()));
        gzclose(out);
    } else {
        writeFile(base.string() + ".idx", idx);
    }
    std::string ifo = "StarDict's dict ifo file\nversion=2.4.2\nbookname=" + name
        + "\nwordcount=" + std::to_string(entries.size()) + "\n";
    if (files.idxFileSizeLine)
        ifo += "idxfilesize=" + std::to_string(idx.size()) + "\n";
    ifo += files.extraIfo;
    writeFile(base.string() + ".ifo", ifo);
    return base.string() + ".dict";
}

// 30,000 numbered entries, enough to fill all 200 catalog points, indexed.
struct FullCatalogStarDict {
    FullCatalogStarDict() { dict.MakeIndex(nullptr); }
    TempDir dir;
    std::vector<std::pair<std::string, std::string>> entries = numberedEntries(30000);
    StarDict dict { writeStarDict(dir.path(), "full", entries).c_str() };
};

// Hand-written folder/bad.dict, .idx and .ifo of five records: "alpha" ("first text"), one
// whose text lies past the data ("beta"), one larger than an entry may be ("delta"), "gamma"
// ("last text") and "zeta", cut short inside its numbers.
inline void writeBrokenStarDict(const std::filesystem::path& folder)
{
    std::string idx;
    const auto add = [&](const char* headword, uint32_t offset, uint32_t size) {
        idx += headword;
        idx.push_back('\0');
        appendBigEndian32(idx, offset);
        appendBigEndian32(idx, size);
    };
    add("alpha", 0, 10);
    add("beta", 5, 4000);
    add("delta", 0, 2'000'000);
    add("gamma", 10, 9);
    idx += "zeta";
    idx.append(3, '\0');
    std::filesystem::create_directories(folder);
    writeFile(folder / "bad.dict", "first textlast text");
    writeFile(folder / "bad.idx", idx);
    writeFile(folder / "bad.ifo",
        "StarDict's dict ifo file\nversion=2.4.2\nbookname=bad\nwordcount=5\nidxfilesize="
            + std::to_string(idx.size()) + "\n");
}

// The HTML a search writes (every run in the HTML font code); count gets the entries written.
inline std::string searchText(StarDict& dict, const std::string& query, SearchMode mode,
    int32_t* count, int16_t maxEntries = 1000)
{
    CStyleTextHandler output(1 << 20, 4000);
    std::string key(1, static_cast<char>(query.size()));
    key += query;
    SearchSettings settings;
    settings.mode = mode;
    settings.maxEntries = maxEntries;
    *count = dict.Search(reinterpret_cast<const unsigned char*>(key.data()), output, nullptr,
        nullptr, nullptr, settings);
    for (int i = 0; i < output.GetRunCount(); ++i)
        EXPECT_EQ(output.GetRun(i).scrpFont, kFontCodeHtml);
    return std::string(output.GetText(), static_cast<size_t>(output.GetLength()));
}

// A whole-word headword search of the query gives one root row of that many items and fit.
inline void expectOneRootRow(StarDict& dict, const QString& query, int items, int fitLength)
{
    SearchSettings settings;
    settings.mode = SearchMode::WholeWord;
    int16_t matched = 0;
    const SearchResult resultsFound = dict.FindEntries(query, nullptr, &matched, settings);
    CResults* results = resultsFound.rows.get();
    ASSERT_EQ(results->RowCount(), 1);
    Result row {};
    ASSERT_TRUE(results->GetRow(0, row));
    EXPECT_TRUE(row.root);
    EXPECT_EQ(row.items, items);
    EXPECT_EQ(row.fitLen, fitLength);
}

} // namespace yomira::test
