#include "japanese/RussianCodePage.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include <QString>

#include "japanese/UserTextEncoding.h"

namespace {

// Russian letters а to я, then ё; the word's edge takes the last place.
constexpr int kLetters = 33;
constexpr int kEdge = kLetters;

// How likely each letter is after the one before in Russian text, in half-bits of surprise
// (2 * -log2 of its probability): rows by the letter before (the last row for a word's start),
// columns by the letter after (the last column for the word's end). Counted over some 270,000
// words of program messages, blended one part in ten with the letters' own frequency, so that a
// pair those lacked is rare but possible.
constexpr std::array<std::array<uint8_t, kLetters + 1>, kLetters + 1> kHalfBitsAfter { {
    { 14, 11, 9, 13, 11, 10, 13, 9, 14, 9, 10, 8, 10, 6, 14, 11, 9, 10, 7, 15, 18, 15, 12, 11, 16,
        16, 29, 18, 18, 24, 14, 10, 18, 5 }, // а
    { 7, 18, 16, 20, 15, 8, 20, 17, 9, 19, 7, 6, 17, 10, 6, 17, 7, 13, 15, 7, 21, 13, 12, 20, 22,
        10, 10, 7, 18, 22, 22, 15, 20, 10 }, // б
    { 5, 19, 13, 20, 16, 6, 21, 17, 8, 19, 10, 9, 14, 9, 6, 14, 11, 11, 12, 11, 21, 15, 22, 20, 18,
        18, 29, 7, 17, 24, 22, 15, 21, 5 }, // в
    { 8, 17, 14, 13, 11, 8, 21, 18, 7, 19, 16, 10, 12, 9, 3, 17, 6, 14, 15, 7, 21, 19, 21, 18, 22,
        23, 28, 18, 18, 22, 21, 18, 23, 7 }, // г
    { 4, 19, 12, 17, 11, 5, 13, 17, 7, 19, 12, 7, 15, 9, 6, 12, 10, 11, 15, 9, 21, 17, 19, 17, 17,
        23, 29, 13, 18, 23, 20, 16, 16, 9 }, // д
    { 14, 15, 11, 12, 9, 12, 12, 13, 13, 12, 9, 8, 9, 5, 12, 13, 6, 9, 7, 17, 19, 17, 15, 14, 15,
        14, 29, 18, 18, 23, 20, 17, 21, 4 }, // е
    { 7, 14, 16, 20, 7, 3, 21, 18, 4, 19, 12, 16, 16, 5, 13, 16, 15, 14, 15, 12, 21, 22, 22, 20, 21,
        23, 28, 18, 18, 23, 22, 18, 16, 12 }, // ж
    { 4, 15, 9, 19, 8, 11, 19, 18, 10, 19, 13, 14, 7, 7, 6, 17, 12, 14, 15, 9, 21, 22, 18, 19, 22,
        23, 27, 10, 18, 25, 22, 11, 25, 8 }, // з
    { 12, 11, 10, 13, 12, 7, 18, 10, 10, 10, 10, 10, 8, 8, 13, 12, 9, 7, 7, 18, 13, 14, 12, 12, 14,
        19, 29, 18, 18, 25, 13, 8, 23, 5 }, // и
    { 14, 18, 16, 19, 11, 13, 21, 18, 14, 19, 13, 5, 15, 12, 12, 16, 15, 8, 8, 18, 20, 22, 19, 16,
        18, 23, 28, 18, 18, 25, 21, 17, 26, 2 }, // й
    { 4, 18, 15, 20, 17, 9, 17, 18, 6, 19, 16, 8, 17, 12, 5, 17, 9, 9, 9, 9, 21, 20, 10, 20, 20, 23,
        29, 18, 18, 18, 21, 18, 25, 7 }, // к
    { 7, 13, 16, 17, 17, 6, 12, 18, 6, 19, 13, 14, 17, 10, 6, 17, 16, 14, 15, 11, 20, 22, 22, 13,
        22, 23, 29, 13, 5, 24, 10, 7, 16, 8 }, // л
    { 6, 14, 10, 20, 17, 4, 21, 18, 8, 19, 15, 15, 11, 11, 6, 12, 15, 14, 15, 11, 21, 21, 21, 20,
        21, 23, 29, 9, 18, 23, 22, 9, 18, 5 }, // м
    { 6, 19, 15, 15, 10, 5, 20, 16, 5, 19, 13, 16, 17, 8, 6, 17, 15, 11, 9, 12, 14, 19, 17, 17, 21,
        23, 29, 7, 15, 25, 17, 13, 18, 9 }, // н
    { 14, 9, 6, 9, 8, 10, 10, 11, 13, 10, 9, 7, 9, 10, 12, 10, 8, 8, 9, 17, 19, 17, 15, 12, 12, 19,
        29, 18, 18, 22, 22, 15, 25, 6 }, // о
    { 7, 19, 16, 20, 17, 7, 21, 18, 8, 19, 14, 12, 17, 13, 3, 13, 4, 14, 14, 8, 21, 21, 16, 20, 21,
        23, 29, 14, 17, 24, 21, 16, 26, 10 }, // п
    { 4, 18, 12, 13, 15, 5, 11, 18, 7, 19, 13, 15, 11, 10, 5, 15, 13, 11, 11, 9, 19, 13, 20, 19, 14,
        22, 29, 10, 17, 24, 22, 14, 21, 8 }, // р
    { 10, 15, 13, 18, 16, 9, 17, 18, 8, 19, 7, 8, 13, 13, 7, 8, 13, 10, 4, 11, 20, 15, 19, 16, 15,
        23, 22, 12, 9, 24, 21, 8, 21, 8 }, // с
    { 6, 18, 9, 20, 16, 7, 21, 18, 7, 19, 11, 14, 15, 10, 6, 15, 7, 8, 15, 12, 20, 21, 22, 16, 22,
        23, 29, 12, 6, 23, 21, 17, 22, 6 }, // т
    { 12, 12, 13, 12, 6, 7, 10, 12, 14, 13, 8, 10, 8, 10, 14, 8, 9, 7, 8, 18, 14, 18, 20, 11, 15,
        10, 29, 18, 18, 18, 9, 17, 26, 6 }, // у
    { 3, 19, 16, 19, 17, 10, 21, 18, 5, 19, 17, 10, 16, 14, 5, 17, 9, 15, 11, 8, 12, 21, 22, 20, 22,
        23, 28, 17, 17, 24, 22, 18, 26, 12 }, // ф
    { 10, 18, 12, 20, 17, 9, 21, 18, 7, 19, 17, 15, 15, 11, 5, 17, 9, 13, 14, 13, 19, 19, 22, 20,
        21, 23, 28, 18, 18, 17, 22, 18, 26, 2 }, // х
    { 7, 19, 10, 19, 17, 5, 21, 18, 2, 19, 12, 16, 17, 15, 11, 13, 16, 15, 15, 11, 21, 21, 20, 20,
        22, 23, 28, 8, 18, 25, 21, 18, 26, 8 }, // ц
    { 5, 19, 16, 20, 17, 3, 19, 18, 5, 19, 10, 14, 17, 7, 12, 17, 15, 15, 8, 14, 21, 21, 22, 19, 18,
        23, 28, 18, 15, 25, 22, 18, 11, 9 }, // ч
    { 7, 19, 14, 20, 17, 5, 21, 18, 3, 19, 7, 12, 17, 9, 10, 17, 11, 13, 12, 14, 21, 22, 22, 20, 22,
        23, 28, 18, 15, 25, 22, 18, 13, 9 }, // ш
    { 7, 19, 16, 20, 17, 2, 21, 18, 4, 19, 17, 16, 17, 14, 14, 17, 16, 16, 15, 12, 21, 22, 22, 20,
        22, 23, 28, 18, 11, 25, 22, 18, 11, 12 }, // щ
    { 14, 19, 16, 20, 17, 1, 21, 18, 14, 19, 17, 16, 17, 15, 14, 17, 16, 16, 15, 18, 21, 22, 22, 20,
        22, 23, 28, 18, 18, 25, 22, 8, 8, 13 }, // ъ
    { 14, 12, 8, 17, 12, 7, 18, 13, 14, 5, 11, 10, 9, 14, 14, 10, 10, 13, 8, 18, 21, 7, 21, 13, 13,
        21, 29, 18, 18, 24, 22, 18, 26, 4 }, // ы
    { 14, 18, 16, 19, 17, 13, 21, 6, 14, 19, 10, 16, 16, 6, 14, 17, 15, 10, 11, 18, 20, 22, 16, 19,
        12, 22, 29, 18, 18, 25, 13, 15, 23, 2 }, // ь
    { 14, 18, 14, 14, 15, 14, 21, 17, 14, 14, 7, 4, 12, 11, 14, 14, 11, 11, 3, 17, 11, 18, 20, 20,
        9, 23, 28, 18, 18, 25, 22, 18, 26, 11 }, // э
    { 14, 14, 16, 19, 15, 14, 14, 17, 14, 18, 15, 16, 16, 13, 14, 16, 13, 14, 6, 18, 21, 22, 21, 4,
        22, 5, 28, 18, 18, 22, 16, 18, 26, 3 }, // ю
    { 14, 18, 11, 19, 13, 9, 19, 11, 14, 18, 16, 15, 12, 10, 14, 16, 13, 14, 9, 18, 21, 15, 15, 17,
        22, 15, 29, 18, 18, 23, 13, 13, 26, 1 }, // я
    { 14, 19, 14, 18, 13, 14, 16, 15, 14, 17, 15, 11, 8, 2, 14, 17, 8, 12, 4, 18, 21, 14, 22, 20,
        22, 23, 28, 18, 18, 25, 22, 18, 26, 7 }, // ё
    { 11, 10, 7, 14, 8, 12, 17, 10, 8, 19, 9, 13, 11, 7, 8, 6, 9, 7, 10, 9, 10, 17, 16, 13, 16, 22,
        29, 18, 18, 13, 20, 15, 25, 13 }, // start
} };

// Weights in bits. A sign Russian text uses costs about what a rare letter does; what it never
// holds costs more than a word's letters could gain.
constexpr double kSign = -7;
constexpr double kNeverInRussian = -14;
// Case: an acronym in capitals, a name inside a sentence, a capital letter alone there; a text
// all in capitals, which is rare, so that a lower-case word is not taken for capitals of another
// code page (KOI8-R's small letters are Windows Cyrillic's capitals and the other way round).
constexpr double kCapitals = -1;
constexpr double kCapitalisedInside = -1;
constexpr double kCapitalLetterInside = -6;
constexpr double kAllCapitals = -5;

// A reading reads as Russian when it is as likely as real text, about -3.5 to -5 bits a letter
// (-7 for a rare word such as брюхо, шкаф or тюрьма), and hardly anything in it is what Russian
// text never holds.
constexpr double kLeastBitsPerLetter = -7.5;
constexpr int kLeastLetters = 3;
constexpr int kLettersPerStrangeThing = 16;

// The letter's place in the table, -1 for any other character.
int russianLetterIndex(QChar character)
{
    const char16_t unit = character.toLower().unicode();
    if (unit >= u'а' && unit <= u'я')
        return unit - u'а';
    return unit == u'ё' ? kLetters - 1 : -1;
}

bool isAsciiLetter(QChar character)
{
    const char16_t unit = character.unicode();
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
}

bool isVowel(int letter)
{
    constexpr std::u16string_view vowels = u"аеиоуыэюя";
    return letter == kLetters - 1
        || (letter >= 0 && vowels.find(char16_t(u'а' + letter)) != std::u16string_view::npos);
}

// The one-letter words: conjunctions, prepositions, particles and я.
bool isOneLetterWord(int letter)
{
    constexpr std::u16string_view words = u"абвжикосуя";
    return letter >= 0 && letter < kLetters - 1
        && words.find(char16_t(u'а' + letter)) != std::u16string_view::npos;
}

bool endsSentence(QChar character)
{
    return character == u'.' || character == u'!' || character == u'?' || character == u'\n'
        || character == u'\r' || character == u'\t' || character == QChar(0x2026);
}

// Signs past ASCII that Russian text uses, and whether one may stand right before a word
// (opening quotes) or right after one (closing quotes, the ellipsis). Any other touches no
// letter: read so, another code page's capital became a sign ("—обака", "…вропа").
enum class Sign { None, Free, Opening, Closing, Quote, Space };

Sign signOf(QChar character)
{
    switch (character.unicode()) {
    case 0x00A0: // no-break space
        return Sign::Space;
    case 0x00AB: // «
    case 0x201E: // „
    case 0x2018: // ‘
        return Sign::Opening;
    case 0x00BB: // »
    case 0x201D: // ”
    case 0x2019: // ’
    case 0x2026: // …
        return Sign::Closing;
    case 0x201C: // “, which opens in English and closes in Russian
        return Sign::Quote;
    case 0x00A7: // §
    case 0x00A9: // ©
    case 0x00AE: // ®
    case 0x00B0: // °
    case 0x00B1: // ±
    case 0x00B7: // ·
    case 0x2013: // –
    case 0x2014: // —
    case 0x2022: // •
    case 0x2116: // №
        return Sign::Free;
    default:
        return Sign::None;
    }
}

// Whether the sign stands where Russian text has it, between the characters around it.
bool standsWell(Sign sign, QChar before, QChar after)
{
    const bool letterBefore = russianLetterIndex(before) >= 0;
    const bool letterAfter = russianLetterIndex(after) >= 0;
    switch (sign) {
    case Sign::Space:
        // Between two words or a number and its unit, not at a line's edge.
        return !before.isSpace() && !after.isSpace();
    case Sign::Opening:
        return !letterBefore;
    case Sign::Closing:
        return !letterAfter;
    case Sign::Quote:
        return true;
    default:
        return !letterBefore && !letterAfter;
    }
}

struct RussianReading {
    double bits = 0; // the reading's likelihood as Russian text
    int letters = 0;
    int capitals = 0;
    int strangeThings = 0; // what Russian text never holds
};

class RussianWeigher {
public:
    RussianReading weigh(const QString& text)
    {
        const QChar edge(u' ');
        for (qsizetype at = 0; at < text.size(); ++at) {
            const QChar character = text[at];
            if (russianLetterIndex(character) >= 0 || isAsciiLetter(character)) {
                mWord.append(character);
                continue;
            }
            endWord(character);
            if (endsSentence(character))
                mSentenceStart = true;
            if (character.unicode() < 0x80)
                continue;
            const Sign sign = signOf(character);
            if (sign == Sign::None) {
                add(kNeverInRussian, 1);
                continue;
            }
            add(kSign, 0);
            if (!standsWell(
                    sign, at > 0 ? text[at - 1] : edge, at + 1 < text.size() ? text[at + 1] : edge))
                add(kNeverInRussian, 1);
        }
        endWord(edge);
        if (mReading.letters >= 2 && mReading.capitals == mReading.letters)
            add(kAllCapitals, 0);
        return mReading;
    }

private:
    void add(double bits, int strangeThings)
    {
        mReading.bits += bits;
        mReading.strangeThings += strangeThings;
    }

    void endWord(QChar after)
    {
        if (mWord.isEmpty())
            return;
        const QString word = std::exchange(mWord, QString());
        const bool sentenceStart = std::exchange(mSentenceStart, false);
        int letters = 0;
        int capitals = 0;
        bool vowel = false;
        int before = kEdge;
        double bits = 0;
        for (const QChar character : word) {
            const int letter = russianLetterIndex(character);
            if (letter < 0) {
                before = kEdge;
                continue;
            }
            bits -= kHalfBitsAfter[before][letter] / 2.0;
            before = letter;
            ++letters;
            capitals += character.isUpper() ? 1 : 0;
            vowel = vowel || isVowel(letter);
        }
        if (letters == 0)
            return;
        if (before != kEdge)
            bits -= kHalfBitsAfter[before][kEdge] / 2.0;
        mReading.bits += bits;
        mReading.letters += letters;
        mReading.capitals += capitals;
        // Latin letters in a Cyrillic word: the whole word is junk.
        if (letters < word.size())
            add(kNeverInRussian, static_cast<int>(word.size()));
        // A word of consonants, or a letter that is no word by itself, is an abbreviation
        // when a full stop follows (т. е., млн.); else no Russian.
        const bool abbreviation = after == u'.';
        if (!abbreviation
            && ((letters == 1 && !isOneLetterWord(russianLetterIndex(word.front())))
                || (letters > 1 && !vowel)))
            add(kNeverInRussian, 1);
        if (capitals == 0)
            return;
        if (capitals == 1 && word.front().isUpper()) {
            if (!sentenceStart)
                add(letters == 1 ? kCapitalLetterInside : kCapitalisedInside, 0);
        } else if (capitals == letters) {
            add(kCapitals, 0);
        } else {
            add(kNeverInRussian, 1);
        }
    }

    RussianReading mReading;
    QString mWord;
    bool mSentenceStart = true;
};

bool readsAsRussian(const RussianReading& reading)
{
    return reading.letters >= kLeastLetters
        && reading.bits >= kLeastBitsPerLetter * reading.letters
        && reading.strangeThings * kLettersPerStrangeThing <= reading.letters;
}

} // namespace

std::optional<CFStringEncoding> russianCodePageOfBytes(QByteArrayView bytes)
{
    std::optional<CFStringEncoding> best;
    RussianReading bestReading;
    for (const CFStringEncoding encoding :
        { Encoding::WindowsCyrillic, Encoding::MacCyrillic, Encoding::KOI8R }) {
        const std::optional<QString> text = decodeUserText(bytes, encoding);
        if (!text)
            continue;
        const RussianReading reading = RussianWeigher().weigh(*text);
        if (!best || reading.bits > bestReading.bits) {
            best = encoding;
            bestReading = reading;
        }
    }
    if (!best || !readsAsRussian(bestReading))
        return std::nullopt;
    return best;
}
