// The styled search across dictionaries, ranked by how much of the query each one matched.

#include "dictset/StyledSearch.h"

#include <algorithm>

#include <QCoreApplication>

#include "dictset/DictOwner.h"
#include "dictset/DictSearch.h"
#include "dictset/TranslationText.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/EncodingConversion.h"
#include "japanese/ScriptClasses.h"
#include "util/process/LogFile.h"
#include "util/text/UniChars.h"

namespace {

constexpr int kHeaderStyle = 4;
constexpr int kMessageStyle = 1;
constexpr int64_t kDictOutputBytes = 0x20000;
constexpr int kDictOutputRuns = 10000;

// The key bytes of the query's first characters: 2 characters of 田中 are 4 bytes in EUC-JP.
int keyBytesOfCharacters(const QString& query, const CZDict& dict, int characters)
{
    unsigned char key[256] = {};
    // Clamped because QString::left gives the whole string for a negative count.
    return queryKey(query.left(std::max(characters, 0)), dict, key);
}

// The fewest characters of the query whose key takes at least the bytes.
int charactersCoveringBytes(const QString& query, const CZDict& dict, int bytes)
{
    // Lengthens the prefix one UTF-16 unit at a time and makes its key anew. With 2 bytes a
    // character, 3 bytes need 2 characters. It stops at the query's end, even when the whole key
    // is shorter than the bytes asked for.
    int characters = 0;
    while (characters < query.size() && keyBytesOfCharacters(query, dict, characters) < bytes)
        ++characters;
    return characters;
}

} // namespace

bool styledSearchReachesDicts(
    const CDictOwner& owner, const SearchRequest& request, CStyleTextHandler& output)
{
    const QString& query = request.query;
    // A query that begins in hiragana is first offered to conjugationQuery; when that takes it, no
    // dictionary is to be searched.
    if (!query.isEmpty() && isHiraganaChar(query.front().unicode())) {
        char text[257] = {};
        if (fromUnicode(query, text, sizeof text, Encoding::ShiftJISX0213, nullptr) > 0
            && conjugationQuery(text, output))
            return false;
    }
    for (int index = 0; index < owner.Count(); ++index) {
        if (owner.searchedDict(index, request))
            return true;
    }
    // With all dictionaries asked for, finding none to search is not blamed on disabled ones, so
    // no message is written.
    if (request.allDictionaries)
        return true;
    output.AddText("\rAll dictionaries are disabled.", -1, output.GetStyle(kMessageStyle));
    return false;
}

// Guesses the fit StyledJoin::fitFor will ask for, before earlier results are known. Any earlier
// dictionary but the kanji one is taken to match the whole query, so the guess is the full key
// length. A wrong guess is caught by needsSearchAgain.
int16_t likelyStyledFit(const SearchRequest& request,
    const std::vector<std::shared_ptr<CZDict>>& dicts, size_t position)
{
    // The kanji dictionary never sets the bar.
    const bool barBefore = std::any_of(dicts.begin(),
        dicts.begin() + static_cast<std::ptrdiff_t>(std::min(position, dicts.size())),
        [](const std::shared_ptr<CZDict>& dict) { return dict->GetKind() != DictKind::Kanjidic; });
    if (!barBefore || position >= dicts.size())
        return kFirstStyledFit;
    unsigned char key[256] = {};
    return static_cast<int16_t>(
        std::max<int>(kFirstStyledFit, queryKey(request.query, *dicts[position], key)));
}

DictOutcome searchStyledInDict(CZDict& dict, const SearchRequest& request, int16_t fit)
{
    DictOutcome outcome = outcomeOf(dict, [&](DictOutcome& hits) {
        unsigned char key[256] = {};
        const int keyLength = queryKey(request.query, dict, key);
        // Leaves hits.text null, which addsNothing and addNow take as nothing to add.
        if (keyLength < 2)
            return;
        hits.text = std::make_unique<CStyleTextHandler>(kDictOutputBytes, kDictOutputRuns);
        hits.text->ResetFonts();
        hits.text->Reset();
        // The join counts fits in key bytes; a dictionary that counts characters is asked and
        // answered in them.
        const bool characters = dict.SearchFitCountsCharacters();
        // Goes in as the shortest fit wanted and comes back as the fit reached. For 田中 with a
        // 4-byte key, a fit of 3 bytes is asked for as 2 characters; an answer of 1 character
        // becomes 2 bytes below.
        int16_t matched = characters
            ? static_cast<int16_t>(charactersCoveringBytes(request.query, dict, fit))
            : fit;
        hits.written = dict.Search(key, *hits.text, nullptr, &matched, &hits.found,
            request.settings, &hits.result.wholeMatch);
        // Worked out before matched is turned back into bytes, as the one-letter test needs
        // characters.
        const int matchedCharacters
            = characters ? matched : charactersCoveringBytes(request.query, dict, matched);
        if (characters)
            matched = static_cast<int16_t>(keyBytesOfCharacters(request.query, dict, matched));
        // The cap keeps qualityOf from going above 1.
        hits.result.fit = static_cast<int16_t>(std::min<int>(matched, keyLength));
        if (hits.written > 0 && isOneLetterMatch(request.query, matchedCharacters)) {
            hits.written = 0;
            hits.found = 0;
        }
    });
    // Set outside the callback, so that it is there for needsSearchAgain even when the search
    // returned early.
    outcome.shortestFit = fit;
    return outcome;
}

DictOutcome searchStyledIndexingFirst(CZDict& dict, const SearchRequest& request, int16_t fit)
{
    bool indexed = false;
    {
        // The hold covers both the check and the build, and ends with this block, before the
        // search starts.
        const SearchHold held = dict.HoldForChange();
        indexed = dict.IsIndexed() || dict.MakeIndex(nullptr);
    }
    if (indexed)
        return searchStyledInDict(dict, request, fit);
    DictOutcome outcome;
    outcome.failure = QCoreApplication::translate("Yomira", "its index could not be built");
    outcome.shortestFit = fit;
    return outcome;
}

StyledJoin::StyledJoin(const SearchRequest& request, CStyleTextHandler& output)
    : mQuery(request.query)
    , mOutput(output)
    , mWholeWords(isWholeTextMode(request.settings.mode))
{
    // Marks the point addNow goes back to when a better match comes, so text already in the output
    // stays.
    mOutput.SaveState();
}

int16_t StyledJoin::fitFor(const CZDict& dict) const
{
    unsigned char key[256] = {};
    const int keyLength = queryKey(mQuery, dict, key);
    // Keys differ in length between dictionaries, so the bar is a share of the key: a best of 0.5
    // asks for 3 bytes of a 6-byte key, rounded down, but not less than kFirstStyledFit.
    return static_cast<int16_t>(std::max<int>(kFirstStyledFit, static_cast<int>(mBest * keyLength)));
}

bool StyledJoin::needsSearchAgain(const CZDict& dict, const DictOutcome& outcome) const
{
    // A failed search is not repeated, nor one in a dictionary whose result does not depend on the
    // fit.
    return outcome.shortestFit != fitFor(dict) && !outcome.failure && dict.StyledSearchReadsFit();
}

float StyledJoin::qualityOf(const CZDict& dict, const DictOutcome& outcome) const
{
    unsigned char key[256] = {};
    const int keyLength = queryKey(mQuery, dict, key);
    // addsNothing, replacesAll and addNow rule out a key under 2 bytes before they call this,
    // which keeps the divisor from being zero.
    return static_cast<float>(outcome.result.fit) / static_cast<float>(keyLength);
}

bool StyledJoin::addsNothing(const CZDict& dict, const DictOutcome& outcome) const
{
    // A failure still has its message to write.
    if (outcome.failure)
        return false;
    unsigned char key[256] = {};
    // The order matters: the key length is tested before qualityOf divides by it. The 1 percent of
    // slack lets equal shares count as equal despite float rounding.
    return !outcome.text || queryKey(mQuery, dict, key) < 2 || outcome.written <= 0
        || (dict.GetKind() != DictKind::Kanjidic && !(qualityOf(dict, outcome) >= mBest * 0.99));
}

bool StyledJoin::replacesAll(const CZDict& dict, const DictOutcome& outcome) const
{
    if (addsNothing(dict, outcome) || outcome.failure || dict.GetKind() == DictKind::Kanjidic)
        return false;
    return qualityOf(dict, outcome) > mBest * 1.01;
}

void StyledJoin::add(const CZDict& dict, DictOutcome hits)
{
    // Hits that would wipe the output spare the waiting search altogether. Hits that add nothing
    // leave it waiting; any others, failures included, run it first so that the dictionaries keep
    // their order.
    if (mPending) {
        if (replacesAll(dict, hits))
            mPending.reset();
        else if (!addsNothing(dict, hits))
            addPending();
    }
    addNow(dict, std::move(hits));
}

void StyledJoin::addWhenKept(const CZDict& dict, std::function<DictOutcome()> search)
{
    if (mPending)
        addPending();
    // In a whole-text mode, addNow also weighs whether a match is whole, which replacesAll does
    // not look at, so nothing can be put off.
    if (mWholeWords) {
        addNow(dict, search());
        return;
    }
    // Only the address is kept: the dictionary, and whatever the search refers to, must live until
    // the search is run or dropped.
    mPending = Pending { &dict, std::move(search) };
}

void StyledJoin::addPending()
{
    // Callers check mPending first. It is emptied before the search runs, so the search is run
    // once at most.
    const Pending pending = std::move(*mPending);
    mPending.reset();
    addNow(*pending.dict, pending.search());
}

void StyledJoin::addNow(const CZDict& dict, DictOutcome hits)
{
    if (hits.failure) {
        if (outputHasRoom(mOutput, 256)) {
            const QString line = QStringLiteral("\r%1 %2\r")
                                     .arg(QString::fromUtf8(dict.GetName()),
                                         DictFailure { &dict, *hits.failure }.text());
            mOutput.AddText(line.toUtf8().constData(), -1, mOutput.GetStyle(kMessageStyle));
        }
        return;
    }
    // No text, no key: a dictionary left unsearched is not converted for.
    if (!hits.text)
        return;
    unsigned char key[256] = {};
    const int keyLength = queryKey(mQuery, dict, key);
    if (keyLength < 2)
        return;
    const bool whole = hits.result.wholeMatch;
    const bool kanji = dict.GetKind() == DictKind::Kanjidic;
    // Both flags compare with the dictionaries before this one, so they must be set before
    // mWholeBefore is updated. The first whole match replaces earlier partial ones even at equal
    // quality.
    const bool raised = whole && !mWholeBefore && mWholeWords;
    const bool lost = !whole && mWholeBefore && mWholeWords;
    mWholeBefore = mWholeBefore || whole;
    if (hits.written <= 0 || (lost && kanji))
        return;

    const float quality = qualityOf(dict, hits);
    logPrintf("%s: %ld items\r", dict.GetName(), static_cast<long>(hits.written));
    if (!(quality >= mBest * 0.99 || kanji))
        return;
    // A clearly better match replaces everything written so far; the kanji dictionary never
    // sets the bar.
    if ((quality > mBest * 1.01 || raised) && !kanji) {
        // With a best of 0.5, a match of 4 key bytes out of 4 passes 0.505 and gets here. The
        // total restarts too, as the entries it counted are gone.
        mOutput.RestoreState();
        mBest = quality;
        mTotal = 0;
    }
    if (outputHasRoom(mOutput, 256)) {
        if (gShowDictHeaders) {
            // The header never reports fewer entries found than written.
            const int64_t found = std::max<int64_t>(hits.found, hits.written);
            char header[512];
            formatEntryCount(hits.written, found, dict.GetName(), header, sizeof header, "\r\r");
            if (mTotal > 0)
                mOutput.AddText("\r", 1, mOutput.GetStyle(kHeaderStyle));
            mOutput.AddText(header, -1, mOutput.GetStyle(kHeaderStyle));
        }
        mOutput.Append(*hits.text);
    }
    // Counted even when the output had no room for the text.
    mTotal += hits.written;
}

int64_t StyledJoin::finish(bool cancelled)
{
    // Must come first, as the waiting dictionary may supply the only entries, and the message
    // below depends on the total.
    if (mPending)
        addPending();
    if (gShowDictHeaders && mTotal == 0)
        mOutput.AddText("\rNothing found", -1, mOutput.GetStyle(kMessageStyle));
    if (cancelled)
        mOutput.AddText("\rSearch is canceled by user.", -1, mOutput.GetStyle(kMessageStyle));
    return mTotal;
}
