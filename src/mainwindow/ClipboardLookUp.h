#pragma once

// What the main window does with a word copied in any program, by the user's monitoring mode
// "search:monitorClipboard": 0 nothing; 1 (also when the key is absent) the word goes into the
// word-search and kanji search fields, selected; 2 it is also looked up; 3 the window also
// comes to the front once that search found something. Texts of 64 characters or more and
// texts that are only delimiters are ignored, as is a copy made while the user types in the
// word-search field (WordSearchPage::isTypingInSearchField) with nothing selected there, or
// of the very text selected in it, or any copy while the word-search field is not monitored
// (wordFieldMonitored). The log gets the copied text's length only: a copied password stays out of
// it. Main thread only.
//
//   void YomiraDocument::clipboardDidChanged(const QString& word)
//   {
//       takeCopiedText(*this, word);
//   }

class QAction;
class QString;
class SearchField;
class WordSearchPage;
class YomiraDocument;

enum class ClipboardMonitoring { Off = 0, FillField = 1, Search = 2, SearchAndFront = 3 };

// The mode the preference holds now (read at each copy, so a change applies at once).
ClipboardMonitoring clipboardMonitoring();

void takeCopiedText(YomiraDocument& window, const QString& text);

// Whether the word-search field takes copies: when the first item of its search menu is
// titled "search:monitorClipboard", that item's check mark; else whenever the mode is not 0.
bool wordFieldMonitored(const WordSearchPage& page);
// The item's check mark switches, and the first item of the word-search field's menu (an
// item with a tag, QAction::data, not 0) or the kanji search field's (tag 0) takes the same
// state, enabled. The check marks are not saved.
void setMonitoring(const YomiraDocument& window, QAction& item);
void setMonitorForText(const YomiraDocument& window, QAction& item);
void setMonitorForKanji(const YomiraDocument& window, QAction& item);
// The field's menu becomes "Recents" (the recent searches), a separator and "Clear"; its
// font 12 points, its text left-aligned. Null does nothing.
void updateSearchFieldMenu(SearchField* field);
// The word-search, kanji and toolbar search fields' menus (set-up).
void updateSearchFieldMenus(const YomiraDocument& window);
