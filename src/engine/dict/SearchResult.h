#pragma once

// What one search leaves behind, owned by whoever asked: a dictionary answers a headword search
// with a SearchResult and keeps nothing of it, so one dictionary can serve several searches at
// once; a search across dictionaries answers with RequestResults, its dictionaries' results in
// list order next to the merged list.
//
//   SearchResult found = dict.FindEntries(u"食べる"_s, nullptr, &matched);
//   if (found.hasRows()) show(*found.rows);
//   RequestResults results = owner.FindHeadwords(request, nullptr);
//   const CResults* edictRows = results.rowsOf(edict);   // null: edict is not among them

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include <QString>

#include "engine/dict/Results.h"

class CDict;

struct SearchResult {
    // Null when the dictionary answered nothing at all; else its rows (maybe none).
    std::unique_ptr<CResults> rows;
    // The length matched as the kind counts it (what FindEntries' matched receives).
    int16_t fit = 0;
    // An entry held the whole query key (the whole-text modes rank such dictionaries first).
    bool wholeMatch = false;

    bool hasRows() const { return rows && rows->RowCount() > 0; }
    // An empty list, to be filled by the dictionary.
    static SearchResult emptyList();
};

// One dictionary's part of a search across dictionaries.
struct DictSearchResult {
    const CDict* dict = nullptr; // identifies the dictionary; never read through after removal
    SearchResult result;
};

// A dictionary that could not be searched, and why.
struct DictFailure {
    const CDict* dict = nullptr;
    QString reason;

    // What the dictionary's row says: "could not be searched: " and the reason, translated.
    QString text() const;
};

// A dictionary's file that a search needs cannot be read (cut short, damaged, or changed on
// disk after loading): the search ends, and the dictionary is reported as not searched with the
// reason rather than as having found nothing.
class DictReadError : public std::runtime_error {
public:
    // "cannot read <file name>", translated.
    explicit DictReadError(const char* path);
};

struct RequestResults {
    // The text the dictionaries were searched for: the query, or what a text read from its start
    // gave (SearchRequest::readFromStart). Set by the search service.
    QString query;
    // The dictionaries whose rows are among the merged ones, in list order.
    std::vector<DictSearchResult> dicts;
    // Every kept row, in list order.
    std::unique_ptr<CResults> merged;
    // The dictionaries that could not be searched, in list order.
    std::vector<DictFailure> failures;

    // The dictionary's rows when it has some among the results; null otherwise.
    const CResults* rowsOf(const CDict* dict) const;
    bool hasRowsOf(const CDict* dict) const;
    // The merged list's row count; 0 without one.
    int32_t rowCount() const { return merged ? merged->RowCount() : 0; }
    // Why the dictionary could not be searched; null when it could.
    const QString* failureOf(const CDict* dict) const;
};
