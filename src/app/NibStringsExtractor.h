#pragma once

// Translates the texts of a finished window or menu built in code: titles, labels, button and
// item texts, tool tips, placeholders, tab labels and table headers are looked up as keys in
// the translation context (the strings table, "Yomira" by default) and replaced by the user's
// language's text; a text the translation lacks stays as it is. Main thread only.
//
//   NibStringsExtractor::localizeWindow(window);      // once the window is built

#include <QString>

class QMenu;
class QWidget;

namespace NibStringsExtractor {

inline constexpr char kStringsTable[] = "Yomira";

// The menu's title and its items' texts, submenus included. Always true.
bool localizeMenu(QMenu* menu, const char* table = kStringsTable);
// The window's title, icon text and every view inside it.
void localizeWindow(QWidget* window, const char* table = kStringsTable);
// The view's own texts, then those of its children.
void localizeView(QWidget* view, const char* table = kStringsTable);

} // namespace NibStringsExtractor
