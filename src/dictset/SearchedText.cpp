#include "dictset/SearchedText.h"

#include <algorithm>
#include <vector>

#include "dictset/TextSegments.h"
#include "engine/dict/SearchResult.h"

namespace {

// Where each of the text's first words (non-empty segments) ends; one more than a search
// takes, so that a text longer than that is seen to be.
std::vector<qsizetype> wordEnds(const QString& text)
{
    std::vector<qsizetype> ends;
    forEachTextSegment(text, [&](const TextSegment& segment) {
        if (segment.length > 0)
            ends.push_back(segment.start + segment.length);
        return ends.size() <= static_cast<size_t>(kMostSearchedWords);
    });
    return ends;
}

} // namespace

std::optional<QString> shorterSearchedText(const QString& searched, const RequestResults& results)
{
    const std::vector<qsizetype> ends = wordEnds(searched);
    if (ends.size() < 2)
        return std::nullopt;
    const bool matchedWhole = std::any_of(results.dicts.begin(), results.dicts.end(),
        [](const DictSearchResult& part) { return part.result.wholeMatch; });
    if (matchedWhole)
        return std::nullopt;
    const size_t words = std::min<size_t>(ends.size() - 1, kMostSearchedWords);
    return searched.left(ends[words - 1]);
}

bool isLongerThanAWord(const QString& text)
{
    return wordEnds(text).size() > 1;
}

QString searchedTextOf(
    const QString& text, const std::function<RequestResults(const QString&)>& findHeadwords)
{
    QString searched = text;
    if (!isLongerThanAWord(searched))
        return searched;
    while (const std::optional<QString> shorter
        = shorterSearchedText(searched, findHeadwords(searched)))
        searched = *shorter;
    return searched;
}
