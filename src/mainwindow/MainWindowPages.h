#pragma once

// The main window's eight pages as the window asks them (MainWindowPage), one class a page
// (the kanji, word-search, word-list and dictionaries pages in their own files), in the order of its tabs: kanji, word search, text editor, user dictionary, JLPT and word lists,
// web, dictionaries, dictionary viewer. Each says only where it differs from the window's own
// answer. Main thread only.
//
//   auto pages = makeMainWindowPages(document, std::move(wordListPage));
//   pages[YomiraDocument::kWordPage]->name();   // "Word Search"

#include <memory>
#include <optional>
#include <vector>

#include "mainwindow/MainWindowPage.h"

class BrowserPane;
class CDict;
class DictionariesPage;
class KanjiPage;
class WordSearchPage;
class WordListPage;
class YomiraDocument;

// Saves and prints the editor's text, the window's own file.
class TextEditorPage final : public MainWindowPage {
public:
    explicit TextEditorPage(YomiraDocument& document)
        : mDocument(document)
    {
    }
    // The text's file name, else "Untitled".
    QString name() const override;
    // Save and Save As while the editor holds text.
    Saving saving() const override;
    std::optional<QByteArray> dataOfType(const QString& type) const override;
    bool print(bool modal) override;

private:
    YomiraDocument& mDocument;
};

// Saves the user dictionary as UTF-8 text and prints its table.
class UserDictionaryPage final : public MainWindowPage {
public:
    explicit UserDictionaryPage(YomiraDocument& document)
        : mDocument(document)
    {
    }
    QString name() const override;
    // The table decides: Save As with rows, Save always.
    Saving saving() const override;
    // Save writes the user dictionary's own file.
    bool saveInPlace() override;
    QStringList writableTypes() const override;
    std::optional<QByteArray> dataOfType(const QString& type) const override;
    bool print(bool modal) override;
    // The toolbar's find selects the next row that holds the text.
    bool findText(const QString& text) override;

private:
    YomiraDocument& mDocument;
};

// The browser's menus, saving and printing act while this page shows.
class WebBrowserPage final : public MainWindowPage {
public:
    explicit WebBrowserPage(BrowserPane& browser)
        : mBrowser(browser)
    {
    }
    // The page's title, else the last part of its address (query cut off), else "Yomira".
    QString name() const override;
    std::optional<bool> validateUserInterfaceItem(QAction& item) const override;
    std::optional<bool> validateUnclaimedItem(QAction& item) const override;
    // The page is saved as a new file only, when the browser can.
    Saving saving() const override;
    // While its view shows and the reload button with it.
    std::optional<bool> printable() const override;
    QStringList writableTypes() const override;
    bool save(const QString& path, const QString& type, const SaveDone& done) override;
    bool print(bool modal) override;
    // Dropped text goes into the web search field.
    bool takeDroppedText(const QString& text) override;

private:
    BrowserPane& mBrowser;
};

class DictViewerPage final : public MainWindowPage {
public:
    explicit DictViewerPage(YomiraDocument& document)
        : mDocument(document)
    {
    }
    QString name() const override;
    // The toolbar's find searches the viewer's file.
    bool findText(const QString& text) override;
    // Shown, the page opens on the chosen dictionary's text, never on an empty view.
    void selectionChanged(bool selected) override;

private:
    YomiraDocument& mDocument;
};

// The eight pages in tab order; the kanji, word-search, word-list and dictionaries pages
// (KanjiPage.h, WordSearchPage.h, WordListPage.h, DictionariesPage.h) are made by the window.
std::vector<std::unique_ptr<MainWindowPage>> makeMainWindowPages(YomiraDocument& document,
    std::unique_ptr<KanjiPage> kanji, std::unique_ptr<WordSearchPage> word,
    std::unique_ptr<WordListPage> wordList, std::unique_ptr<DictionariesPage> dictionaries);

// Get Info names the information file (none: nothing) in the item and is enabled with one.
bool offerInformationFile(QAction& item, const std::optional<QString>& ifoPath);
// The StarDict text export names the dictionary (null: none) in the item and is enabled with one.
bool offerStarDictExport(QAction& item, const CDict* dict);
