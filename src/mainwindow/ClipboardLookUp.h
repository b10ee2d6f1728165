#pragma once

// What the main window does with a word copied in any program, by the user's monitoring mode
// "search:monitorClipboard": 0 nothing; 1 (also when the key is absent) the word goes into the
// word-search and kanji search fields, selected; 2 it is also looked up; 3 the window also
// comes to the front once that search found something. Texts of 64 characters or more and
// texts that are only delimiters are ignored, as is a copy made while the user types in the
// word-search field (WordSearchPage::isTypingInSearchField) with nothing selected there, or
// of the very text selected in it, or any copy while the word-search field is not monitored
// (YomiraDocument::wordFieldMonitored). The log gets the copied text's length only: a copied password stays out of it. Main thread only.
//
//   void YomiraDocument::clipboardDidChanged(const QString& word)
//   {
//       takeCopiedText(*this, word);
//   }

class QString;
class YomiraDocument;

enum class ClipboardMonitoring { Off = 0, FillField = 1, Search = 2, SearchAndFront = 3 };

// The mode the preference holds now (read at each copy, so a change applies at once).
ClipboardMonitoring clipboardMonitoring();

void takeCopiedText(YomiraDocument& window, const QString& text);
