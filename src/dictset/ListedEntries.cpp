/*
 * Runs the headword search, then searches each usable dictionary of its results again for the
 * entries of its first row. Those entries go into a buffer of their own first, because the header
 * that precedes them in the output needs their count. The running total also decides whether a
 * blank line separates two sections and whether the closing message is due.
 */
#include "dictset/ListedEntries.h"

#include <algorithm>

#include "dictset/DictOwner.h"
#include "dictset/DictSearch.h"
#include "dictset/HeadwordMerge.h"
#include "dictset/RowEntries.h"
#include "engine/dict/Results.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/styled/StyleTextHandler.h"

namespace {

constexpr int kHeaderStyle = 4;
constexpr int kMessageStyle = 1;
// Room for a header line and the blank line before it.
constexpr int64_t kHeaderRoom = 256;

} // namespace

int64_t writeListedEntries(
    CDictOwner& owner, const SearchRequest& request, CStyleTextHandler& output)
{
    const RequestResults results = owner.FindHeadwords(request, nullptr);
    int64_t total = 0;
    for (const DictSearchResult& part : results.dicts) {
        const int index = owner.IndexOf(part.dict);
        Result record {};
        if (index < 0 || !part.result.hasRows() || !part.result.rows->GetRow(0, record))
            continue;
        // Held: the dictionary may leave the list while it is searched.
        const std::shared_ptr<CZDict> dict = owner.SharedDict(index);
        unsigned char key[256] = {};
        if (!dict || queryKey(request.query, *dict, key) < 2)
            continue;
        CStyleTextHandler entries(kWholeEntryBytes, kArticleStyleRuns);
        const RowEntries found = searchRowEntries(*dict, key, record, entries);
        if (found.entries < 1 || !outputHasRoom(output, kHeaderRoom))
            continue;
        if (gShowDictHeaders) {
            char header[512];
            // The total is raised to at least the entries found, so the header never states fewer
            // than that: 5 found with a total of 3 passes 5 and 5.
            formatEntryCount(found.entries, std::max<int64_t>(found.total, found.entries),
                dict->GetName(), header, sizeof header, "\r\r");
            // Left out before the first section, so the text does not open with a blank line.
            if (total > 0)
                output.AddText("\r", 1, output.GetStyle(kHeaderStyle));
            output.AddText(header, -1, output.GetStyle(kHeaderStyle));
        }
        output.Append(entries);
        total += found.entries;
    }
    if (gShowDictHeaders && total == 0)
        output.AddText("\rNothing found", -1, output.GetStyle(kMessageStyle));
    return total;
}
