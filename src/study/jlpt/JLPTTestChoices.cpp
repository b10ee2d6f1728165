/*
 * Selects the words a filter admits and deals them out as test questions with wrong answers.
 * FilterWords fills and shuffles mCandidates and remembers the filter; FetchWords takes the next
 * question at mCursor and draws the wrong answers from the same list. It filters again only when
 * the list is empty or the candidate choice differs from mFilter.
 */
#include "study/jlpt/JLPT.h"

#include <cstdlib>
#include <utility>

#include "study/jlpt/JLPTLogging.h"

namespace {

// A word's attribute byte in the filter's layout; the level flags stay 0.
JLPTFilter flagsOfAttributes(uint8_t attributes)
{
    JLPTFilter flags {};
    // Relies on the filter's flags up to IEnding having the same positions as the attribute bits;
    // Excluded has a mask of its own.
    for (int bit = 0; bit <= JLPTFilterFlag::IEnding; ++bit)
        flags[static_cast<size_t>(bit)] = (attributes >> bit) & 1;
    flags[JLPTFilterFlag::Excluded] = (attributes & JLPTAttribute::Excluded) != 0;
    return flags;
}

bool bothSet(const JLPTFilter& a, const JLPTFilter& b, int flag)
{
    return a[static_cast<size_t>(flag)] && b[static_cast<size_t>(flag)];
}

// Wrong answers must look like the right one: katakana with katakana, i-endings with
// i-endings, verb-like endings with verb-like endings, and the rest with the rest.
bool sameKindForTest(const JLPTFilter& candidate, const JLPTFilter& question)
{
    using namespace JLPTFilterFlag;
    return bothSet(candidate, question, Katakana) || bothSet(candidate, question, IEnding)
        || bothSet(candidate, question, VerbEnding)
        || (!candidate[VerbEnding] && !question[VerbEnding] && !candidate[IEnding]
            && !question[IEnding]);
}

// The bytes that choose the candidates; the others describe the question word.
bool sameCandidateChoice(const JLPTFilter& a, const JLPTFilter& b)
{
    using namespace JLPTFilterFlag;
    for (const int flag : { MultiByte, Hiragana, Katakana, FirstLevel, FirstLevel + 1,
             FirstLevel + 2, FirstLevel + 3 })
        if (a[static_cast<size_t>(flag)] != b[static_cast<size_t>(flag)])
            return false;
    return true;
}

// The text after the line's second TAB.
QString meaningOf(const QString& line)
{
    return line.section(u'\t', 2);
}

} // namespace

bool JLPT::WordPassesFilter(int32_t word, const JLPTFilter& filter) const
{
    const int level = LevelOfWord(word);
    if (word < 0) {
        qCWarning(lcJLPT, "Wrong levelOfWord %d", word);
        return false;
    }
    if (level < 0)
        return false;
    using namespace JLPTFilterFlag;
    const JLPTFilter flags = flagsOfAttributes(AttributeByte(word));
    const bool kindAccepted = bothSet(flags, filter, MultiByte) || bothSet(flags, filter, Hiragana)
        || bothSet(flags, filter, Katakana);
    // One script shared by word and filter is enough, but the word's level must be switched on:
    // level index 3 reads filter[FirstLevel + 3].
    return kindAccepted && !flags[Excluded] && filter[static_cast<size_t>(FirstLevel + level)];
}

int32_t JLPT::FilterWords(const JLPTFilter& filter)
{
    mCandidates.clear();
    for (int32_t word = 0; word < mWordCount; ++word)
        if (WordPassesFilter(word, filter))
            mCandidates.push_back(word);
    mCursor = 0;
    // Each place swaps with one strictly below it, so the divisor i is at least 1. Lists of fewer
    // than two words start at 0 and skip the loop, which also avoids size() - 1 wrapping round on
    // an empty list.
    for (size_t i = mCandidates.size() > 1 ? mCandidates.size() - 1 : 0; i >= 1; --i)
        std::swap(mCandidates[i], mCandidates[static_cast<size_t>(std::rand()) % i]);
    mFilter = filter;
    return static_cast<int32_t>(mCandidates.size());
}

std::optional<QStringList> JLPT::FetchWords(const JLPTFilter& filter, int choices, int32_t* word)
{
    if (mCandidates.empty() || !sameCandidateChoice(filter, mFilter))
        FilterWords(filter);
    if (mCandidates.empty())
        return std::nullopt;
    const auto count = static_cast<int64_t>(mCandidates.size());
    if (mCursor >= count)
        mCursor = 0;
    // The cursor moves on before the line is read, so a word that fails is not tried again by the
    // next call.
    const int32_t question = mCandidates[static_cast<size_t>(mCursor++)];
    const std::optional<QString> line = WordString(question);
    if (word)
        *word = line ? question : -1;
    if (!line) {
        qCWarning(lcJLPT, "Error: fetchJLPTtWord:: nWord =%d lineStr==0", question);
        return std::nullopt;
    }
    QStringList words { *line };
    // Starts as the filter, then takes both ending flags from the question word.
    JLPTFilter questionKind = filter;
    const JLPTFilter questionFlags = flagsOfAttributes(AttributeByte(question));
    questionKind[JLPTFilterFlag::VerbEnding] = questionFlags[JLPTFilterFlag::VerbEnding];
    questionKind[JLPTFilterFlag::IEnding] = questionFlags[JLPTFilterFlag::IEnding];

    // Steps of 1, 3, 5, ... from the previous candidate spread the choices over the list.
    int64_t tries = 0;
    int64_t previous = question;
    // The question's line is words[0], so choices 3 stops at four entries. The next index is built
    // from the previous word number: with 10 candidates and question 4, index 5 comes first; if
    // word 7 is there, (7 + 3) % 10 = 0 follows. The limit on tries ends the search when too few
    // words match, so the result can be shorter than asked for.
    while (words.size() <= choices && tries < mWordCount) {
        ++tries;
        const int32_t candidate = mCandidates[static_cast<size_t>((previous + tries) % count)];
        previous = candidate;
        ++tries;
        // The right answer must not come back as a wrong one.
        if (candidate == question
            || !sameKindForTest(flagsOfAttributes(AttributeByte(candidate)), questionKind))
            continue;
        const QString meaning = meaningOf(WordString(candidate).value_or(QString()));
        if (meaning.isEmpty())
            qCWarning(lcJLPT, "Error: fetchJLPTtWord:: nWord =%d lineStr==0", candidate);
        else
            words.append(meaning);
    }
    return words;
}
