#include "dictset/DictCenter.h"

#include "dictset/InterlinearLayout.h"
#include "dictset/ReverseFinders.h"
#include "dictset/TranslationText.h"
#include "engine/DictIndex.h"

std::optional<AttributedText> DictCenter::translate(const QString& text, int frameWidth)
{
    if (text.isEmpty())
        return std::nullopt;
    canTranslate();
    ReverseFinders& finders = reverseFinders();
    const WordTranslator translateWord = [&](const QString& words, int* fitLength) {
        return translateWordByReverseFiles(finders, words, fitLength);
    };
    AttributedText result = layOutInterlinear(text, frameWidth, translateWord);
    // The larger file is needed again only at the next translation.
    closeEdictReverseFile(finders);
    return result;
}

std::optional<QString> DictCenter::transliterate(const QString& word) const
{
    return firstReadingOfWord(word);
}

int64_t DictCenter::tryTranslateAsName(
    const char* text, int16_t* fitLen, char* buffer, int64_t length) const
{
    if (fitLen)
        *fitLen = 0;
    // The names are looked up in the key index of the line dictionaries.
    auto* names = dynamic_cast<CDictIndex*>(getDictByShortName("enamdict"));
    if (!names || !text || !buffer)
        return 0;
    return names->TryTranslateAsName(text, fitLen, buffer, length, SearchMode::BeginsWith);
}

ReverseFinders& DictCenter::reverseFinders()
{
    if (!mReverseFinders) {
        mReverseFinders = std::make_shared<ReverseFinders>();
        mReverseFinders->center = this;
    }
    return *mReverseFinders;
}
