#pragma once

// The main window's eight pages as the window asks them (MainWindowPage), one class a page
// (each in files of its own), in the order of its tabs: kanji, word search, text editor, user
// dictionary, JLPT and word lists, web, dictionaries, dictionary viewer. Each says only where it
// differs from the window's own answer. Main thread only.
//
//   auto pages = makeMainWindowPages(std::move(kanji), std::move(word), ...);
//   pages[YomiraDocument::kWordPage]->name();   // "Word Search"

#include <memory>
#include <optional>
#include <vector>

#include "mainwindow/MainWindowPage.h"

class CDict;
class DictViewerPage;
class DictionariesPage;
class KanjiPage;
class TextEditorPage;
class UserDictionaryPage;
class WebBrowserPage;
class WordSearchPage;
class WordListPage;

// The eight pages in tab order; the window makes those in files of their own.
std::vector<std::unique_ptr<MainWindowPage>> makeMainWindowPages(std::unique_ptr<KanjiPage> kanji,
    std::unique_ptr<WordSearchPage> word, std::unique_ptr<TextEditorPage> text,
    std::unique_ptr<UserDictionaryPage> userDict, std::unique_ptr<WordListPage> wordList,
    std::unique_ptr<WebBrowserPage> web, std::unique_ptr<DictionariesPage> dictionaries,
    std::unique_ptr<DictViewerPage> viewer);

// Get Info names the information file (none: nothing) in the item and is enabled with one.
bool offerInformationFile(QAction& item, const std::optional<QString>& ifoPath);
// The StarDict text export names the dictionary (null: none) in the item and is enabled with one.
bool offerStarDictExport(QAction& item, const CDict* dict);
