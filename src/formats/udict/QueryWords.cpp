/*
 * Splits a query into words, stored in numbered slots, and a joined form with single blanks.
 * splitWords walks the text and decides where words end; WordSplitter builds each word directly in
 * the next free slot and decides in finish whether it keeps that slot. For Latin and Cyrillic
 * text, short and common words are filtered out.
 */
#include "formats/udict/QueryWords.h"

#include "japanese/ScriptClasses.h"
#include "util/text/UniChars.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::array<std::u16string_view, 22> kTwoUnitStopWords { u"an", u"at", u"be", u"by", u"he",
    u"id", u"in", u"is", u"no", u"on", u"of", u"or", u"ph", u"pl", u"pn", u"qv", u"to", u"uk",
    u"up", u"us", u"vs", u"vt" };
constexpr std::array<std::u16string_view, 14> kThreeUnitStopWords { u"adv", u"and", u"esp", u"etc",
    u"fem", u"for", u"loc", u"hon", u"giv", u"off", u"out", u"suf", u"the", u"v5u" };

bool isWordDelimiter(char16_t unit)
{
    return isUnicodeDelimiter(unit) || isJapanesePunctuation(unit);
}

// The pending word lies in mWords[mCount] with mLength units. Callers must check full() before
// append, because a full splitter has no slot left, and last() needs a pending unit.
class WordSplitter {
public:
    WordSplitter(bool filtering, char16_t (*words)[kWordSlotUnits], char16_t* joined)
        : mFiltering(filtering)
        , mWords(words)
        , mJoined(joined)
    {
        mJoined[0] = 0;
    }

    int count() const { return mCount; }
    bool full() const { return mCount >= kMaxQueryWords; }
    int64_t pending() const { return mLength; }
    char16_t last() const { return mWords[mCount][mLength - 1]; }

    void openParenthesis() { ++mParentheses; }

    void append(char16_t unit)
    {
        mWords[mCount][mLength++] = unit;
        // A longer run is cut into several words here. A slot needs room for kMaxWordUnits and the
        // terminator that finish adds.
        if (mLength == kMaxWordUnits)
            finish();
    }

    // Ends the pending word: it joins the query and takes its slot unless the filter drops it.
    void finish()
    {
        const int64_t length = mLength;
        mLength = 0;
        if (length == 0)
            return;
        char16_t* word = mWords[mCount];
        word[length] = 0;
        // Returning without raising mCount frees the slot for the next word.
        if (mFiltering && length == 1)
            return;
        const int64_t joinedLength = uniStrLen(mJoined);
        const int64_t blank = joinedLength > 0 ? 1 : 0;
        // Words finished after a '(' keep their slots but stay out of the joined text. A word that
        // would make it too long is skipped whole, and a shorter one may still follow.
        if (mParentheses == 0 && joinedLength + blank + length < kMaxWordUnits) {
            if (blank)
                mJoined[joinedLength] = u' ';
            std::copy(word, word + length + 1, mJoined + joinedLength + blank);
        }
        // Tested after joining, so "the" and "cat" give the joined text "the cat" but only the
        // word "cat".
        if (mFiltering && isStopWord(word, length))
            return;
        ++mCount;
    }

private:
    bool mFiltering;
    char16_t (*mWords)[kWordSlotUnits];
    char16_t* mJoined;
    int mCount = 0;
    int64_t mLength = 0;
    int mParentheses = 0;
};

} // namespace

bool isStopWord(const char16_t* word, int64_t length)
{
    // The lists are lower case and compared exactly, so "The" is not a stop word. A negative
    // length becomes 0 before the view is made.
    const std::u16string_view text(word, static_cast<size_t>(std::max<int64_t>(length, 0)));
    if (length == 2)
        return std::find(kTwoUnitStopWords.begin(), kTwoUnitStopWords.end(), text)
            != kTwoUnitStopWords.end();
    if (length == 3)
        return std::find(kThreeUnitStopWords.begin(), kThreeUnitStopWords.end(), text)
            != kThreeUnitStopWords.end();
    return false;
}

int splitWords(
    const char16_t* text, int64_t length, char16_t (*words)[kWordSlotUnits], char16_t* joined)
{
    const int script = length > 0 ? scriptOfUniChars(text, length) : kScriptLatin;
    // Other scripts go unfiltered, so a single kanji can remain a word.
    WordSplitter splitter(script == kScriptLatin || script == kScriptCyrillic, words, joined);
    for (int64_t i = 0; i < length && !splitter.full(); ++i) {
        const char16_t unit = text[i];
        if (unit == u'(')
            splitter.openParenthesis();
        const bool delimiter = isWordDelimiter(unit);
        // A break inside Japanese text needs at least three pending units. Unlike a delimiter, the
        // unit is kept and starts the next word, unless the finished one took the last slot.
        if (isJapaneseChar(unit) && !delimiter && splitter.pending() > 2
            && isWordBreakBetween(splitter.last(), unit)) {
            splitter.finish();
            if (!splitter.full())
                splitter.append(unit);
        } else if (delimiter) {
            splitter.finish();
        } else {
            splitter.append(unit);
        }
    }
    // The end of the text closes the last word just as a delimiter would.
    if (!splitter.full())
        splitter.finish();
    return splitter.count();
}
