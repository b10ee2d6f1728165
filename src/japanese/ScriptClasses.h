#pragma once

// Which writing system a UTF-16 character or text belongs to. A script class doubles as the
// engine's language number where one exists:
//   0 Latin, 1 Japanese (kana and kanji), 7 Cyrillic, 12 ASCII control, space or punctuation
//   (scriptClassOfChar only), 110 CJK compatibility ideograph (languageClassOfChar only),
//   118 Greek, -1 anything else.

#include <array>
#include <cstdint>
#include <string_view>

#include <QString>
#include <QStringView>

inline constexpr int kScriptLatin = 0;
inline constexpr int kScriptJapanese = 1;
inline constexpr int kScriptCyrillic = 7;
inline constexpr int kScriptDelimiter = 12;
inline constexpr int kScriptCJKCompatibility = 110;
inline constexpr int kScriptGreek = 118;
inline constexpr int kScriptNone = -1;

// U+3040-U+30FF, U+31F0-U+31FF and U+4E00-U+9FA5.
bool isJapaneseChar(char16_t unit);
bool isCyrillicChar(char16_t unit); // U+0400-U+052F
bool isCyrillicCharAlt(char16_t unit); // the same test
bool isGreekChar(char16_t unit); // U+0370-U+03FF

// Language 0: an ASCII letter; 1: a Japanese character; 7: a Cyrillic one; others: never.
bool isLetterForLanguage(char16_t unit, int language);

// 0 for ASCII letters and U+00C0-U+00FF, then 1, 7 or 118, then 12 for an ASCII delimiter,
// else -1: 'é' gives 0, '.' 12, U+3000 -1.
int scriptClassOfChar(char16_t unit);

// 1, 7, 118, 110 (U+F900-U+FAAA), 0 for ASCII letters only, else -1: 'é' gives -1.
int languageClassOfChar(char16_t unit);

// 1, 7 or 118 for the first Japanese, Cyrillic or Greek character of the text; 0 when none:
// "abc мир" gives 7.
int scriptOfCFString(const QString& text);

// NUL, LF or CR. Takes the whole unit, so U+4E00 (whose low byte is 0) is no line end.
bool isLineEndChar(char16_t unit);

struct DetectedLanguages {
    int16_t first = 0;
    int16_t second = 0;
};

// The two languages of a bilingual text: first is the class met most often; second the class
// met most often once a line has shown a second class. Lines "漢字 word" give 0 and 0 (the
// letters outnumber the kanji and follow them). A class never met stays 0.
DetectedLanguages detectLanguagesOfString(const QString& text);

// The class of most of the text's non-delimiter characters (0, 1, 7, 118 or 110), -1 when
// none counts. When share is given and a character was examined, it receives the winner's
// count over the characters examined: "abcd漢" gives 0 and 0.8.
int dominantScriptOfString(const QString& text, float* share = nullptr);

// dominantScriptOfString over texts added one by one, as if they were joined: a sample of
// many short texts needs no joined copy.
class ScriptTally {
public:
    void add(QStringView text);
    // UTF-8 as QString::fromUtf8 decodes it (ASCII is counted without a copy).
    void addUtf8(std::string_view text);
    int dominant(float* share = nullptr) const;

private:
    void addUnit(char16_t unit);

    std::array<int64_t, 5> mCounts {};
    int64_t mExamined = 0;
};
