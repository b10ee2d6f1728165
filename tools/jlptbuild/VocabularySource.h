#pragma once

// The word list yomira-jlpt-build reads: UTF-8 text, one word a line as "level TAB word TAB
// reading" with the levels N5 (easiest) .. N1, under an optional heading "level TAB word TAB
// reading". A word or reading may hold alternatives separated by "; " ("足; 脚"), and a leading
// or trailing "～" marks a prefix or suffix ("～円"). A word written in kana may leave its
// reading empty.
//
// The four JLPT levels of the data file take them as JLPT 4 = N5, 3 = N4, 2 = N3 and N2, 1 = N1.

#include <string>
#include <variant>
#include <vector>

#include <QString>
#include <QStringList>

struct VocabularyWord {
    int line = 0; // in the file, from 1
    int jlptLevel = 0; // 4 .. 1
    QString level; // as the list says it: "N5"
    QString word;
    QString reading;

    // The headwords and readings a dictionary may list the word under: each alternative, also
    // without its notes in parentheses, its "～" and a verb's する.
    QStringList wordForms() const;
    QStringList readingForms() const;
    // The word holds no kanji: a dictionary may list it under a kanji headword it is seldom
    // written with.
    bool writtenInKana() const;
};

struct VocabularyError {
    int line = 0; // 0: the file as a whole
    QString reason;
    QString text; // the line as it stands
};

// The words of the list in its order, or the first line that is not one: not three fields, an
// empty word, an unknown level, or a word or reading that Shift_JIS X0213 cannot hold.
std::variant<std::vector<VocabularyWord>, VocabularyError> readVocabulary(const std::string& path);
