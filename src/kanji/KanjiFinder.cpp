// The key table of the kanji dictionary: for every 16-bit key code the kanji whose own code it
// is or whose readings or meanings have a word starting with it.
//
//   "亜 3021 ... ア つ.ぐ {Asia} {-ous}"  -> keys 亜, ア, つ, "as", "ou"

#include "kanji/KanjiDict.h"
#include "kanji/KanjiTables.h"
#include "util/process/Progress.h"
#include "util/text/PascalStrings.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

bool isWordSeparator(char c)
{
    return c == ' ' || c == '{' || c == '-';
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

uint16_t keyCodeAt(const char* word)
{
    return static_cast<uint16_t>(
        (static_cast<uint8_t>(word[0]) << 8) | static_cast<uint8_t>(word[1]));
}

// The distinct keys of one kanji, its own code first.
class KanjiKeys {
public:
    // False when the key was listed already or the list is full.
    bool add(uint16_t key)
    {
        if (mCount == mKeys.size()
            || std::find(mKeys.begin(), mKeys.begin() + mCount, key) != mKeys.begin() + mCount)
            return false;
        mKeys[mCount++] = key;
        return true;
    }

private:
    std::array<uint16_t, TKanjiDict::kMaxKeysPerKanji> mKeys {};
    size_t mCount = 0;
};

} // namespace

KanjiKeyLists TKanjiDict::TFinder(CProgressT* progress)
{
    const int32_t n = mEntryCount;
    if (progress) {
        unsigned char status[kPascalBufferSize];
        unsigned char title[kPascalBufferSize];
        progress->Start(static_cast<float>(2 * n),
            cToPascalString("Creating kanji index table...", status),
            cToPascalString("Indexing Progress", title));
    }
    std::vector<int32_t> counter(kCodeAddrCount);
    std::vector<char> line(kKanjiLineBufferSize);
    const int64_t lineSize = std::clamp<int64_t>(mLongestLine, 1, kKanjiLineBufferSize);
    int64_t total = 0;
    KanjiKeyLists keys;
    std::vector<int32_t>& codeAddr = keys.codeAddr;
    std::vector<int32_t>& codeTable = keys.codeTable;

    for (int pass = 1; pass <= 2; ++pass) {
        if (pass == 2) {
            codeAddr.assign(kCodeAddrCount, 0);
            for (size_t code = 0; code + 1 < kCodeAddrCount; ++code)
                codeAddr[code + 1] = codeAddr[code] + counter[code];
            codeTable.assign(static_cast<size_t>(total), 0);
        }
        std::fill(counter.begin(), counter.end(), 0);
        total = 0;
        const auto count = [&](uint16_t key, int32_t kanji) {
            if (pass == 2)
                codeTable[static_cast<size_t>(codeAddr[key] + counter[key])] = kanji;
            ++counter[key];
        };

        for (int32_t k = 0; k < n; ++k) {
            const int64_t length = std::max<int64_t>(ReadKanjiLine(k, line.data(), lineSize), 0);
            KanjiKeys kanjiKeys;
            const uint16_t code = mTables->sjisCode[static_cast<size_t>(k)];
            kanjiKeys.add(code);
            count(code, k);
            ++total;
            const char* readings = SkipIndexFields(line.data());
            char* p = readings ? line.data() + (readings - line.data()) - 1 : nullptr;
            const char* end = line.data() + length - 2;
            while (p && p < end) {
                if (!isWordSeparator(p[0]) || isWordSeparator(p[1]) || p[2] == ' ') {
                    ++p;
                    continue;
                }
                char* word = p + 1;
                if (static_cast<uint8_t>(word[0]) <= 0x80) {
                    word[0] = asciiLower(word[0]);
                    word[1] = asciiLower(word[1]);
                }
                const uint16_t key = keyCodeAt(word);
                if (kanjiKeys.add(key))
                    count(key, k);
                ++total;
                p += 3;
            }
            if (progress)
                progress->Update(0, static_cast<float>(k + (pass - 1) * n));
        }
    }
    // Repeated words were counted in the total but not listed: the table ends at the last
    // listed kanji, so that the run of the last code ends there too.
    const int32_t listed = codeAddr[kCodeAddrCount - 1] + counter[kCodeAddrCount - 1];
    codeTable.resize(static_cast<size_t>(listed));
    return keys;
}
