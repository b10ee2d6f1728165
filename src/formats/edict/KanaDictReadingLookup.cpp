/*
 * Turns what a KanaDict writes for a word into one line of Mac Japanese text. LookupWord gathers
 * it in a scratch handler of its own, so the caller's output stays as it was when the lookup fails
 * or nothing can be converted.
 */
#include "formats/edict/KanaDictReadingLookup.h"

#include "engine/styled/StyleTextHandler.h"
#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"

#include <vector>

namespace {

constexpr int64_t kScratchSize = 0x2000;
constexpr int64_t kScratchRuns = 100;
constexpr int kReadingStyle = 20;

} // namespace

KanaDictReadingLookup::KanaDictReadingLookup(std::shared_ptr<KanaDict> kana)
    : mKana(std::move(kana))
{
}

int KanaDictReadingLookup::LookupWord(const QString& word, CStyleTextHandler& output) const
{
    if (!mKana)
        return 0;
    CStyleTextHandler scratch(kScratchSize, kScratchRuns);
    {
        // Held only while the KanaDict works; scratch and the conversion below belong to this call
        // alone.
        const std::lock_guard lock(mMutex);
        if (!mKana->LookupWord(word, scratch))
            return 0;
    }
    // The KanaDict writes UTF-8 lines; the articles read Mac Japanese text, which has no
    // bullet: the middle dot stands for it.
    const QString text = QString::fromUtf8(scratch.GetText(), scratch.GetLength())
                             .replace(u'\r', u' ')
                             .replace(QChar(0x2022), QChar(0x30FB))
                             .simplified();
    // Two bytes per UTF-16 unit are enough for this double-byte encoding.
    std::vector<char> bytes(static_cast<size_t>(text.size()) * 2 + 2);
    int64_t length = 0;
    cfStringToBytes(
        text, bytes.data(), static_cast<int64_t>(bytes.size()) - 1, Encoding::MacJapanese, &length);
    if (length < 1)
        return 0;
    output.AddEncodedText(bytes.data(), length, Encoding::MacJapanese, kReadingStyle);
    return static_cast<int>(length);
}
