#pragma once

// Clean-ups of glosses and short texts that windows and dictionary readers show: trimming
// delimiters, dropping bracketed parts, joining distinct items and shortening at a sensible
// break.

#include <optional>

#include <QString>

// The text without leading and trailing ASCII delimiters (isAsciiDelimiterChar): "...word!?"
// gives "word"; the text itself (shared, not copied) when nothing goes; nothing when nothing
// is left ("?!").
std::optional<QString> stripDelimiterChars(const QString& text);

// The text without its bracketed parts, and without a leading '~', U+301C or U+FF5E after
// that. With open 0 the first '(' or '[' picks the pair; open names it from the start ('(',
// '[', '{' or '<'). Text after an unmatched closing bracket goes too. When nothing would be
// left, the text unchanged: "kanji (かんじ)" gives "kanji ", "a) b" with '(' gives "a",
// "(all)" stays.
QString removeBracketedText(const QString& text, char16_t open = 0);

// The distinct items of a list joined with " / ": the text split at separator ("," when
// empty), items trimmed of spaces and tabs, items holding '*' or left empty dropped, each cut
// before cut, and an item dropped when one already kept contains it ignoring case.
// "dog、cat、dog" with "、" and "-" gives "dog / cat"; "category、cat" gives "category".
QString joinDistinctItems(const QString& text, const QString& separator, const QString& cut);

// A text of n characters or more cut near n at the best break among the indexes n/2+1 .. n-2:
// before the last line end; else just after the earliest '.'; else before the rightmost of
// the strongest of ';', '/', ',' and space (in that order); else at n. Shorter texts come back
// unchanged; n of 0 or less gives "".
QString shortenAtBreak(const QString& text, qsizetype n);
