/*
 * Lays a text out with translations of its words, and gives the reading of a single word.
 * translate holds mTranslating for its whole run, because the reverse finders are made once and
 * shared by later calls: the layout is handed translateWord, which searches the reverse files, and
 * the larger file is closed before the lock goes.
 */
#include "dictset/DictCenter.h"

#include "dictset/InterlinearLayout.h"
#include "dictset/ReverseFinders.h"
#include "dictset/TranslationText.h"

std::optional<AttributedText> DictCenter::translate(
    const QString& text, int frameWidth, const LayoutProgress& progressed)
{
    if (text.isEmpty())
        return std::nullopt;
    const std::lock_guard turn(mTranslating);
    canTranslate();
    ReverseFinders& finders = reverseFinders();
    const WordTranslator translateWord = [&](const QString& words, int* fitLength) {
        return translateWordByReverseFiles(finders, words, fitLength);
    };
    AttributedText result = layOutInterlinear(text, frameWidth, translateWord, progressed);
    // The larger file is needed again only at the next translation.
    closeEdictReverseFile(finders);
    return result;
}

std::optional<QString> DictCenter::transliterate(const QString& word) const
{
    return firstReadingOfWord(word);
}

ReverseFinders& DictCenter::reverseFinders()
{
    // Made at the first translation and kept; translate gets here with mTranslating held.
    if (!mReverseFinders) {
        mReverseFinders = std::make_shared<ReverseFinders>();
        mReverseFinders->center = this;
    }
    return *mReverseFinders;
}
