#pragma once

// A short Russian translation of a word taken from its MJRD entry: the first numbered senses
// of the entry's translation, each cut to its Russian words.
//
//   mjrdShortTranslation(u"ねこ", u"ねこ【猫】 (кошка) 1) кошка 2) кот 3) кис 4) киса")
//   // -> "кошка кот кис "

#include <optional>

#include <QString>
#include <QStringList>

// The translation of the word: nothing unless the entry's head (its text before the first
// ") ") holds the word (with case). The text after the first ')' that follows a Cyrillic
// letter (or the whole entry), cut into at most three numbered items, each item from its first
// Cyrillic letter up to its first kana or kanji and followed by a blank; nothing when that
// leaves no text.
std::optional<QString> mjrdShortTranslation(const QString& word, const QString& entry);

// The items numbered "1)", "2)", "3)" (else "1.", "2.", "3."), each up to the next number, the
// last to the end of the text; empty items are left out (and logged). Without numbered items,
// the whole text.
QStringList parseListItems(const QString& text);

// The item from its first Cyrillic letter (U+0400-U+0542) up to its first kana or kanji;
// empty without a Cyrillic letter.
QString trimToCyrillic(const QString& item);
