// Whether a word is a headword of a catalogued dictionary, not a word inside a longer headword
// or an article.

#include "formats/cdic/CDictionary.h"

#include "japanese/EdictKeyFields.h"
#include "japanese/EncodingConversion.h"
#include "japanese/SearchKeys.h"
#include "japanese/TextDecoding.h"
#include "util/files/CZFile.h"

#include <cstring>
#include <memory>
#include <string_view>

namespace {

// Marks of an EDICT line after its headword: the reading or the glosses.
constexpr std::string_view kEdictReadingMark = " [";
constexpr std::string_view kEdictGlossMark = " /";
constexpr int64_t kFormBytes = 256;

} // namespace

std::string CDictionary::SearchKeyOf(const char* text, int64_t length) const
{
    char key[kSearchKeySize + 1];
    const int64_t keyLength = makeSearchKey(
        text, length, GetSearchLanguage(), mIgnoreChars, key, kSearchKeySize, nullptr);
    return std::string(key, static_cast<size_t>(std::max<int64_t>(keyLength, 0)));
}

CDictionary::HeadwordKeys CDictionary::HeadwordKeysOf(const char* record, int64_t length) const
{
    HeadwordKeys keys;
    // Sort keys and the Russian dictd lines' headwords stand in the record as the rows show them.
    if (IsOxford() || languagePairCode(*this) == ('r' << 8 | 'r')) {
        char headword[kSearchKeySize + 1];
        const int64_t headwordLength = ExtractHeadword(record, length, headword);
        if (headwordLength > 0)
            keys.forms.push_back(keys.order = SearchKeyOf(headword, headwordLength));
        return keys;
    }
    std::string_view field(record, static_cast<size_t>(length));
    field = field.substr(0, std::min(field.find_first_of("\t\n\r"), field.size()));
    keys.order = SearchKeyOf(field.data(), std::ssize(field));
    if (field.find(kEdictReadingMark) == std::string_view::npos
        && field.find(kEdictGlossMark) == std::string_view::npos) {
        keys.forms.push_back(keys.order);
        return keys;
    }
    // Read as text: in Shift-JIS the ']' that closes the reading is also a trail byte.
    const QString line
        = stringFromBytes(field.data(), std::ssize(field), GetEncoding()).value_or(QString());
    anyEdictKeyForm(line, [&](std::u16string_view form) {
        char bytes[kFormBytes];
        int64_t byteCount = 0;
        cfStringToBytes(QString::fromUtf16(form.data(), std::ssize(form)), bytes, sizeof bytes,
            GetEncoding(), &byteCount);
        keys.forms.push_back(SearchKeyOf(bytes, byteCount));
        return false;
    });
    return keys;
}

bool CDictionary::HasWord(const QString& word, const SearchSettings&)
{
    if (!mValid || word.isEmpty())
        return false;
    unsigned char pascal[256];
    fromUnicodeToPString(word, pascal, GetEncoding(), nullptr);
    // A character the encoding lacks, or a word too long for a key, would be another word.
    if (stringFromBytes(reinterpret_cast<const char*>(pascal + 1), pascal[0], GetEncoding())
        != word)
        return false;
    Query query;
    if (!MakeQuery(pascal, query))
        return false;
    const std::string_view wanted(query.key, static_cast<size_t>(query.keyLength));
    CZFile file;
    int64_t start = 0;
    int64_t end = 0;
    if (!FindSampleRange(query.key, query.keyLength, &start, &end, true))
        return false;
    // A sample whose key is below the word's and no part of it begins a record below the
    // word: the reading starts at the last such sample of the range (UTF-8 ranges hold every
    // key of the word's first character).
    for (const Sample& sample : mSamples) {
        const int64_t at = mDictSize + sample.offset;
        if (at <= start)
            continue;
        if (at >= end)
            break;
        const std::string sampleKey = SampleKeyOf(sample);
        if (sampleKey >= wanted || wanted.starts_with(sampleKey))
            break;
        start = at;
    }
    if (!OpenOwnReaderAt(file, start, std::min<int64_t>(end - start, kRecordSize)))
        return false;
    const auto record = std::make_unique<char[]>(kRecordSize);
    bool found = false;
    while (!found && file.position() < end) {
        const int64_t length = ReadRecord(file, record.get(), kRecordSize);
        if (length < 0)
            break;
        const HeadwordKeys keys = HeadwordKeysOf(record.get(), length);
        // The records are in the order of their headwords' keys: past the word's, none is it.
        if (keys.order > wanted && !keys.order.starts_with(wanted))
            break;
        found = std::ranges::find(keys.forms, wanted) != keys.forms.end();
    }
    file.Close();
    return found;
}
