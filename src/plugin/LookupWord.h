#pragma once

// The word yomira-lookup sends: the rules a selection must pass before it goes to the
// application, the delimiter class they use and the popup's title.

#include <optional>

#include <QString>

// A punctuation, blank or control unit of the ASCII range, or the combining acute accent that
// Russian texts put on stressed vowels. Nothing else, even typographic quotes such as U+203A.
bool IsUDelimiter(char16_t unit);

// The word to look up, or nothing when the text is made of delimiters only, is not 1 to 31
// UTF-16 units long or is not 2 to 63 bytes in UTF-8.
std::optional<QString> lookupWord(const QString& text);

// Where the text to look up came from: the selection, or the argument or standard input.
enum class WordSource { Selection, Given };

// Why lookupWord refuses the text, translated, for the user who asked from a terminal: "nothing
// is selected" for an empty selection, "the word given is empty" for an empty argument or
// input; empty for a text it takes.
QString refusalReason(const QString& text, WordSource source);

// "Search in Yomira: <word>", translated.
QString searchTitle(const QString& word);
