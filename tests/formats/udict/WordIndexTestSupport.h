#pragma once

// What the word index tests share: searches that read their results back.

#include <string>
#include <vector>

#include <QString>

#include "engine/dict/Results.h"
#include "engine/dict/SearchSettings.h"
#include "formats/udict/UDict.h"

namespace yomira::test {

// The group row of a headword search in the mode, or a row with items -1 when there was none.
inline Result headwordRow(UDict& dict, const QString& query, SearchMode mode = SearchMode::Contains,
    int16_t* matched = nullptr)
{
    Result row {};
    row.items = -1;
    SearchSettings settings = currentSearchSettings();
    settings.mode = mode;
    int16_t length = 0;
    const SearchResult resultsFound = dict.FindEntries(query, nullptr, &length, settings);
    const CResults* results = resultsFound.rows.get();
    if (results)
        results->GetRow(0, row);
    if (matched)
        *matched = length;
    return row;
}

// The entries that the headword search of the query finds in that mode.
inline std::vector<int32_t> entriesFound(
    UDict& dict, const QString& query, SearchMode mode = SearchMode::Contains)
{
    SearchSettings settings = currentSearchSettings();
    settings.mode = mode;
    std::vector<int32_t> hits;
    dict.FindWordHits(query, hits, nullptr, settings);
    return hits;
}

// The record (line) of the dictionary file at each offset, up to its line end.
inline std::vector<std::string> linesAt(
    const std::string& text, const std::vector<int32_t>& offsets)
{
    std::vector<std::string> lines;
    for (const int32_t offset : offsets) {
        const size_t end = text.find_first_of("\r\n", static_cast<size_t>(offset));
        lines.push_back(
            text.substr(static_cast<size_t>(offset), end - static_cast<size_t>(offset)));
    }
    return lines;
}

} // namespace yomira::test
