// Finding dictionaries by identifier, proper names in the names dictionary and a word's own
// EDICT entry.

#include <optional>
#include <vector>

#include "dictset/DictCenter.h"
#include "engine/index/DictIndex.h"
#include "formats/udict/UDict.h"
#include "japanese/EncodingConversion.h"
#include "japanese/TextDecoding.h"

namespace {

// Bytes of the entry read at a time; longer names entries are cut.
constexpr int64_t kNameEntrySize = 4096;

// The names dictionary here is a universal one: its first entry that begins with the longest
// matched start of the text, turned into the Shift-JIS line the index dictionaries give.
int64_t nameLineOf(UDict& names, const char* text, int16_t* fitLen, char* buffer, int64_t capacity)
{
    const std::optional<QString> query = nsStringFromCString(text, Encoding::ShiftJISX0213);
    if (!query || query->isEmpty())
        return 0;
    SearchSettings settings = currentSearchSettings();
    settings.mode = SearchMode::BeginsWith;
    std::vector<int32_t> hits;
    int32_t matched = 0;
    if (names.FindWordHits(*query, hits, &matched, settings) == 0 || matched < 1)
        return 0;
    const QString start = query->left(matched);
    std::vector<char> entry(static_cast<size_t>(kNameEntrySize));
    for (const int32_t offset : hits) {
        const int64_t length = names.ReadTextAt(offset, entry.data(), kNameEntrySize);
        const std::optional<QString> line = length > 0
            ? stringFromBytes(entry.data(), length, names.GetEncoding())
            : std::nullopt;
        if (!line || !line->startsWith(start))
            continue;
        const int64_t written
            = fromUnicode(*line, buffer, capacity, Encoding::ShiftJISX0213, nullptr);
        if (written <= 0)
            continue;
        if (fitLen) {
            char matchedBytes[kNameEntrySize];
            *fitLen = static_cast<int16_t>(fromUnicode(
                start, matchedBytes, sizeof matchedBytes, Encoding::ShiftJISX0213, nullptr));
        }
        return written;
    }
    return 0;
}

// A dictionary kept alive and held for searching while it answers: translations ask from
// workers. Its dictionary is null when there is none or it is being withdrawn.
struct HeldDict {
    std::shared_ptr<CZDict> shared;
    SearchHold held;
    CZDict* dict() const { return shared && held.owns_lock() ? shared.get() : nullptr; }
};

HeldDict holdForSearch(std::shared_ptr<CZDict> shared)
{
    HeldDict result { std::move(shared), SearchHold() };
    if (result.shared)
        result.held = result.shared->HoldForSearchUnlessWithdrawn();
    return result;
}

} // namespace

CZDict* DictCenter::getDictByID(int32_t identifier) const
{
    if (mOwner->GetKanaDict().GetStamp() == identifier)
        return &mOwner->GetKanaDict();
    for (int index = 0; index < mOwner->Count(); ++index) {
        CZDict* dict = mOwner->GetDict(index);
        if (dict && dict->GetStamp() == identifier)
            return dict;
    }
    return nullptr;
}

int64_t DictCenter::tryTranslateAsName(
    const char* text, int16_t* fitLen, char* buffer, int16_t length) const
{
    if (fitLen)
        *fitLen = 0;
    if (!text || !buffer || length < 1)
        return 0;
    buffer[0] = '\0';
    CZDict* found = getDictByShortName("enamdict");
    const HeldDict held = holdForSearch(found ? mOwner->SharedDict(indexOfDict(found)) : nullptr);
    CZDict* names = held.dict();
    // Names are matched at word starts, whatever the user's search mode.
    if (auto* indexed = dynamic_cast<CDictIndex*>(names))
        return indexed->TryTranslateAsName(text, fitLen, buffer, length, SearchMode::BeginsWith);
    if (auto* universal = dynamic_cast<UDict*>(names))
        return nameLineOf(*universal, text, fitLen, buffer, length);
    return 0;
}

std::optional<QString> DictCenter::edictOwnEntry(const QString& word) const
{
    CZDict* found = getDictByShortName("edict");
    const HeldDict held = holdForSearch(found ? mOwner->SharedDict(indexOfDict(found)) : nullptr);
    auto* edict = dynamic_cast<CDictIndex*>(held.dict());
    return edict ? edict->FindOwnEntry(word) : std::nullopt;
}
