#include "japanese/Romaji.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <iconv.h>

namespace {

// ---- Shift-JIS to EUC-JP ----

struct PunctuationMark {
    uint8_t second; // all nine marks have the lead byte 0x81
    std::string_view written;
};

constexpr std::array<PunctuationMark, 9> kPunctuationMarks { {
    { 0x41, ", " }, // 、
    { 0x47, "; " }, // ；
    { 0x46, ": " }, // ：
    { 0x42, ". " }, // 。
    { 0x40, " " }, // ideographic space
    { 0x6B, " (" }, // 〔
    { 0x6C, ") " }, // 〕
    { 0x5B, "- " }, // ー
    { 0x45, " " }, // ・
} };

std::string_view punctuationReplacement(uint8_t first, uint8_t second)
{
    if (first != 0x81)
        return {};
    for (const PunctuationMark& mark : kPunctuationMarks) {
        if (mark.second == second)
            return mark.written;
    }
    return {};
}

struct IconvCloser {
    void operator()(void* descriptor) const { iconv_close(static_cast<iconv_t>(descriptor)); }
};

// One character in the other encoding through the C library; empty when it is none. Such
// characters are rare in readings, so no descriptor is cached.
std::string convertOneCharacter(std::string_view character, const char* from, const char* to)
{
    const iconv_t opened = iconv_open(to, from);
    if (opened == reinterpret_cast<iconv_t>(-1))
        return {};
    const std::unique_ptr<void, IconvCloser> descriptor(opened);
    std::string input(character);
    char output[16];
    char* in = input.data();
    size_t inLeft = input.size();
    char* out = output;
    size_t outLeft = sizeof output;
    if (iconv(opened, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
        return {};
    // The converter may hold back a character that could combine with the next one.
    if (iconv(opened, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1))
        return {};
    return std::string(output, out);
}

// The EUC-JIS-2004 bytes of one Shift_JIS X0213 character outside JIS X 0208; empty when the
// pair is not a character.
std::string convertBeyondJISX0208(uint8_t first, uint8_t second)
{
    const char pair[] = { static_cast<char>(first), static_cast<char>(second) };
    return convertOneCharacter(std::string_view(pair, 2), "SHIFT_JISX0213", "EUC-JISX0213");
}

// ---- Romaji tables ----

constexpr uint8_t kHiraganaRow = 0xA4;
constexpr uint8_t kKatakanaRow = 0xA5;
constexpr uint8_t kSmallTsu = 0xC3;
constexpr uint8_t kVoicingMark[] = { 0xA1, 0xAB }; // ゛

// Romaji of the kana cells 0xA1 (small a) to 0xF3 (n), the same in both kana rows.
constexpr std::array<std::string_view, 83> kKanaRomaji {
    "a", "a", "i", "i", "u", "u", "e", "e", "o", "o", // ぁあぃいぅうぇえぉお
    "ka", "ga", "ki", "gi", "ku", "gu", "ke", "ge", "ko", "go", //
    "sa", "za", "shi", "ji", "su", "zu", "se", "ze", "so", "zo", //
    "ta", "da", "chi", "di", "tsu", "tsu", "du", "te", "de", "to", "do", // っ stands alone as tsu
    "na", "ni", "nu", "ne", "no", //
    "ha", "ba", "pa", "hi", "bi", "pi", "fu", "bu", "pu", "he", "be", "pe", "ho", "bo", "po", //
    "ma", "mi", "mu", "me", "mo", //
    "ya", "ya", "yu", "yu", "yo", "yo", // ゃやゅゆょよ
    "ra", "ri", "ru", "re", "ro", //
    "wa", "wa", "i", "e", "wo", "n", // ゎわゐゑをん
};

struct Ending {
    uint8_t cell;
    std::string_view romaji;
};

// Small ゃ, ゅ, ょ after a consonant stem.
constexpr std::array<Ending, 3> kSmallY { { { 0xE3, "a" }, { 0xE5, "u" }, { 0xE7, "o" } } };
// Small ぁ, ぃ, ぇ, ぉ after ふ and the voiced u.
constexpr std::array<Ending, 4> kSmallVowels { { { 0xA1, "a" }, { 0xA3, "i" }, { 0xA7, "e" },
    { 0xA9, "o" } } };
// あ, い, う, え, お after ん.
constexpr std::array<Ending, 5> kVowels { { { 0xA2, "a" }, { 0xA4, "i" }, { 0xA6, "u" },
    { 0xA8, "e" }, { 0xAA, "o" } } };
// き, ぎ, し, じ, ち, ぢ, に, ひ, び, ぴ, み, り and their stems before a small ゃ, ゅ, ょ.
constexpr std::array<Ending, 12> kContractingStems { {
    { 0xAD, "ky" },
    { 0xAE, "gy" },
    { 0xB7, "sh" },
    { 0xB8, "j" },
    { 0xC1, "ch" },
    { 0xC2, "dy" },
    { 0xCB, "ny" },
    { 0xD2, "hy" },
    { 0xD3, "by" },
    { 0xD4, "py" },
    { 0xDF, "my" },
    { 0xEA, "ry" },
} };
constexpr uint8_t kFu = 0xD5;
constexpr uint8_t kN = 0xF3;
constexpr uint8_t kKatakanaVu = 0xF4; // ヴ
constexpr std::string_view kDoubledInitials = "kgszjcdtbpfhryv";

// Keys are two to six bytes: a loop costs less than a call of memcmp.
bool startsWithKey(std::string_view text, std::string_view key)
{
    if (key.size() > text.size())
        return false;
    size_t same = 0;
    while (same < key.size() && key[same] == text[same])
        ++same;
    return same == key.size();
}

class RomajiTable {
public:
    explicit RomajiTable(uint8_t row);

    // The romaji of the longest key that the text begins with, and that key's length.
    bool longestMatch(std::string_view text, std::string_view& romaji, size_t& keyLength) const
    {
        if (text.size() < 2)
            return false;
        for (const auto& [key, value] : mByCell[static_cast<uint8_t>(text[1])]) {
            if (startsWithKey(text, key)) {
                romaji = value;
                keyLength = key.size();
                return true;
            }
        }
        return false;
    }

private:
    void add(std::string key, std::string romaji)
    {
        mEntries.emplace(std::move(key), std::move(romaji));
    }
    // Files every key under its second byte (every key begins with a two-byte kana), longest
    // first: a lookup tries the few keys of one kana instead of every length in a map.
    void fileByCell()
    {
        for (const auto& [key, romaji] : mEntries)
            mByCell[static_cast<uint8_t>(key[1])].emplace_back(key, romaji);
        for (auto& keys : mByCell) {
            std::stable_sort(keys.begin(), keys.end(),
                [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        }
    }

    std::map<std::string, std::string, std::less<>> mEntries;
    std::array<std::vector<std::pair<std::string_view, std::string_view>>, 256> mByCell;
};

RomajiTable::RomajiTable(uint8_t row)
{
    const auto kana = [row](uint8_t cell) { return std::string { char(row), char(cell) }; };
    std::vector<std::pair<std::string, std::string>> syllables;
    const auto addEndings
        = [&](const std::string& stemKey, std::string_view stemRomaji, const auto& endings) {
              for (const Ending& ending : endings) {
                  std::string romaji(stemRomaji);
                  romaji += ending.romaji;
                  syllables.emplace_back(stemKey + kana(ending.cell), std::move(romaji));
              }
          };

    for (size_t i = 0; i < kKanaRomaji.size(); ++i)
        syllables.emplace_back(kana(static_cast<uint8_t>(0xA1 + i)), kKanaRomaji[i]);
    for (const Ending& stem : kContractingStems)
        addEndings(kana(stem.cell), stem.romaji, kSmallY);
    addEndings(kana(kFu), "f", kSmallVowels);
    // Hiragana has no voiced u of its own: う is followed by the separate voicing mark.
    const std::string vu = row == kKatakanaRow
        ? kana(kKatakanaVu)
        : kana(0xA6) + std::string(std::begin(kVoicingMark), std::end(kVoicingMark));
    syllables.emplace_back(vu, "vu");
    addEndings(vu, "v", kSmallVowels);
    addEndings(kana(kN), "n'", kVowels);

    // A small tsu doubles the consonant of the syllable after it.
    const std::string smallTsu = kana(kSmallTsu);
    const size_t undoubled = syllables.size();
    for (size_t i = 0; i < undoubled; ++i) {
        const auto& [key, romaji] = syllables[i];
        const bool smallKanaAlone
            = key == smallTsu || key == kana(0xE3) || key == kana(0xE5) || key == kana(0xE7);
        if (!smallKanaAlone && kDoubledInitials.find(romaji[0]) != std::string_view::npos)
            syllables.emplace_back(smallTsu + key, romaji[0] + romaji);
    }

    if (row == kKatakanaRow) {
        syllables.emplace_back(kana(0xF5), "ka"); // ヵ
        syllables.emplace_back(kana(0xF6), "ke"); // ヶ
    }
    for (auto& [key, romaji] : syllables)
        add(std::move(key), std::move(romaji));
    fileByCell();
}

const RomajiTable& romajiTableFor(uint8_t byte)
{
    static const RomajiTable hiragana(kHiraganaRow);
    static const RomajiTable katakana(kKatakanaRow);
    return byte == kKatakanaRow ? katakana : hiragana;
}

bool isEUCByte(uint8_t byte)
{
    return byte >= 0xA1 && byte <= 0xFE;
}

// Bytes of the EUC-JP character at the text's start, so that an unmatched kanji passes through
// whole and its second byte is never read as the start of a kana.
size_t eucCharLength(std::string_view text)
{
    const auto byteAt = [&](size_t i) { return i < text.size() ? uint8_t(text[i]) : uint8_t(0); };
    const uint8_t first = byteAt(0);
    if (first == 0x8F && isEUCByte(byteAt(1)) && isEUCByte(byteAt(2)))
        return 3;
    if ((first == 0x8E || isEUCByte(first)) && isEUCByte(byteAt(1)))
        return 2;
    return 1;
}

// The Shift-JIS bytes of one EUC-JP character that sjisToEUC wrote (the inverse of its
// conversion), so that what romaji leaves alone goes back into the caller's encoding; "?" for
// a byte that is no character.
std::string eucCharToSjis(std::string_view euc)
{
    const auto byteAt = [&](size_t i) { return uint8_t(euc[i]); };
    if (euc.size() == 1)
        return byteAt(0) < 0x80 ? std::string(euc) : std::string("?");
    if (euc.size() == 2 && byteAt(0) == 0x8E)
        return std::string(1, euc[1]); // half-width katakana
    if (euc.size() == 2) {
        const unsigned row = byteAt(0) - 0x80;
        const unsigned cell = byteAt(1) - 0x80;
        const unsigned first = (row + 1) / 2 + (row <= 0x5E ? 0x70 : 0xB0);
        const unsigned second = row % 2 ? cell + (cell < 0x60 ? 0x1F : 0x20) : cell + 0x7E;
        return { static_cast<char>(first), static_cast<char>(second) };
    }
    const std::string sjis = convertOneCharacter(euc, "EUC-JISX0213", "SHIFT_JISX0213");
    return sjis.empty() ? std::string("?") : sjis;
}

// The vowel kana (あいうえお in Shift-JIS) of the row of the kana, hiragana or katakana; empty
// when the character is no kana ending in a vowel (ん, ASCII, kanji).
std::string_view vowelKanaOf(uint8_t first, uint8_t second)
{
    static constexpr std::string_view kVowels = "aiueo";
    static constexpr std::array<std::string_view, 5> kHiragana { "\x82\xa0", "\x82\xa2",
        "\x82\xa4", "\x82\xa6", "\x82\xa8" };
    static constexpr std::array<std::string_view, 5> kKatakana { "\x83\x41", "\x83\x43",
        "\x83\x45", "\x83\x47", "\x83\x49" };
    const JapaneseChar euc = sjisCharToEUC({ 0, first, second });
    const uint8_t cell = euc.second;
    if (euc.kind != kJISX0208Kind || (euc.first != kHiraganaRow && euc.first != kKatakanaRow)
        || cell < 0xA1 || cell >= 0xA1 + kKanaRomaji.size())
        return {};
    // A loop, not find: this runs for every kana of every reading.
    const char last = kKanaRomaji[cell - 0xA1].back();
    size_t vowel = 0;
    while (vowel < kVowels.size() && kVowels[vowel] != last)
        ++vowel;
    if (vowel == kVowels.size())
        return {};
    return euc.first == kHiraganaRow ? kHiragana[vowel] : kKatakana[vowel];
}

// Writes the text, NUL-terminated, with the two marks that romaji spell differently from the
// rest: the long-vowel mark ー repeats the vowel of the kana before it, as a kana long vowel is
// written (ラーメン as ラアメン, "raamen"), and the middle dot ・ between words becomes a blank.
// No mark grows: spelled needs room for the text and its NUL.
void spellLongVowelsAndWordBlanks(const char* text, char* spelled)
{
    std::string_view previousVowel;
    const auto append = [&](const void* bytes, size_t length) {
        std::memcpy(spelled, bytes, length);
        spelled += length;
    };
    for (const auto* in = reinterpret_cast<const uint8_t*>(text); *in != 0;) {
        const bool pair = *in >= 0x81 && !(*in >= 0xA0 && *in <= 0xDF) && in[1] != 0;
        const size_t length = pair ? 2 : 1;
        if (pair && in[0] == 0x81 && in[1] == 0x5B && !previousVowel.empty()) {
            append(previousVowel.data(), previousVowel.size());
        } else if (pair && in[0] == 0x81 && in[1] == 0x45) {
            append(" ", 1);
            previousVowel = {};
        } else {
            append(in, length);
            previousVowel = pair ? vowelKanaOf(in[0], in[1]) : std::string_view();
        }
        in += length;
    }
    *spelled = '\0';
}

} // namespace

JapaneseChar sjisCharToEUC(JapaneseChar sjis)
{
    const unsigned s1 = sjis.first;
    const unsigned s2 = sjis.second;
    if (s1 >= 0xA0 && s1 <= 0xDF)
        return { kHalfWidthKatakanaKind, static_cast<uint8_t>(s1 - 0x80), 0 };
    if (s1 < 0x81 || s1 > 0xEA)
        return { kUnconvertedKind, static_cast<uint8_t>(s1), 0 };
    const unsigned rowBase = s1 >= 0xE0 ? 0xE0 : 0x60;
    if (s2 >= 0x9F)
        return { kJISX0208Kind, static_cast<uint8_t>(2 * s1 - rowBase),
            static_cast<uint8_t>(s2 + 2) };
    return { kJISX0208Kind, static_cast<uint8_t>(2 * s1 - rowBase - 1),
        static_cast<uint8_t>(s2 < 0x7F ? s2 + 0x61 : s2 + 0x60) };
}

size_t sjisToEUC(const char* text, char* out, size_t limit)
{
    const auto* in = reinterpret_cast<const uint8_t*>(text);
    size_t written = 0;
    const auto put = [&](std::string_view bytes) {
        if (bytes.size() > limit - written)
            return false;
        std::memcpy(out + written, bytes.data(), bytes.size());
        written += bytes.size();
        return true;
    };

    while (in[0] != 0) {
        if (in[0] < 0x80) {
            if (!put(std::string_view(reinterpret_cast<const char*>(in), 1)))
                break;
            ++in;
            continue;
        }
        const JapaneseChar converted = sjisCharToEUC({ 0, in[0], in[1] });
        if (converted.kind == kHalfWidthKatakanaKind) {
            // A single byte in Shift-JIS: stepping over two would swallow the next character.
            const char halfWidth[] = { '\x8E', static_cast<char>(in[0]) };
            if (!put(std::string_view(halfWidth, 2)))
                break;
            ++in;
            continue;
        }
        if (in[1] == 0) // a lead byte cut off by the end of the text
            break;
        bool fitted;
        if (const std::string_view mark = punctuationReplacement(in[0], in[1]); !mark.empty()) {
            fitted = put(mark);
        } else if (converted.kind == kJISX0208Kind) {
            const char pair[]
                = { static_cast<char>(converted.first), static_cast<char>(converted.second) };
            fitted = put(std::string_view(pair, 2));
        } else {
            fitted = put(convertBeyondJISX0208(in[0], in[1]));
        }
        if (!fitted)
            break;
        in += 2;
    }
    return written;
}

size_t sjisToRomaji(const char* text, char* out, size_t size)
{
    if (size == 0)
        return 0;
    // On the stack for the usual sizes: romaji is made for every entry a search shows.
    std::array<char, 512> small;
    std::string large;
    char* euc = small.data();
    if (size > small.size()) {
        large.resize(size);
        euc = large.data();
    }
    const size_t textLength = std::strlen(text);
    std::array<char, 512> smallSpelled;
    std::string largeSpelled;
    char* spelled = smallSpelled.data();
    if (textLength >= smallSpelled.size()) {
        largeSpelled.resize(textLength + 1);
        spelled = largeSpelled.data();
    }
    spellLongVowelsAndWordBlanks(text, spelled);
    const std::string_view eucText(euc, sjisToEUC(spelled, euc, size - 1));
    size_t written = 0;
    std::string passed;
    for (size_t position = 0; position < eucText.size();) {
        const std::string_view rest = eucText.substr(position);
        std::string_view piece;
        size_t consumed = 0;
        if (!romajiTableFor(uint8_t(rest[0])).longestMatch(rest, piece, consumed)) {
            consumed = eucCharLength(rest);
            passed = eucCharToSjis(rest.substr(0, consumed));
            piece = passed;
        }
        if (piece.size() > size - 1 - written)
            break;
        std::memcpy(out + written, piece.data(), piece.size());
        written += piece.size();
        position += consumed;
    }
    out[written] = '\0';
    return written;
}
