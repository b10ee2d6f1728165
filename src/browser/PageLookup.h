#pragma once

// The rules of looking page text up into the browser's drawer: which selection is worth a
// look-up while the mouse moves, what the drawer's info line says, and which of our own items
// the page's context menu offers for what was clicked.

#include <cstdint>
#include <optional>

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>

namespace PageLookup {

// Longest selection looked up while the mouse moves, and longest offered for a look-up in
// the context menu (one less than this).
inline constexpr qsizetype kLongestHoverSelection = 31;
inline constexpr qsizetype kSearchItemLimit = 32;

// The word to look up for the selection, or nothing: nothing for an empty selection, one
// longer than 31 characters, one that is no word (lookupWordFromText) or one whose word was
// looked up last.
//   ("食べる", "") -> "食べる"; ("Hello,", "") -> "hello"; ("食べる", "食べる") -> nothing
std::optional<QString> hoverWord(const QString& selection, const QString& lastWord);

// The info line after a look-up: n entries, the search's and the whole look-up's seconds and
// the shown text's length in characters (its UTF-16 size decides the KB).
//   (3, 0.2, 0.3, 500) -> "3 words 0.3 s <1 KB"
//   (9, 0.2, 0.3, 3000) -> "9 words 0.2 s (0.3) 5 KB"
QString infoText(int64_t entries, double searchSeconds, double totalSeconds, qsizetype length);

// One of our own items of the page's context menu.
struct MenuItem {
    QString title;
    // The address to go to, the text to look up, or nothing.
    QVariant represented;
};

// What the engine tells of the place clicked.
struct ClickedElement {
    QUrl linkUrl;
    QString selectedText;
    bool canViewSource = false;
    bool canMakeLarger = false;
    bool canMakeSmaller = false;
};

// Our items, in order: "View Source", "Make Text Larger", "Make Text Smaller" (each when it
// can be done); for selected text outside a link: "Go To Address" and "Go To Address in New
// Window" when it holds a '.' and reads as an address (else as "http://" and it), then
// "Search '<text>' in Yomira" when it is shorter than 32 characters without "http://".
QList<MenuItem> contextMenuItems(const ClickedElement& element);

// The address a selected text names: itself when it reads as an address with a scheme, else
// "http://" and it; nothing when neither is valid.
std::optional<QUrl> addressOfSelection(const QString& text);

} // namespace PageLookup
