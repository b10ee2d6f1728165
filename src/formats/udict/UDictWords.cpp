// Whether a word is a key of a universal dictionary: a record's headword or reading, not a word
// that the index files from inside a longer key or from a record's article.

#include "formats/udict/UDict.h"

#include "formats/udict/URecordReader.h"
#include "formats/udict/WordIndexKeys.h"
#include "japanese/EdictKeyFields.h"
#include "japanese/EncodingConversion.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Bytes of a record that are read: its keys lead it.
constexpr int64_t kRecordReadSize = 4096;
// Candidates that are read as they are; more are narrowed first by the word's other words.
constexpr size_t kFewCandidates = 8;

constexpr char16_t kLenticularOpen = u'\u3010'; // 【
constexpr char16_t kLenticularClose = u'\u3011'; // 】
constexpr char16_t kMiddleDot = u'\u30FB'; // ・
constexpr char16_t kEijiroMark = u'\u25A0'; // ■
constexpr const char* kEijiroKeySeparator = " : ";

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The texts between each opening and the closing mark after it.
void appendEnclosed(
    QStringView text, QStringView opening, QStringView closing, std::vector<QString>& keys)
{
    for (qsizetype at = text.indexOf(opening); at >= 0; at = text.indexOf(opening, at)) {
        const qsizetype start = at + opening.size();
        const qsizetype end = text.indexOf(closing, start);
        if (end < 0)
            return;
        keys.push_back(text.mid(start, end - start).toString());
        at = end + closing.size();
    }
}

// The text without what lies between the marks, the marks too ("<opt>s</opt>" keeps "s" for
// '<' and '>'; "愛｛あい｝" keeps "愛" for the braces). An opening without its closing mark
// ends the text.
QString withoutEnclosed(QStringView text, QChar opening, QChar closing)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] != opening) {
            kept += text[at];
            continue;
        }
        at = text.indexOf(closing, at + 1);
        if (at < 0)
            break;
    }
    return kept;
}

// "かな【漢字・漢字】": the reading and each written form; any other key stays as it is.
void appendKeyForms(const QString& key, std::vector<QString>& forms)
{
    const qsizetype open = key.indexOf(kLenticularOpen);
    const qsizetype close = open > 0 ? key.indexOf(kLenticularClose, open + 1) : -1;
    if (close < 0) {
        forms.push_back(key.trimmed());
        return;
    }
    forms.push_back(key.left(open).trimmed());
    for (const QStringView written :
        QStringView(key).mid(open + 1, close - open - 1).split(kMiddleDot))
        forms.push_back(written.trimmed().toString());
}

// The headword lines of a DSL card, its markup dropped: the lines before the first that a
// blank or a tab begins.
std::vector<std::string> dslHeadwordLines(std::string_view card)
{
    std::vector<std::string> lines;
    while (!card.empty() && !isBlank(card.front())) {
        const size_t end = std::min(card.find('\n'), card.size());
        std::string line(card.substr(0, end));
        line.resize(static_cast<size_t>(stripDslKeyMarkup(line.data())));
        // "{...}" marks the parts left out of sorting; a backslash escapes the next character.
        std::erase_if(line, [](char c) { return c == '{' || c == '}' || c == '\\' || c == '\r'; });
        lines.push_back(std::move(line));
        card.remove_prefix(std::min(end + 1, card.size()));
    }
    return lines;
}

} // namespace

std::vector<QString> UDict::RecordKeys(char* record, int64_t length) const
{
    const CFStringEncoding encoding = GetEncoding();
    const auto decoded = [&](const char* bytes, int64_t count) {
        return createCFStringFromBytes(bytes, count, encoding).value_or(QString());
    };
    const DictKindCode kind = GetKind();
    std::vector<QString> keys;
    if (mEdictLayout) {
        anyEdictKeyForm(decoded(record, length), [&](std::u16string_view form) {
            keys.push_back(QString::fromUtf16(form.data(), std::ssize(form)));
            return false;
        });
    } else if (kind == DictKind::JMdict) {
        const QString entry = decoded(record, length);
        appendEnclosed(entry, u"<keb>", u"</keb>", keys);
        appendEnclosed(entry, u"<reb>", u"</reb>", keys);
    } else if (kind == DictKind::Dsl8 || kind == DictKind::Bjrd) {
        for (const std::string& line :
            dslHeadwordLines(std::string_view(record, static_cast<size_t>(length))))
            keys.push_back(decoded(line.data(), std::ssize(line)));
    } else if (kind == DictKind::Eiji || kind == DictKind::Waei || mEijiroText) {
        // "word {part of speech} : translation"; a Japanese word's reading between full-width
        // braces ("愛｛あい｝ : love").
        const int64_t keyLength = extractKey(record, length, false, true, kEijiroKeySeparator);
        QString key = decoded(record, keyLength);
        if (key.startsWith(kEijiroMark))
            key.remove(0, 1);
        std::vector<QString> readings;
        appendEnclosed(key, QStringView(&kBracedReadingOpen, 1),
            QStringView(&kBracedReadingClose, 1), readings);
        for (const QString& reading : readings) {
            for (const QStringView form : QStringView(reading).split(kMiddleDot))
                keys.push_back(form.toString());
        }
        keys.push_back(withoutEnclosed(
            withoutEnclosed(key, kBracedReadingOpen, kBracedReadingClose), u'{', u'}'));
    } else {
        if (mMarkup || mHtmlText) {
            appendEnclosed(decoded(record, length), u"<k>", u"</k>", keys);
            for (QString& key : keys)
                key = withoutEnclosed(key, u'<', u'>');
        }
        if (keys.empty()) {
            if (kind == DictKind::Mjrd) {
                if (const char* mark = static_cast<const char*>(
                        std::memchr(record, '\x03', static_cast<size_t>(length))))
                    length = mark - record;
                record[length] = '\0';
            }
            // A list's key ends at its first tab or line end, else where a large dictionary's
            // index ends it: at the key separator.
            const int64_t lineEnd = static_cast<int64_t>(std::strcspn(record, "\t\r\n"));
            const int64_t keyLength = lineEnd < length
                ? lineEnd
                : extractKey(record, length, mMarkup, true, mKeySeparator);
            const QString key = decoded(record, keyLength);
            keys.push_back(mHtmlText ? withoutEnclosed(key, u'<', u'>') : key);
        }
    }
    std::vector<QString> forms;
    forms.reserve(keys.size());
    for (const QString& key : keys)
        appendKeyForms(key, forms);
    return forms;
}

bool UDict::HasWord(const QString& word, const SearchSettings& settings)
{
    // Example sentences have no keys.
    if (GetKind() == DictKind::Examples)
        return CZDict::HasWord(word, settings);
    if (word.isEmpty() || !mIndexImage.isMapped())
        return false;
    // A character the encoding lacks would come out as another word.
    std::string bytes(static_cast<size_t>(word.size()) * 4 + 1, '\0');
    int64_t byteCount = 0;
    cfStringToBytes(word, bytes.data(), std::ssize(bytes), GetEncoding(), &byteCount);
    if (createCFStringFromBytes(bytes.data(), byteCount, GetEncoding()) != word)
        return false;

    // A record whose key is the word has the word's words among its key text's, as the index
    // files them.
    const QString lowered = normaliseKey(word, kNormaliseLowerCase);
    QueryWords split;
    const int count = splitWords(reinterpret_cast<const char16_t*>(lowered.utf16()), lowered.size(),
        split.words, split.joined);
    std::vector<int32_t> candidates;
    for (int i = 0; i < count && (i == 0 || candidates.size() > kFewCandidates); ++i) {
        char indexWord[WordIndex::kMaxWordBytes + 2];
        const int64_t length = EncodeIndexWord(QString::fromUtf16(split.words[i]), indexWord);
        std::vector<int32_t> entries;
        AppendEntriesOfIndexWord(
            std::string_view(indexWord, static_cast<size_t>(std::max<int64_t>(length, 0))),
            entries);
        std::ranges::sort(entries);
        entries.erase(std::ranges::unique(entries).begin(), entries.end());
        if (i > 0) {
            std::vector<int32_t> common;
            std::ranges::set_intersection(candidates, entries, std::back_inserter(common));
            entries = std::move(common);
        }
        candidates = std::move(entries);
        if (candidates.empty())
            return false;
    }
    if (candidates.empty())
        return false;

    const int modes = kNormaliseLowerCase | (IsJapanese() ? kNormaliseToKatakana : 0);
    const QString wanted = normaliseKey(word, modes);
    UEntryFile file(*this, kRecordReadSize);
    if (!file.IsOpen())
        return false;
    std::vector<char> record(static_cast<size_t>(kRecordReadSize));
    for (const int32_t offset : candidates) {
        if (!file.Records().SeekEntry(offset))
            continue;
        const int64_t length
            = file.Records().ReadEntry(record.data(), kRecordReadSize, RecordEndMark());
        if (length <= 0)
            continue;
        record[static_cast<size_t>(length)] = '\0';
        for (const QString& key : RecordKeys(record.data(), length)) {
            if (normaliseKey(key, modes) == wanted)
                return true;
        }
    }
    return false;
}
