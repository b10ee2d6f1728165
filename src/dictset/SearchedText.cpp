#include "dictset/SearchedText.h"

#include <algorithm>
#include <iterator>

#include "dictset/TextSegments.h"
#include "engine/dict/SearchResult.h"
#include "japanese/ReadingCompare.h"
#include "util/text/UniChars.h"

namespace {

// Particles that follow a word written in kanji and never end one. The key index holds 猫が
// whole as the first word of a proverb, so the search would take it for a word.
constexpr char16_t kParticles[] = { u'が', u'を', u'の', u'へ' };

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

// The leading part of that length is a word followed by its particle.
bool endsInParticleAfterKanji(const QString& text, qsizetype length)
{
    return length >= 2 && isKanjiChar(text[length - 2].unicode())
        && std::ranges::find(kParticles, text[length - 1].unicode()) != std::end(kParticles);
}

} // namespace

std::vector<QString> searchedTexts(const QString& text)
{
    const QString trimmed = trimDelimiters(text);
    const std::vector<qsizetype> ends = wordsOf(trimmed).ends;
    if (ends.empty() || (ends.size() < 2 && !wordsOf(text).cut))
        return { trimmed };
    // The lengths of the leading parts, longest first.
    std::vector<qsizetype> lengths { trimmed.size() };
    for (size_t count = std::min<size_t>(ends.size() - 1, kMostSearchedWords); count > 0; --count)
        lengths.push_back(ends[count - 1]);
    const qsizetype firstWord = ends.front();
    if (isJapaneseChar(trimmed.front())) {
        for (qsizetype length = std::min<qsizetype>(firstWord - 1, kLongestSearchedPart);
             length > 0; --length) {
            if (!trimmed[length - 1].isHighSurrogate())
                lengths.push_back(length);
        }
    }
    std::vector<QString> texts;
    for (const qsizetype length : lengths) {
        if (!endsInParticleAfterKanji(trimmed, length))
            texts.push_back(trimmed.left(length));
    }
    if (texts.empty() || texts.back().size() != firstWord)
        texts.push_back(trimmed.left(firstWord));
    return texts;
}

QString shownQueryOf(const QString& text)
{
    const std::vector<QString> texts = searchedTexts(text);
    return texts.size() > 1 ? text.trimmed() : texts.front();
}

bool isHeldWhole(const RequestResults& results)
{
    return std::ranges::any_of(
        results.dicts, [](const DictSearchResult& part) { return part.result.wholeMatch; });
}

QString searchedTextOf(
    const QString& text, const std::function<RequestResults(const QString&)>& findHeadwords)
{
    const std::vector<QString> texts = searchedTexts(text);
    const auto last = std::prev(texts.end());
    const auto searched = std::find_if(texts.begin(), last,
        [&](const QString& candidate) { return isHeldWhole(findHeadwords(candidate)); });
    return *searched;
}
