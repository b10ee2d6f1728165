#pragma once

// The styled search across dictionaries in pieces that do not depend on running them one after
// the other: the text written before any dictionary, one dictionary's entries as styled text,
// and the join that takes the dictionaries' texts in list order. A dictionary's search counts
// only matches at least as long as the best one before it found (its fit), so a dictionary
// searched ahead of time with a shorter fit is searched again when the join needs a longer one
// (unless its text does not depend on the fit).
//
//   CStyleTextHandler output(0x20000, 10000);
//   if (styledSearchReachesDicts(owner, request, output)) {
//       StyledJoin join(request, output);
//       for (const std::shared_ptr<CZDict>& dict : dictsToSearch(owner, request))
//           join.add(*dict, searchStyledInDict(*dict, request, join.fitFor(*dict)));
//       join.finish(false);
//   }

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictset/HeadwordMerge.h"

class CStyleTextHandler;

// The shortest match a dictionary is first searched with, before any other dictionary counted.
inline constexpr int16_t kFirstStyledFit = 2;
// Dictionary searches mostly wait for the disk or walk memory: a few at once are enough.
inline constexpr int kMostDictTasks = 4;

// Writes what comes before any dictionary's entries: a verb query's conjugation table, or the
// note that every dictionary is off. False when no dictionary is to be searched then.
bool styledSearchReachesDicts(
    const CDictOwner& owner, const SearchRequest& request, CStyleTextHandler& output);

// The fit to search the dictionary at the position with before those ahead of it in the list
// have answered: the whole key when one of them can set the bar (words typed are mostly found
// whole there, and then the join asks for just that), else the shortest. A guess: the join
// searches again with the fit it needs when they differ.
int16_t likelyStyledFit(const SearchRequest& request,
    const std::vector<std::shared_ptr<CZDict>>& dicts, size_t position);

// The dictionary's entries for the request as styled text, counting matches of at least fit,
// while the dictionary is held for searching. A search that throws gives the failure's text.
DictOutcome searchStyledInDict(CZDict& dict, const SearchRequest& request, int16_t fit);
// searchStyledInDict of a dictionary whose index may not be read yet: it is read first, while
// the dictionary is held alone; an index that cannot be built gives the failure's text.
DictOutcome searchStyledIndexingFirst(CZDict& dict, const SearchRequest& request, int16_t fit);

class StyledJoin {
public:
    // Appends to output from where it stands now.
    StyledJoin(const SearchRequest& request, CStyleTextHandler& output);

    // The fit the next dictionary in list order must be searched with.
    int16_t fitFor(const CZDict& dict) const;
    // The outcome was searched ahead of the dictionaries before it, which now ask for another
    // fit that its text depends on: it must be searched again with fitFor before it is added.
    bool needsSearchAgain(const CZDict& dict, const DictOutcome& outcome) const;
    // The next dictionary's outcome, searched with fitFor: its entries join the text under
    // their header when they reach the best match so far (a clearly better one drops the text
    // of the dictionaries before it); a failure is named in the text.
    void add(const CZDict& dict, DictOutcome outcome);
    // The kanji dictionary's turn, its search (with fitFor) not run yet: it runs only when its
    // text can stay, that is unless the next dictionary with entries replaces the text written
    // so far. In the whole-word modes a kanji outcome decides for the ones after it: it runs
    // at once.
    void addWhenKept(const CZDict& dict, std::function<DictOutcome()> search);
    // Closes the text (nothing found, cancelled): the entries in it.
    int64_t finish(bool cancelled);

private:
    struct Pending {
        const CZDict* dict = nullptr;
        std::function<DictOutcome()> search;
    };
    // The outcome's matched part of the query's key, from 0 to 1.
    float qualityOf(const CZDict& dict, const DictOutcome& outcome) const;
    // Whether adding the outcome changes nothing: neither the text nor the entries counted.
    bool addsNothing(const CZDict& dict, const DictOutcome& outcome) const;
    // Whether adding the outcome certainly replaces all the text written so far.
    bool replacesAll(const CZDict& dict, const DictOutcome& outcome) const;
    void addNow(const CZDict& dict, DictOutcome outcome);
    // Runs the pending search and adds its outcome.
    void addPending();

    QString mQuery;
    CStyleTextHandler& mOutput;
    bool mWholeWords;
    double mBest = 0;
    bool mWholeBefore = false;
    int64_t mTotal = 0;
    std::optional<Pending> mPending;
};
