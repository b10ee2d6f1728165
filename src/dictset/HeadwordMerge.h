#pragma once

// The pieces of the headword search across dictionaries that do not depend on running them one
// after the other: which dictionaries a request reaches, one dictionary's search, and the merge
// that takes the dictionaries' results in list order, whatever order they finished in.
//
//   HeadwordMerge merge(request.settings.mode);
//   for (const std::shared_ptr<CZDict>& dict : dictsToSearch(owner, request))
//       merge.add(*dict, searchOneDict(*dict, request));
//   RequestResults results = merge.take();

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "engine/dict/SearchRequest.h"
#include "engine/dict/SearchResult.h"
#include "engine/styled/StyleTextHandler.h"
#include "util/text/SearchMode.h"

class CDictOwner;
class CZDict;

// One dictionary's part of a request: its result, or why it could not be searched.
struct DictOutcome {
    SearchResult result;
    std::optional<QString> failure;
    // A styled search's entries as text (null for a headword search), the entries written
    // there, the hits counted (more when some were left out), and the shortest match that
    // counted (it depends on the dictionaries before).
    std::unique_ptr<CStyleTextHandler> text;
    int32_t written = 0;
    int64_t found = 0;
    int16_t shortestFit = 0;
};

// The dictionaries of the owner the request's headword search reaches, in list order: those it
// takes (its one dictionary, the active ones, or all with allDictionaries) whose languages fit
// the query's script when the filter is on, and whose encoding can carry the query.
// Each is kept alive while the caller holds it, even once it leaves the list. Those
// checkedWhenSearched names are listed whatever their encoding: the caller checks it
// (encodingCarriesQuery) if and when it searches them, as the query's conversion into an
// encoding other than UTF-8 loads a converter.
std::vector<std::shared_ptr<CZDict>> dictsToSearch(const CDictOwner& owner,
    const SearchRequest& request,
    const std::function<bool(const CZDict&)>& checkedWhenSearched = {});

// The query in the dictionary's encoding as a length-prefixed key (at most 255 bytes): its
// length. A UTF-8 dictionary's key loads no converter.
int queryKey(const QString& query, const CZDict& dict, unsigned char (&key)[256]);
// Whether the dictionary's encoding carries the query as a key of at least 2 bytes.
bool encodingCarriesQuery(const CZDict& dict, const QString& query);

// The dictionary's search writing its outcome, while the dictionary is held for searching. A
// search that throws gives the failure's text instead, and so does a dictionary withdrawn
// (being removed or re-indexed) before or while it is searched: it is not waited for. A search
// whose job is cancelled while it waits for the dictionary gives nothing.
DictOutcome outcomeOf(CZDict& dict, const std::function<void(DictOutcome&)>& search);

// Whether a dictionary's match of the query's first characters is one alphabetic letter, which
// answers nothing: a query cut down to its first Latin letter would list every entry holding
// that letter ("qzxwvj" -> "q" -> "Presque Isle"). One kanji or kana is a match.
bool isOneLetterMatch(const QString& query, int matchedCharacters);

// The dictionary's headwords for the request, as outcomeOf says; none for a one-letter match.
DictOutcome searchOneDict(CZDict& dict, const SearchRequest& request);

class HeadwordMerge {
public:
    explicit HeadwordMerge(SearchMode mode);

    // The next dictionary's outcome, in list order: its rows join the merged list when they
    // reach the best fit so far (a better fit drops the rows before it); in the whole-text modes
    // a dictionary without a whole match after one with it adds nothing. A failure is kept.
    void add(const CZDict& dict, DictOutcome outcome);
    // The text the dictionaries are searched for, as the results tell it.
    void setQuery(const QString& query) { mResults.query = query; }
    const RequestResults& results() const { return mResults; }
    RequestResults take() { return std::move(mResults); }

private:
    bool mWholeWords;
    bool mWholeBefore = false;
    RequestResults mResults;
};
