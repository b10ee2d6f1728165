/*
 * Cuts a text in one pass and hands each piece to the callback when its end is reached; only the
 * piece's start and the previous character's class carry over from one step to the next.
 */
#include "dictset/TextSegments.h"

#include "dictset/TranslationText.h"
#include "util/text/UniChars.h"

namespace {

constexpr char16_t kHonorificO = u'お';
constexpr int kKanjiClass = 2; // of translationCharClass

} // namespace

void forEachTextSegment(
    const QString& text, const std::function<bool(const TextSegment&)>& segmentFound)
{
    if (text.isEmpty())
        return;
    int previousClass = translationCharClass(text[0].unicode());
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : 0;
        int charClass = translationCharClass(ch);
        const bool isLast = i + 1 == text.size();
        const bool isDelimiter = isAsciiDelimiterChar(ch) || isJapanesePunctuation(ch);
        const bool kanjiStart = isKanjiChar(ch) && charClass != previousClass && isKanjiChar(next);
        // お before a kanji begins the word: the kanji after it must not start another.
        const bool honorific = ch == kHonorificO && !isLast && isKanjiChar(next);
        // Taking お as kanji gives the kanji after it an equal previousClass, so kanjiStart stays
        // false there: お茶碗 is one word.
        if (honorific)
            charClass = kKanjiClass;
        if (kanjiStart || isDelimiter || honorific || isLast) {
            // The character at i is left out unless it ends the text and is no delimiter: 日本 gives
            // 1 - 0 + 1 = 2.
            const qsizetype length = i - start + (isLast && !isDelimiter ? 1 : 0);
            if (!segmentFound({ start, length, isDelimiter ? QChar(ch) : QChar(), i + 1 }))
                return;
            start = isDelimiter ? i + 1 : i;
        }
        previousClass = charClass;
    }
}
