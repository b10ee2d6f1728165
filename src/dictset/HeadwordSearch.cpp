// The main window's search: the headwords of every active dictionary that reached the longest
// fit, gathered into one list.

#include "dictset/DictOwner.h"

#include <algorithm>
#include <exception>
#include <functional>

#include <QCoreApplication>

#include "dictset/DictSearch.h"
#include "dictset/DictSetLogging.h"
#include "dictset/HeadwordMerge.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/dict/Results.h"
#include "japanese/EncodingConversion.h"
#include "japanese/ScriptClasses.h"
#include "util/process/Progress.h"
#include "util/process/Timing.h"
#include "util/process/UserInput.h"
#include "util/text/PascalStrings.h"

int queryKey(const QString& query, const CZDict& dict, unsigned char (&key)[256])
{
    // Qt's UTF-8 of a query without surrogates is the converter's, and needs none loaded; a
    // lone surrogate, and a key cut at its longest, are left to the converter's rules.
    const CFStringEncoding encoding = dict.GetEncoding();
    const auto surrogate = [](QChar unit) { return unit.isSurrogate(); };
    if (encoding == Encoding::UTF8 && !query.isNull()
        && std::none_of(query.begin(), query.end(), surrogate)) {
        const QByteArray utf8 = query.toUtf8();
        if (utf8.size() <= kPascalMaxLength) {
            cToPascalString(utf8.constData(), key);
            return key[0];
        }
    }
    return fromUnicodeToPString(query, key, encoding, nullptr);
}

bool encodingCarriesQuery(const CZDict& dict, const QString& query)
{
    unsigned char key[256] = {};
    return queryKey(query, dict, key) >= 2;
}

std::vector<std::shared_ptr<CZDict>> dictsToSearch(const CDictOwner& owner,
    const SearchRequest& request, const std::function<bool(const CZDict&)>& checkedWhenSearched)
{
    const int script = scriptOfCFString(request.query);
    std::vector<std::shared_ptr<CZDict>> dicts;
    for (int index = 0; index < owner.Count(); ++index) {
        if (!owner.searchedDict(index, request))
            continue;
        std::shared_ptr<CZDict> dict = owner.SharedDict(index);
        if (request.languageFilter
            && !languageFitsScript(script, dict->GetSourceLanguage(), dict->GetTargetLanguage()))
            continue;
        const bool later = checkedWhenSearched && checkedWhenSearched(*dict);
        if (!later && !encodingCarriesQuery(*dict, request.query))
            continue;
        dicts.push_back(dict);
    }
    return dicts;
}

DictOutcome outcomeOf(CZDict& dict, const std::function<void(DictOutcome&)>& search)
{
    DictOutcome outcome;
    const auto withdrawn = [&outcome] {
        outcome = {};
        outcome.failure = QCoreApplication::translate(
            "Yomira", "the dictionary is being removed or re-indexed");
    };
    try {
        const auto held = dict.HoldForSearchUnlessWithdrawn();
        if (!held.owns_lock()) {
            if (dict.IsWithdrawn())
                withdrawn();
            return outcome;
        }
        search(outcome);
        // Removed in the meantime: its rows would name a dictionary no longer listed.
        if (dict.IsWithdrawn())
            withdrawn();
    } catch (const std::exception& error) {
        outcome.failure = QString::fromUtf8(error.what());
    } catch (...) {
        outcome.failure = QCoreApplication::translate("Yomira", "unknown error");
    }
    return outcome;
}

bool isOneLetterMatch(const QString& query, int matchedCharacters)
{
    // Latin, Greek and Cyrillic: the scripts whose letters are single sounds.
    constexpr char16_t kLastAlphabetic = 0x052F;
    return matchedCharacters <= 1 && !query.isEmpty() && query.front().isLetter()
        && query.front().unicode() <= kLastAlphabetic;
}

DictOutcome searchOneDict(CZDict& dict, const SearchRequest& request)
{
    return outcomeOf(dict, [&](DictOutcome& outcome) {
        int16_t fit = 1;
        outcome.result = dict.FindEntries(request.query, nullptr, &fit, request.settings);
        // Every kind counts its headword fit in characters or, for these scripts, bytes alike.
        if (isOneLetterMatch(request.query, outcome.result.fit))
            outcome.result = {};
    });
}

HeadwordMerge::HeadwordMerge(SearchMode mode)
    : mWholeWords(isWholeTextMode(mode))
{
    mResults.merged = std::make_unique<CResults>();
}

void HeadwordMerge::add(const CZDict& dict, DictOutcome outcome)
{
    if (outcome.failure) {
        mResults.failures.push_back({ &dict, *outcome.failure });
        return;
    }
    SearchResult& hits = outcome.result;
    const bool lost = !hits.wholeMatch && mWholeBefore && mWholeWords;
    mWholeBefore = mWholeBefore || hits.wholeMatch;
    // An e-book always goes through the merge, which ignores it when it found nothing.
    if (dict.GetKind() != DictKind::Epwing && (!hits.hasRows() || lost))
        return;
    const int merge = mResults.merged->Merge(hits.rows.get());
    if (merge == 1)
        return;
    if (merge == 2) {
        // A better fit: the hits merged before it are gone from the list.
        std::erase_if(mResults.dicts, [](const DictSearchResult& earlier) {
            return earlier.result.rows->GetLevel() != CResults::kNoLevel;
        });
    }
    mResults.dicts.push_back({ &dict, std::move(hits) });
}

RequestResults CDictOwner::FindHeadwords(const QString& query, CProgressT* progress)
{
    return FindHeadwords(SearchRequest::fromUser(query), progress);
}

RequestResults CDictOwner::FindHeadwords(const SearchRequest& request, CProgressT* progress)
{
    int searchedCount = 0;
    for (int index = 0; index < Count(); ++index)
        searchedCount += searchedDict(index, request) != nullptr;
    if (searchedCount < 1 && !request.allDictionaries)
        return {};
    if (progress)
        progress->Update(0, 0);
    const ForegroundJob job;
    const std::vector<std::shared_ptr<CZDict>> dicts = dictsToSearch(*this, request);
    // The sizes only feed the reporter: reading one outside the dictionary's hold races with a
    // search of it on another thread (the file caches its size).
    if (progress) {
        int64_t size = 0;
        for (const std::shared_ptr<CZDict>& dict : dicts)
            size += dict->GetDataSize();
        progress->Start(static_cast<float>(size / 1024), nullptr, nullptr);
    }

    HeadwordMerge merge(request.settings.mode);
    int64_t processed = 0;
    for (const std::shared_ptr<CZDict>& dict : dicts) {
        if (isUserAbort())
            break;
        const double started = currentTimeSeconds();
        if (progress) {
            processed += dict->GetDataSize();
            progress->Update(0, static_cast<float>(processed / 1024));
        }
        merge.add(*dict, searchOneDict(*dict, request));
        qCDebug(lcDictSet, "%s %.0f ms", dict->GetName(), 1000 * (currentTimeSeconds() - started));
    }
    if (progress)
        progress->Stop();
    return merge.take();
}
