#pragma once

// Edit ▸ "Romaji To Hiragana" on the text view or editable field that has a window's focus:
// kana or kanji become romaji, a to z hiragana. Main thread only.
//
//   transliterateFocusedSelection(window);   // "neko" selected in the editor becomes "ねこ"

#include <optional>

#include <QString>

class QAction;
class QWidget;

// The focused view's selection, delimiters trimmed and lower-cased, transliterated: kana or
// kanji first to romaji, a to z first to hiragana. None for no text view, an empty selection,
// one of 100 characters or more, or any other first character.
std::optional<QString> transliteratedSelection(const QWidget* window);
// Replaces that selection with its transliteration and selects it, read-only view or not.
void transliterateFocusedSelection(const QWidget* window);
// Enabled with a selection to transliterate and titled "Convert To: <its transliteration>",
// else "Romaji <=> Hiragana".
bool validateTransliteration(QAction& item, const QWidget* window);
