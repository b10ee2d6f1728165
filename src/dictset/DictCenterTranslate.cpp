#include "dictset/DictCenter.h"

#include <cstring>
#include <vector>

#include "dictset/InterlinearLayout.h"
#include "dictset/ReverseFinders.h"
#include "dictset/TranslationText.h"
#include "engine/DictIndex.h"
#include "formats/udict/UDict.h"
#include "japanese/EncodingConversion.h"
#include "japanese/SjisConversions.h"

namespace {

constexpr int64_t kNameEntryCapacity = 4096;

// The names dictionary as a universal dictionary (enamdict is one): looked up in UTF-16 at
// word starts, its entry read in its own encoding and handed back in Shift-JIS, as the line
// dictionaries' lookup does.
int64_t universalNameLine(
    UDict& names, const char* text, int16_t* fitLen, char* buffer, int64_t length)
{
    const std::optional<QString> query = createCFStringFromBytes(
        text, static_cast<int64_t>(std::strlen(text)), Encoding::ShiftJISX0213);
    if (!query || query->isEmpty())
        return 0;
    SearchSettings settings = currentSearchSettings();
    settings.mode = SearchMode::BeginsWith;
    std::vector<int32_t> hits;
    int32_t matched = 0;
    if (names.FindWordHits(*query, hits, &matched, settings) == 0 || matched < 1)
        return 0;
    const QString prefix = query->left(matched);
    std::vector<char> entry(kNameEntryCapacity);
    for (const int32_t hit : hits) {
        const int64_t entryLength
            = names.ReadTextAt(hit, entry.data(), static_cast<int64_t>(entry.size()));
        if (entryLength <= 0)
            continue;
        const std::optional<QString> line
            = createCFStringFromBytes(entry.data(), entryLength, names.GetEncoding());
        if (!line || !line->startsWith(prefix))
            continue;
        int64_t prefixBytes = 0;
        cfStringToBytes(prefix, nullptr, 0, Encoding::ShiftJISX0213, &prefixBytes);
        if (fitLen)
            *fitLen = static_cast<int16_t>(prefixBytes);
        return static_cast<int64_t>(std::strlen(stringToSjisBuffer(*line, buffer, length)));
    }
    return 0;
}

} // namespace

std::optional<AttributedText> DictCenter::translate(const QString& text, int frameWidth)
{
    if (text.isEmpty())
        return std::nullopt;
    canTranslate();
    ReverseFinders& finders = reverseFinders();
    const WordTranslator translateWord = [&](const QString& words, int* fitLength) {
        return translateWordByReverseFiles(finders, words, fitLength);
    };
    AttributedText result = layOutInterlinear(text, frameWidth, translateWord);
    // The larger file is needed again only at the next translation.
    closeEdictReverseFile(finders);
    return result;
}

std::optional<QString> DictCenter::transliterate(const QString& word) const
{
    return firstReadingOfWord(word);
}

int64_t DictCenter::tryTranslateAsName(
    const char* text, int16_t* fitLen, char* buffer, int64_t length) const
{
    if (fitLen)
        *fitLen = 0;
    CZDict* names = getDictByShortName("enamdict");
    if (!names || !text || !buffer || length < 2)
        return 0;
    if (auto* lines = dynamic_cast<CDictIndex*>(names))
        return lines->TryTranslateAsName(text, fitLen, buffer, length, SearchMode::BeginsWith);
    if (auto* universal = dynamic_cast<UDict*>(names))
        return universalNameLine(*universal, text, fitLen, buffer, length);
    return 0;
}

ReverseFinders& DictCenter::reverseFinders()
{
    if (!mReverseFinders) {
        mReverseFinders = std::make_shared<ReverseFinders>();
        mReverseFinders->center = this;
    }
    return *mReverseFinders;
}
