#pragma once

// The Debian kanjidic as the kanji dictionary reads it: a Shift-JIS copy in a temporary folder,
// parsed into the kanji tables (KanjiTables.h) with their sorted lists, so that the generated
// resources use the same kanji numbers, radicals and first kanji per radical as the program.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TKanjiDict;

class KanjidicSource {
public:
    // Nothing when the file cannot be read or converted.
    static std::unique_ptr<KanjidicSource> load(const std::filesystem::path& eucKanjidic);
    ~KanjidicSource();

    int32_t kanjiCount() const;
    // The kanji number of a code point, -1 when kanjidic lacks it.
    int32_t kanjiOf(char32_t character) const;
    // The kanji's first kun reading, else its first on reading, without the okurigana after
    // '.' and without '-': 人 -> "ひと". Empty when it has neither.
    QString firstReading(int32_t kanji) const;
    // The kanji's ON readings (katakana) and KUN readings (hiragana) before its name readings
    // and meanings, with their "-" and "." marks; both empty when the line cannot be read.
    struct Readings {
        QStringList on;
        QStringList kun;
    };
    Readings readings(int32_t kanji) const;
    // The kanji's field with the tag (kanjidicFieldValue), 0 when absent.
    int32_t fieldValue(int32_t kanji, uint16_t tag) const;

private:
    KanjidicSource() = default;

    QTemporaryDir mFolder;
    std::unique_ptr<TKanjiDict> mDict;
    std::unordered_map<char32_t, int32_t> mKanjiOfCharacter;
};
