#pragma once

// Transliteration of Japanese text: MeCab (ipadic) cuts the words and gives their katakana
// readings, ICU transliterators turn readings and Latin text into the other scripts. One MeCab
// model serves the process; each thread has its own tagger and transliterators, so every
// function may run on any thread.

#include <optional>

#include <QString>
#include <QStringList>

// The words of the text as MeCab cuts them, as written, blanks between them left out; without
// MeCab the text is one word.
QStringList japaneseWordSurfaces(const QString& text);

// Romaji of Japanese text, the words joined without a separator: "東京に行きました" gives
// "toukyouniikimashita". A word without a reading (Latin, punctuation, unknown words) stands
// as written; blanks between words are kept.
QString transliterateToRomaji(const QString& text);

// The hiragana reading of Japanese text, kanji read as MeCab reads them: "東京" gives
// "とうきょう". Nothing when ICU lacks the transform.
std::optional<QString> hiraganaTransliteration(const QString& text);

// Hiragana from romaji: "toukyou" gives "とうきょう". Nothing when ICU lacks the transform.
std::optional<QString> transliterateToHiragana(const QString& text);

namespace Henkan {

// ICU transform identifiers; the reverse direction is the transform read backwards.
inline constexpr char kTransformFullwidthHalfwidth[] = "Fullwidth-Halfwidth";
inline constexpr char kTransformHiraganaKatakana[] = "Hiragana-Katakana";
inline constexpr char kTransformLatinHiragana[] = "Latin-Hiragana";
inline constexpr char kTransformLatinKatakana[] = "Latin-Katakana";

// The text through the ICU transform, forward or reversed; unchanged when ICU refuses the
// transform.
QString stringTransformWithTransform(const QString& text, const char* transform, bool reverse);

QString stringToFullwidth(const QString& text); // "ABC ｶﾅ" -> "ＡＢＣ　カナ"
QString stringToHalfwidth(const QString& text);
QString stringKatakanaToHiragana(const QString& text);
QString stringHiraganaToKatakana(const QString& text);
QString stringHiraganaToLatin(const QString& text);
QString stringLatinToHiragana(const QString& text);
QString stringKatakanaToLatin(const QString& text);
QString stringLatinToKatakana(const QString& text);

} // namespace Henkan
