// Short translations of one word for the viewers: the first gloss of its entry, or the gloss
// and reading of its common entry, found through the key index in whole-word mode whatever
// the search setting says.

#include "engine/index/DictIndex.h"

#include "japanese/EncodingConversion.h"
#include "util/text/CStrings.h"
#include "util/text/TextCleanups.h"

#include <cstring>

namespace {

constexpr int64_t kEntryLineSize = 1024;
constexpr int64_t kReadingSize = 1000;
constexpr int64_t kLookupBuffer = 0x8000;

std::optional<QString> stringFromSjis(const char* bytes, int64_t length)
{
    return createCFStringFromBytes(bytes, length, Encoding::ShiftJISX0213);
}

// Where the headword of an entry line ends: at " [", else at the first blank; null when none.
char* headwordEnd(char* line)
{
    if (char* bracket = std::strstr(line, " ["))
        return bracket;
    return std::strchr(line, ' ');
}

bool endsWithCommonMark(const char* line, int64_t length)
{
    return length >= 5 && std::memcmp(line + length - 5, "/(P)/", 5) == 0;
}

// Reads the entry lines of the word's whole-word keys in turn; visit(line, length) answers
// true to stop. False when there is no word, no entry or the dictionary cannot be read.
template <typename Visit> bool forEachEntryLine(CDictIndex& dict, const QString& word, Visit visit)
{
    if (word.isEmpty())
        return false;
    COffsetArray offsets;
    if (dict.FindWordOffsets(word, offsets, SearchMode::WholeWord) <= 0)
        return false;
    EntryLineReader lines = dict.OpenEntryLines(kLookupBuffer);
    if (!lines.IsReadable())
        return false;
    for (int32_t i = 1; i <= offsets.GetCount(); ++i) {
        char line[kEntryLineSize];
        const int64_t length = lines.ReadLineAt(line, sizeof line, offsets.OffsetAt(i));
        if (length > 0 && visit(line, length))
            break;
    }
    return true;
}

// How closely an entry line belongs to a word, best first; a common ("(P)") entry comes before
// the others of its rank.
enum class EntryRank { Headword, Reading, LongerWord };

EntryRank entryRank(const char* line, const char* headwordCut, const QString& word)
{
    if (stringFromSjis(line, headwordCut - line) == word)
        return EntryRank::Headword;
    if (headwordCut[1] == '[') {
        const char* close = std::strchr(headwordCut + 2, ']');
        if (close && stringFromSjis(headwordCut + 2, close - headwordCut - 2) == word)
            return EntryRank::Reading;
    }
    return EntryRank::LongerWord;
}

// "gloss\treading" of the word's entry of the best rank up to worst: the first of the best.
std::optional<QString> entryOfBestRank(CDictIndex& dict, const QString& word, EntryRank worst)
{
    std::optional<QString> best;
    int bestOrder = (static_cast<int>(worst) + 1) * 2;
    forEachEntryLine(dict, word, [&](char* line, int64_t length) {
        const char* cut = headwordEnd(line);
        if (!cut || cut == line)
            return false;
        const int order = static_cast<int>(entryRank(line, cut, word)) * 2
            + (endsWithCommonMark(line, length) ? 0 : 1);
        if (order >= bestOrder)
            return false;
        auto formatted = formatCommonEntryGloss(line);
        if (!formatted)
            return false;
        best = std::move(formatted);
        bestOrder = order;
        return order == 0;
    });
    return best;
}

} // namespace

QString trimWhitespace(const QString& text)
{
    return text.trimmed();
}

std::optional<QString> formatCommonEntryGloss(char* line)
{
    char* cut = headwordEnd(line);
    if (!cut || cut == line)
        return std::nullopt;
    const bool hasReading = cut[1] == '[';
    *cut = 0;
    char* after = cut + (hasReading ? 2 : 1);
    char* firstSlash = std::strchr(after, '/');
    if (!firstSlash)
        return std::nullopt;
    char* reading = nullptr;
    if (hasReading) {
        char* close = std::strchr(after, ']');
        if (close && close < firstSlash) {
            *close = 0;
            reading = after;
        }
    }
    char* gloss = firstSlash + 1;
    char* secondSlash = std::strchr(gloss, '/');
    if (!secondSlash)
        return std::nullopt;
    char* afterSecond = secondSlash + 1;
    char* thirdSlash = std::strchr(afterSecond, '/');
    if (std::strncmp(afterSecond, "(P)", 3) == 0 || !thirdSlash) {
        *secondSlash = 0;
    } else {
        *secondSlash = ',';
        *thirdSlash = 0;
    }
    const auto glossText = stringFromSjis(gloss, static_cast<int64_t>(std::strlen(gloss)));
    if (!glossText)
        return std::nullopt;
    QString result = *glossText;
    if (reading) {
        const auto readingText
            = stringFromSjis(reading, static_cast<int64_t>(std::strlen(reading)));
        if (readingText)
            result = QStringLiteral("%1\t%2").arg(result, *readingText);
    }
    return trimWhitespace(removeBracketedText(result, u'('));
}

int32_t CDictIndex::FindWordOffsets(const QString& word, COffsetArray& result, SearchMode mode)
{
    result.RemoveItemsAfter(0);
    unsigned char key[kPascalBufferSize];
    if (fromUnicodeToPString(word, key, Encoding::ShiftJISX0213, nullptr) == 0)
        return 0;
    COffsetArray found;
    if (LookUpWord(key, nullptr, found, mode) > 0)
        result.CopyFrom(found);
    return result.GetCount();
}

std::optional<QString> CDictIndex::FindFirstGloss(const QString& word, const QString& reading)
{
    std::string readingBytes;
    if (!reading.isEmpty()) {
        char bytes[kReadingSize + 1] = {};
        int64_t length = 0;
        cfStringToBytes(reading, bytes, kReadingSize, Encoding::ShiftJISX0213, &length);
        readingBytes.assign(
            bytes, static_cast<size_t>(std::clamp<int64_t>(length, 0, kReadingSize)));
    }
    std::optional<QString> answer;
    forEachEntryLine(*this, word, [&](char* line, int64_t) {
        char* cut = headwordEnd(line);
        if (!cut)
            return false;
        const auto headword = stringFromSjis(line, cut - line);
        if (!headword || *headword != word)
            return false;
        char* firstSlash = std::strchr(cut, '/');
        char* secondSlash = firstSlash ? std::strchr(firstSlash + 1, '/') : nullptr;
        if (!secondSlash)
            return false;
        // Whole characters only: a byte search could match across a trail and a lead byte.
        int64_t matched = static_cast<int64_t>(readingBytes.size()) - 1;
        const bool hasReading = !readingBytes.empty()
            && findLongestMatchSJIS(cut, readingBytes.c_str(), &matched) != nullptr;
        const auto gloss = stringFromSjis(firstSlash + 1, secondSlash - firstSlash - 1);
        if (!gloss)
            return false;
        if (hasReading || !answer)
            answer = gloss;
        return hasReading;
    });
    if (!answer)
        return std::nullopt;
    return trimWhitespace(removeBracketedText(*answer, u'('));
}

std::optional<QString> CDictIndex::FindCommonEntry(const QString& word)
{
    return entryOfBestRank(*this, word, EntryRank::LongerWord);
}

std::optional<QString> CDictIndex::FindOwnEntry(const QString& word)
{
    return entryOfBestRank(*this, word, EntryRank::Reading);
}
