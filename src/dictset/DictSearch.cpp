// The styled search across every active dictionary, ranked by how much of the query each one
// matched.

#include "dictset/DictSearch.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "dictset/DictOwner.h"
#include "dictset/TranslationText.h"
#include "engine/EngineGlobals.h"
#include "japanese/EncodingConversion.h"
#include "japanese/ScriptClasses.h"
#include "util/process/LogFile.h"
#include "util/process/Progress.h"
#include "util/process/Timing.h"
#include "util/process/UserInput.h"
#include "util/text/UniChars.h"

namespace {

constexpr int16_t kLanguageWithoutFlag = 133;
constexpr int16_t kChinese = 110;
constexpr int16_t kBulgarian = 109;
constexpr int kHeaderStyle = 4;
constexpr int kMessageStyle = 1;
constexpr int64_t kDictOutputBytes = 0x20000;
constexpr int kDictOutputRuns = 10000;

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

int64_t CDictOwner::DoSearch(
    const SearchRequest& request, CStyleTextHandler& output, CProgressT* progress)
{
    const QString& query = request.query;
    const SearchSettings& settings = request.settings;
    const bool wholeWords = isWholeTextMode(settings.mode);
    const int script = scriptOfCFString(query);

    if (!query.isEmpty() && isHiraganaChar(query.front().unicode())) {
        char text[257] = {};
        if (fromUnicode(query, text, sizeof text, Encoding::ShiftJISX0213, nullptr) > 0
            && conjugationQuery(text, output))
            return 0;
    }

    int activeCount = 0;
    for (int index = 0; index < Count(); ++index)
        activeCount += searchedDict(index, request) != nullptr;
    if (activeCount == 0 && !request.allDictionaries) {
        output.AddText("\rAll dictionaries are disabled.", -1, output.GetStyle(kMessageStyle));
        return 0;
    }
    double best = 0;
    output.SaveState();
    const ForegroundJob job;
    const double started = elapsedSeconds();
    double lap = started;
    // Each dictionary writes here first; its entries reach the output only when its match is
    // kept.
    CStyleTextHandler dictOutput(kDictOutputBytes, kDictOutputRuns);
    dictOutput.ResetFonts();
    bool wholeBefore = false;
    if (progress) {
        progress->Start(static_cast<float>(activeCount + 1), nullptr, nullptr);
        progress->Update(0, 0);
    }
    int searched = 0;
    int64_t total = 0;

    for (int index = 0; index < Count(); ++index) {
        if (isUserAbort())
            break;
        CZDict* dict = searchedDict(index, request);
        if (!dict)
            continue;
        if (request.languageFilter
            && !languageFitsScript(script, dict->GetSourceLanguage(), dict->GetTargetLanguage()))
            continue;
        ++searched;
        if (progress)
            progress->SetValue(static_cast<float>(searched));
        unsigned char key[256] = {};
        const int keyLength = fromUnicodeToPString(query, key, dict->GetEncoding(), nullptr);
        if (keyLength < 2)
            continue;
        dictOutput.Reset();
        int16_t fit = static_cast<int16_t>(std::max(2, static_cast<int>(best * keyLength)));
        int64_t found = 0;
        bool wholeNow = false;
        int32_t written = 0;
        {
            const auto held = dict->HoldForSearch();
            written = dict->Search(key, dictOutput, nullptr, &fit, &found, settings, &wholeNow);
        }
        fit = static_cast<int16_t>(std::min<int>(fit, keyLength));

        const bool kanji = dict->GetKind() == DictKind::Kanjidic;
        const bool raised = wholeNow && !wholeBefore && wholeWords;
        const bool lost = !wholeNow && wholeBefore && wholeWords;
        wholeBefore = wholeBefore || wholeNow;
        if (written <= 0 || (lost && kanji))
            continue;

        const float quality = static_cast<float>(fit) / static_cast<float>(keyLength);
        const double now = elapsedSeconds();
        logPrintf("%s: %ld items %.2f s\r", dict->GetName(), static_cast<long>(written), now - lap);
        lap = now;
        if (!(quality >= best * 0.99 || kanji))
            continue;
        // A clearly better match replaces everything written so far; the kanji dictionary
        // never sets the bar.
        if ((quality > best * 1.01 || raised) && !kanji) {
            output.RestoreState();
            best = quality;
            total = 0;
        }
        if (outputHasRoom(output, 256)) {
            if (gShowDictHeaders) {
                found = std::max<int64_t>(found, written);
                char header[512];
                formatEntryCount(written, found, dict->GetName(), header, sizeof header, "\r\r");
                if (total > 0)
                    output.AddText("\r", 1, output.GetStyle(kHeaderStyle));
                output.AddText(header, -1, output.GetStyle(kHeaderStyle));
            }
            output.Append(dictOutput);
        }
        total += written;
    }

    logPrintf("doSearch: %ld items %.1f s\r", static_cast<long>(total), elapsedSeconds() - started);
    if (progress)
        progress->Stop();
    if (gShowDictHeaders && total == 0)
        output.AddText("\rNothing found", -1, output.GetStyle(kMessageStyle));
    if (job.isCancelled())
        output.AddText("\rSearch is canceled by user.", -1, output.GetStyle(kMessageStyle));
    return total;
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
