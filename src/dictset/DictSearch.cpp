// The styled search across every active dictionary, ranked by how much of the query each one
// matched.

#include "dictset/DictSearch.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <QThread>

#include "dictset/DictOwner.h"
#include "dictset/HeadwordMerge.h"
#include "dictset/StyledSearch.h"
#include "dictset/TranslationText.h"
#include "util/process/LogFile.h"
#include "util/process/ParallelWork.h"
#include "util/process/Progress.h"
#include "util/process/Timing.h"
#include "util/process/UserInput.h"

namespace {

constexpr int16_t kLanguageWithoutFlag = 133;
constexpr int16_t kChinese = 110;
constexpr int16_t kBulgarian = 109;

bool isEither(int16_t source, int16_t target, std::initializer_list<int16_t> languages)
{
    for (const int16_t language : languages) {
        if (source == language || target == language)
            return true;
    }
    return false;
}

// The verb class a marker at the end of the text gives, and the marker's length; 0 for none.
// Full-width v is 0x82 0x96, full-width digits one to three 0x82 0x50..0x52.
int verbClassMarker(const unsigned char* text, size_t length, size_t* markerLength)
{
    const auto fullWidthDigit = [](const unsigned char* at) {
        return at[0] == 0x82 && at[1] >= 0x50 && at[1] <= 0x52 ? at[1] - 0x4F : 0;
    };
    const unsigned char* end = text + length;
    if (length >= 4 && end[-4] == 0x82 && end[-3] == 0x96 && fullWidthDigit(end - 2)) {
        *markerLength = 4;
        return fullWidthDigit(end - 2);
    }
    if (length >= 2 && end[-2] == 'v' && end[-1] >= '1' && end[-1] <= '3') {
        *markerLength = 2;
        return end[-1] - '0';
    }
    if (length >= 3 && end[-3] == 'v' && fullWidthDigit(end - 2)) {
        *markerLength = 3;
        return fullWidthDigit(end - 2);
    }
    if (length >= 1 && end[-1] >= '1' && end[-1] <= '3') {
        *markerLength = 1;
        return end[-1] - '0';
    }
    return 0;
}

} // namespace

bool languageFitsScript(int script, int16_t source, int16_t target)
{
    if (isEither(source, target, { DictLanguage::Unset, kLanguageWithoutFlag }))
        return true;
    if (script == DictLanguage::Japanese || script == kChinese)
        return isEither(source, target, { DictLanguage::Japanese, kChinese });
    if (script == DictLanguage::Russian)
        return isEither(source, target,
            { DictLanguage::Russian, kBulgarian, DictLanguage::RussianGroup,
                DictLanguage::Ukrainian });
    return true;
}

bool conjugationQuery(const char* text, CStyleTextHandler& output)
{
    size_t length = std::strlen(text);
    size_t markerLength = 0;
    const int verbClass
        = verbClassMarker(reinterpret_cast<const unsigned char*>(text), length, &markerLength);
    if (verbClass == 0)
        return false;
    length -= markerLength;
    if (length > 0 && text[length - 1] == ' ')
        --length;
    const std::string verb(text, std::min<size_t>(length, 255));
    writeConjugationTable(verb.c_str(), static_cast<int16_t>(verbClass), output);
    return true;
}

CZDict* CDictOwner::searchedDict(int index, const SearchRequest& request) const
{
    CZDict* dict = GetDict(index);
    if (!dict || request.onlyDictionary)
        return dict && dict == request.onlyDictionary ? dict : nullptr;
    if (request.allDictionaries)
        return dict;
    if (request.chosenDictionaries)
        return std::ranges::find(*request.chosenDictionaries, dict)
                != request.chosenDictionaries->end()
            ? dict
            : nullptr;
    return dict->IsActive() ? dict : nullptr;
}

bool outputHasRoom(const CStyleTextHandler& output, int64_t n)
{
    return output.GetRunCount() < output.GetMaxRuns()
        && output.GetLength() + n <= output.GetCapacity();
}

int64_t CDictOwner::DoSearch(const QString& query, CStyleTextHandler& output, CProgressT* progress)
{
    return DoSearch(SearchRequest::fromUser(query), output, progress);
}

namespace {

int64_t searchStyled(const CDictOwner& owner, const SearchRequest& request,
    CStyleTextHandler& output, CProgressT* progress)
{
    if (!styledSearchReachesDicts(owner, request, output))
        return 0;
    // A kanji dictionary not indexed at load is searched, and indexed, only when the join
    // keeps its text: mostly another dictionary's better match replaces it.
    const auto searchedWhenKept = [&owner](const CZDict& dict) {
        return owner.IndexesKanjiAtFirstSearch() && dict.GetKind() == DictKind::Kanjidic;
    };
    // Its key, too, is made only then.
    const std::vector<std::shared_ptr<CZDict>> dicts
        = dictsToSearch(owner, request, searchedWhenKept);
    const ForegroundJob job;
    const double started = elapsedSeconds();
    if (progress) {
        progress->Start(static_cast<float>(dicts.size() + 1), nullptr, nullptr);
        progress->Update(0, 0);
    }
    // Every dictionary is searched at once with the fit it likely needs, and joined in list
    // order, searched again on this thread when the ones before it ask for another fit: the call
    // takes about as long as its slowest dictionary, and the text is the one searching them in
    // turn writes.
    StyledJoin join(request, output);
    struct Searched {
        size_t position = 0;
        DictOutcome outcome;
    };
    size_t next = 0;
    int searched = 0;
    // A dictionary searched only when kept takes no worker: one left to search is searched by
    // this thread, and no pool thread starts for it.
    const auto searchedNow = std::count_if(dicts.begin(), dicts.end(),
        [&](const std::shared_ptr<CZDict>& dict) { return !searchedWhenKept(*dict); });
    const int workers
        = std::min({ kMostDictTasks, QThread::idealThreadCount(), static_cast<int>(searchedNow) });
    runInOrder<Searched>(
        workers < 2 ? 0 : workers,
        [&](Searched& batch) {
            batch.position = next++;
            return batch.position < dicts.size();
        },
        [&, token = job.token()](Searched& batch) {
            if (searchedWhenKept(*dicts[batch.position]))
                return;
            const CancelScope scope(token);
            batch.outcome = searchStyledInDict(
                *dicts[batch.position], request, likelyStyledFit(request, dicts, batch.position));
        },
        [&](Searched& batch) {
            if (progress)
                progress->SetValue(static_cast<float>(++searched));
            CZDict& dict = *dicts[batch.position];
            if (searchedWhenKept(dict)) {
                join.addWhenKept(dict, [&, position = batch.position] {
                    if (!encodingCarriesQuery(dict, request.query))
                        return DictOutcome {};
                    // The fit its search in turn would have (the join's bar has not moved
                    // since): the text does not depend on it unless the dictionary reads it.
                    const int16_t fit = dict.StyledSearchReadsFit()
                        ? join.fitFor(dict)
                        : likelyStyledFit(request, dicts, position);
                    return searchStyledIndexingFirst(dict, request, fit);
                });
                return !isUserAbort();
            }
            if (join.needsSearchAgain(dict, batch.outcome))
                batch.outcome = searchStyledInDict(dict, request, join.fitFor(dict));
            join.add(dict, std::move(batch.outcome));
            // A cancel keeps what the dictionary it came in found; the ones still searching
            // hear the same token and stop.
            return !isUserAbort();
        });
    if (progress)
        progress->Stop();
    const int64_t total = join.finish(job.isCancelled());
    logPrintf("doSearch: %ld items %.1f s\r", static_cast<long>(total), elapsedSeconds() - started);
    return total;
}

} // namespace

int64_t CDictOwner::DoSearch(
    const SearchRequest& request, CStyleTextHandler& output, CProgressT* progress)
{
    return searchStyled(*this, request, output, progress);
}

int64_t CDictOwner::ActiveSize(int script) const
{
    int64_t size = 0;
    for (int index = 0; index < Count(); ++index) {
        CZDict* dict = GetDict(index);
        if (!dict || !dict->IsActive())
            continue;
        if (script < 0
            || languageFitsScript(script, dict->GetSourceLanguage(), dict->GetTargetLanguage()))
            size += dict->GetDataSize();
    }
    return size;
}

int64_t CDictOwner::CountActiveEntries() const
{
    int64_t entries = 0;
    for (int index = 0; index < Count(); ++index) {
        if (CZDict* dict = GetDict(index); dict && dict->IsActive())
            entries += dict->GetEntryCount();
    }
    return entries;
}
