#include "dictset/SearchedText.h"

#include <algorithm>

#include "dictset/DictOwner.h"
#include "dictset/HeadwordMerge.h"
#include "dictset/TextSegments.h"
#include "engine/dict/SearchRequest.h"
#include "engine/dict/ZDict.h"
#include "japanese/DictionaryForms.h"
#include "japanese/ReadingCompare.h"
#include "util/text/UniChars.h"

namespace {

struct Words {
    // Where each of the first words (non-empty segments) ends; one more than a search takes,
    // so that a text longer than that is seen to be.
    std::vector<qsizetype> ends;
    // A delimiter ended a segment.
    bool cut = false;
};

Words wordsOf(const QString& text)
{
    Words words;
    forEachTextSegment(text, [&](const TextSegment& segment) {
        if (segment.length > 0)
            words.ends.push_back(segment.start + segment.length);
        words.cut = words.cut || !segment.cut.isNull();
        return words.ends.size() <= static_cast<size_t>(kMostSearchedWords);
    });
    return words;
}

bool isJapaneseChar(QChar c)
{
    const char16_t unit = c.unicode();
    return isKanjiChar(unit) || isHiraganaChar(unit) || isKatakanaChar(unit);
}

// Where the first character of the text that passes the test stands; the text's size when none.
template <typename Test> qsizetype firstWhere(const QString& text, Test test)
{
    const auto found = std::ranges::find_if(text, [&](QChar c) { return test(c.unicode()); });
    return found - text.begin();
}

// A character that ends a segment (dictset/TextSegments.h).
bool isSegmentDelimiter(char16_t unit)
{
    return isAsciiDelimiterChar(unit) || isJapanesePunctuation(unit);
}

} // namespace

std::vector<QString> searchedTexts(const QString& text)
{
    const QString trimmed = trimDelimiters(text);
    const std::vector<qsizetype> ends = wordsOf(trimmed).ends;
    // Japanese runs on without blanks: a text of one segment may still be several words.
    if (ends.empty() || (ends.size() < 2 && !wordsOf(text).cut && !isJapaneseChar(trimmed.front())))
        return { trimmed };
    // Words run on across blanks and ASCII marks (ice cream, e-mail), never across Japanese
    // punctuation or a line break.
    const qsizetype clauseEnd = firstWhere(
        trimmed, [](char16_t unit) { return isJapanesePunctuation(unit) || unit < u' '; });
    std::vector<qsizetype> lengths;
    if (trimmed.size() <= clauseEnd)
        lengths.push_back(trimmed.size());
    for (size_t count = std::min<size_t>(ends.size() - 1, kMostSearchedWords); count > 0; --count) {
        if (ends[count - 1] <= clauseEnd)
            lengths.push_back(ends[count - 1]);
    }
    // Japanese runs on without blanks: any leading part up to the first delimiter may be a word.
    if (isJapaneseChar(trimmed.front())) {
        const qsizetype phraseEnd = firstWhere(trimmed, isSegmentDelimiter);
        for (qsizetype length = std::min<qsizetype>(phraseEnd, kLongestSearchedPart); length > 0;
             --length) {
            if (!trimmed[length - 1].isHighSurrogate())
                lengths.push_back(length);
        }
    }
    std::ranges::sort(lengths, std::greater());
    const auto [repeated, end] = std::ranges::unique(lengths);
    lengths.erase(repeated, end);
    std::vector<QString> texts;
    texts.reserve(lengths.size() + 1);
    for (const qsizetype length : lengths)
        texts.push_back(trimmed.left(length));
    if (texts.empty() || texts.back().size() != ends.front())
        texts.push_back(trimmed.left(ends.front()));
    return texts;
}

namespace {

// Whether the texts searchedTexts gave for text are more than the text itself.
bool readsFromStart(const std::vector<QString>& texts, const QString& text)
{
    return texts.size() > 1 || texts.front() != trimDelimiters(text);
}

} // namespace

bool isReadFromStart(const QString& text, SearchMode mode)
{
    if (!readsFromStart(searchedTexts(text), text))
        return false;
    // These modes look for entries that hold the text: a text typed without a mark is what the
    // user looks for.
    const bool holdsText = mode == SearchMode::Contains || mode == SearchMode::EndsWith
        || mode == SearchMode::WholeString;
    const QString marked = text.trimmed();
    return !holdsText || firstWhere(marked, isSegmentDelimiter) < marked.size();
}

QString shownQueryOf(const QString& text)
{
    return readsFromStart(searchedTexts(text), text) ? text.trimmed() : trimDelimiters(text);
}

QString searchedTextOf(const QString& text, const std::function<bool(const QString&)>& isWord)
{
    const std::vector<QString> texts = searchedTexts(text);
    if (!readsFromStart(texts, text))
        return texts.front();
    for (auto candidate = texts.begin(); candidate != texts.end(); ++candidate) {
        // The first word comes last, perhaps a second time.
        if (std::find(texts.begin(), candidate, *candidate) != candidate)
            continue;
        if (isWord(*candidate))
            return *candidate;
        for (const QString& verb : dictionaryFormsOf(*candidate)) {
            if (isWord(verb))
                return verb;
        }
    }
    return texts.back();
}

bool isWordOfSet(CDictOwner& owner, const SearchRequest& request, const QString& word)
{
    if (isOneLetterMatch(word, static_cast<int>(word.size())))
        return false;
    SearchRequest asked = request;
    asked.query = word;
    for (const std::shared_ptr<CZDict>& dict : dictsToSearch(owner, asked)) {
        bool found = false;
        outcomeOf(*dict, [&](DictOutcome&) { found = dict->HasWord(word, asked.settings); });
        if (found)
            return true;
    }
    return false;
}

QString searchedTextOf(CDictOwner& owner, const SearchRequest& request)
{
    if (!isReadFromStart(request.query, request.settings.mode))
        return trimDelimiters(request.query);
    return searchedTextOf(
        request.query, [&](const QString& word) { return isWordOfSet(owner, request, word); });
}
