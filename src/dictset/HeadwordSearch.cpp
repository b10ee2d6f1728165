// The main window's search: the headwords of every active dictionary that reached the longest
// fit, gathered into one list.

#include "dictset/DictOwner.h"

#include "dictset/DictSearch.h"
#include "dictset/DictSetLogging.h"
#include "engine/EngineGlobals.h"
#include "engine/Results.h"
#include "engine/WholeMatch.h"
#include "japanese/EncodingConversion.h"
#include "japanese/ScriptClasses.h"
#include "util/process/Progress.h"
#include "util/process/Timing.h"
#include "util/process/UserInput.h"

std::unique_ptr<CResults> CDictOwner::FindHeadwords(const QString& query, CProgressT* progress)
{
    return FindHeadwords(SearchRequest::fromUser(query), progress);
}

std::unique_ptr<CResults> CDictOwner::FindHeadwords(
    const SearchRequest& request, CProgressT* progress)
{
    const QString& query = request.query;
    const SearchSettings& settings = request.settings;
    const bool wholeWords = isWholeTextMode(settings.mode);
    gWholeMatchFound = 0;
    const int script = scriptOfCFString(query);

    int searchedCount = 0;
    for (int index = 0; index < Count(); ++index) {
        GetDict(index)->ResetResults();
        searchedCount += searchedDict(index, request) != nullptr;
    }
    if (searchedCount < 1 && !request.allDictionaries)
        return nullptr;
    if (progress)
        progress->Update(0, 0);
    const ForegroundJob job;
    auto merged = std::make_unique<CResults>();
    merged->Clear();
    if (progress)
        progress->Start(static_cast<float>(ActiveSizeKB(request.languageFilter ? script : -1)),
            nullptr, nullptr);

    int64_t processed = 0;
    for (int index = 0; index < Count(); ++index) {
        if (isUserAbort())
            break;
        CZDict* dict = searchedDict(index, request);
        if (!dict)
            continue;
        const double started = currentTimeSeconds();
        processed += dict->GetDataSize();
        if (request.languageFilter
            && !languageFitsScript(script, dict->GetSourceLanguage(), dict->GetTargetLanguage()))
            continue;
        if (progress)
            progress->Update(0, static_cast<float>(processed / 1024));
        unsigned char key[256] = {};
        if (fromUnicodeToPString(query, key, dict->GetEncoding(), nullptr) < 2)
            continue;

        const bool wholeBefore = gWholeMatchFound != 0;
        gWholeMatchFound = 0;
        int16_t fit = 1;
        CResults* hits = dict->FindEntries(query, nullptr, &fit, settings);
        const bool lost = gWholeMatchFound == 0 && wholeBefore && wholeWords;
        if (wholeBefore)
            gWholeMatchFound = 1;

        // An e-book always goes through the merge, which ignores it when it found nothing.
        if (dict->GetKind() == DictKind::Epwing || (hits && hits->RowCount() > 0 && !lost)) {
            const int merge = merged->Merge(hits);
            if (merge == 1) {
                dict->ResetResults();
            } else if (merge == 2) {
                // A better fit: the hits merged before it are gone from the list.
                for (int earlier = 0; earlier < index; ++earlier) {
                    CZDict* other = GetDict(earlier);
                    if (other->GetResults()->GetLevel() != CResults::kNoLevel)
                        other->ResetResults();
                }
            }
            qCDebug(
                lcDictSet, "%s %.0f ms", dict->GetName(), 1000 * (currentTimeSeconds() - started));
        } else {
            dict->ResetResults();
        }
    }
    if (progress)
        progress->Stop();
    return merged;
}
