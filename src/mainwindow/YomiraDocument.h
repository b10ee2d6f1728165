#pragma once

// The document of the main dictionary window. Its window shows eight pages in one tab view: 0
// kanji, 1 word search, 2 text editor, 3 user dictionary, 4 JLPT and word lists, 5 web, 6
// dictionaries, 7 dictionary viewer. The kanji, word-search, word-list and dictionaries pages are
// objects of their own (KanjiPage, WordSearchPage, WordListPage, DictionariesPage) that own their
// widgets and state; the dictionary sets (DictSetControls), which the dictionaries and word pages
// share, and the install panel (DictInstallPanel) are the window's; the web page is a browser
// pane and the text page a text pane, parts the document holds. The window's
// title is the selected page's name. Every other part of the program reaches it through the
// document controller (yomira, performForEachYomira) as a MainWindowDocument. Main thread only.
//
//   DocumentController::shared().openNewYomira();
//   if (auto* main = dynamic_cast<YomiraDocument*>(DocumentController::shared().yomira()))
//       main->setPage(YomiraDocument::kWordPage);   // titled "Word Search"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <QComboBox>
#include <QPointer>
#include <QSplitter>
#include <QTreeView>

#include "browser/BrowserPane.h"
#include "documents/Document.h"
#include "documents/MainWindowDocument.h"
#include "documents/TextPane.h"
#include "gui/core/WordSound.h"
#include "kanji/gui/DragMatrix.h"
#include "mainwindow/DictInstallPanel.h"
#include "mainwindow/DictSetControls.h"
#include "mainwindow/DictViewerPage.h"
#include "mainwindow/DictionariesPage.h"
#include "mainwindow/IndexingProgress.h"
#include "mainwindow/KanjiPage.h"
#include "mainwindow/MainWindowPage.h"
#include "mainwindow/MainWindowParts.h"
#include "mainwindow/PagesToolbar.h"
#include "mainwindow/SearchScopeSelector.h"
#include "mainwindow/TextEditorPage.h"
#include "mainwindow/UserDictionaryPage.h"
#include "mainwindow/WebBrowserPage.h"
#include "mainwindow/WordListPage.h"
#include "mainwindow/WordSearchPage.h"
#include "mainwindow/YomiraWindow.h"
#include "widgets/tabs/TabView.h"

class DictCenter;
class FileController;
class QAbstractButton;
class QBoxLayout;
class QComboBox;
class QLineEdit;
class CJLPTList;
class TKanjiDict;
class QTableView;

class YomiraDocument : public Document, public MainWindowDocument {
    Q_OBJECT
    Q_INTERFACES(MainWindowDocument)

public:
    enum Page {
        kKanjiPage = 0,
        kWordPage = 1,
        kTextPage = 2,
        kUserDictPage = 3,
        kWordListPage = 4,
        kWebPage = 5,
        kDictionariesPage = 6,
        kViewerPage = 7,
    };
    static constexpr int kPageCount = 8;
    static inline const QString kWindowAutosaveName = QStringLiteral("YomiraMainWindow");

    // What the window is handed; the defaults are the process's own.
    struct Collaborators {
        // Null: the dictionary set in use (DictSetInUse).
        DictCenter* dictionaries = nullptr;
        // Null: the shared study list.
        CJLPTList* studyList = nullptr;
        // The kanji page's dictionary; null: the set's (its "kanjidic").
        TKanjiDict* kanjiDict = nullptr;
        // Null: the window's own pages follow index builds.
        IndexingHooks* indexing = nullptr;
        WordListPage::Collaborators wordList {};
    };

    YomiraDocument();
    explicit YomiraDocument(Collaborators with);
    ~YomiraDocument() override;

    // The web page's browser.
    BrowserPane& browserPane() { return mWebPage; }
    const BrowserPane& browserPane() const { return mWebPage; }

    // --- Pages ---
    int page() const override;
    // Clamped to the pages there are: -3 selects 0, 12 the last.
    void setPage(int page) override;
    // The web page shows the page read ("HTML document" or "Web archive"); false for what
    // the browser does not read.
    bool readFromURL(const QUrl& url, const QString& type);
    bool readFromFile(const QString& path, const QString& type, QString* error) override;
    // The selected page's name: "Kanji Search", "Word Search", the text's file name (else
    // "Untitled"), "User Dictionary", "Word List", the web page's title (else the last part
    // of its address, query cut off, else "Yomira"), "Dictionaries", "Viewer".
    QString pageName() const;
    TabView* tabView() const { return fTabView; }
    // The page's widget, which its set-up filled; null outside 0..7.
    QWidget* pageWidget(int page) const;
    // Shows the page's toolbar item as selected (tabSelected); nothing without a toolbar,
    // and only the page changes when the user took its item off.
    void selectToolBarItem(int page);
    // After a page was selected: each page told whether it is the one, the info and status
    // lines emptied, the page's toolbar item selected.
    void pageSelected(int index);
    // A hook called after each page change.
    void memoryStatus() { }

    // --- Word-search page ---
    WordSearchPage& wordSearchPage() const { return mWordPage; }

    // --- Text editor and user-dictionary pages (TextEditorPage.h, UserDictionaryPage.h) ---
    TextEditorPage& textEditorPage() const { return mTextEditorPage; }
    UserDictionaryPage& userDictionaryPage() const { return mUserDictPage; }

    // --- Web page (WebBrowserPage.h) ---
    WebBrowserPage& webBrowserPage() const { return mWebBrowserPage; }

    // --- Viewer page (DictViewerPage.h) ---
    DictViewerPage& dictViewerPage() const { return mViewerPage; }

    // --- Dictionaries page (DictionariesPage.h) ---
    DictionariesPage& dictionariesPage() const { return mDictionariesPage; }

    // --- Word-list page (WordListPage.h) ---
    WordListPage& wordListPage() const { return mWordListPage; }

    // --- MainWindowDocument ---
    bool shouldTerminate() const override { return true; }
    CProgressT* progressBar() override { return mWebPage.progressBar(); }
    ExtTextView* wordTextView() override;
    QWidget* webView() override { return mWebPage.webEngineView(); }
    CZDict* selectedDict() const override;
    int indexOfLastResultiveDict() const override;
    void searchWord(const QString& word) override;
    void searchWordInDrawer(const QString& word) override;
    void searchHeadword(const QString& word) override;
    void searchSelection(const QString& word) override;
    void doKanjiSearch(const QString& text) override;
    void reloadText() override;
    void loadTempSet(const QString& name) override;
    void clickedOnLink(const QUrl& link, int index) override;
    void clipboardDidChanged(const QString& word) override;
    void handleDroppedText(const QVariantMap& userInfo) override;
    void stringToUserDict(const QString& line, bool silently) override;
    bool stringToWordList(const QString& line) override;
    void changeTextFont() override;
    void changeKanjiFont() override;
    void changeKanjiBack() override;
    // The kanji matrix redraws in the kanji font and colours.
    void refreshKanjiList() override;
    void initSearchInControl() override;
    void updateHandwriter() override { }

    // --- Kanji page (KanjiPage.h) ---
    KanjiPage& kanjiPage() const { return mKanjiPage; }

    // The kanji page shows its selected kanji again.
    void refreshView() override;
    // The kanji page lists the kanji as given.
    void initKanjiListNoSorting(std::span<const int32_t> kanji) override;
    // The Kanji menu's commands by tag (1401 to 1438), which the kanji page carries out.
    void displayMenuActions(int tag);

    // --- Set-up, saved state and preference controls (YomiraDocumentSetUp.cpp) ---
    // The word field takes the copied word (while clipboard monitoring is on), else its newest
    // recent search; the recent-kanji pop-up takes the stored titles; the info line clears.
    void initCombos();
    // Brings the search preferences within what their controls offer (romaji 0 to 2, part of
    // speech at least 1, word type and search mode items of their pop-ups, else the first)
    // and shows them; stores the kanji page's and the clipboard's settings when absent.
    void setPrefsControls();
    // The JLPT page's details take the text font's face, its word the kanji font's.
    void commitFonts();
    // The zoomed kanji keeps its own font.
    void setZoomFont() { }

    // The user-dictionary table reloads, unless the sender (a QObject*) is that table.
    void reloadUserDict(const QObject* sender) override;

    // --- Indexing progress (IndexingProgress.cpp): the status bar's bar and status line ---
    void startProgress(const QString& status) override;
    void updateProgress(int percent) override;
    void setStatus(const QString& status) override;
    void finishProgress() override;
    void updateDictList() override;
    void clearInfo() override;
    void selectDict(int row) override;

    // The page showing answers first (MainWindowPages.h): the browser's menu items act while
    // the web page shows; each page saves and prints what it shows (the article, the editor's
    // text, the user dictionary, the web page), the others nothing.
    std::optional<bool> validateUserInterfaceItem(QAction* item);

    // --- What the menus ask of the window (YomiraDocumentMenus.cpp) ---
    void showEdictMarkings(const QString& tableHtml);
    bool canSave() const;
    bool canSaveAs() const;
    bool canPrint() const;
    bool canFind() const;
    std::optional<QString> informationFileShown() const;
    std::optional<QString> starDictShown() const;
    bool hasPagesToolbar() const { return mPagesToolbar != nullptr; }
    bool isPagesToolbarShown() const;
    QStringList writableTypes() const override;
    std::optional<QByteArray> dataOfType(const QString& type) const override;
    // The web page is written by the browser, any other page's data by the document; only the
    // text page's file becomes the window's.
    void saveToFile(const QString& path, const QString& type, SaveOperation operation,
        const SaveCompletion& completion = {}) override;
    bool print(bool modal) override;

    // --- Saving by page (YomiraDocumentText.cpp) ---
    // The text page's file; none while another page shows, so that saving there never writes
    // over it.
    QUrl fileURL() const override;
    // The user-dictionary page saves the user dictionary's own file; any other page as the
    // document does.
    void save() override;
    // The window's edited mark is the text page's alone, whichever page shows: the question
    // about it names the text, and its Save writes the text.
    QString editedContentName() const override { return mTextEditorPage.name(); }
    void saveEditedContent() override;
    // --- Toolbar of pages (YomiraDocumentToolbar.cpp) ---
    // Installed while "common:useTabView " is not 0, in place of the tab bar; null otherwise.
    PagesToolbar* pagesToolbar() const { return mPagesToolbar; }
    // The field the toolbar's Find searches with: the toolbar's, else the word page's.
    SearchField* searchFieldOutlet() const { return fSearchFieldOutlet; }
    // A page's item selects its page and shows as selected; Settings opens the preferences and
    // the page stays. Null and items of no page do nothing.
    void tabSelected(QAction* item);
    // Display > Show Toolbar: shows or hides the toolbar, remembered under "Yomira:toolbar".
    void toggleToolbarShown();
    // The toolbar field's search, by the page showing: the kanji and word pages look the text
    // up, the user-dictionary page finds it in its table, the JLPT and viewer pages in the
    // viewer's file; the other pages do nothing.
    void findAction(QLineEdit* sender);
    // doSearch with the field as sender (null: the word page's field). The toolbar's field
    // goes to the user dictionary on page 3, to the JLPT find on page 4 and to the viewer on
    // page 7; any other sender, or page, is looked up.
    void doSearchFrom(QLineEdit* sender);
    // The Find menu commands: findAction with the toolbar field, except on the web page, whose
    // browser finds in its page (false then).
    bool performFindPanelAction() override;
    // The window's find command: the same, whatever its tag.
    void performFindPanelAction(int tag);

    // --- Dictionary sets (DictSetControls.h) ---
    // loadTempSet (declared with the MainWindowDocument calls): the next search of the main
    // window (the plug-in's look-up) runs over the stored set's dictionaries alone; the active
    // flags and the window's controls stay as they are.
    DictSetControls& dictSets() { return mDictSets; }

    // --- Search-scope selector and language-pair buttons (SearchScopeSelector.h) ---
    SearchScopeSelector& searchScopeSelector() { return mScopeSelector; }

    // Stores the page and the kanji shown for the next window, then closes.
    void close() override;

    // --- Window keys and sizing (YomiraDocumentKeys.cpp) ---
    // The page's main view takes the focus and the key (word, text, dictionaries, viewer
    // pages); the web view takes the focus and then the key from the window.
    bool handleScroll(const QKeyEvent& event);
    // Left and Right on the word-list page, wherever the focus is.
    bool keyRedirect(const QKeyEvent& event);
    // The kanji list's information hides in narrow windows.
    void windowWillResize(QSize size);
    // The stroke selector and the set box fit the room; the article wraps its lines.
    void windowDidResize();

    // --- Installing a dictionary from a file (DictInstallPanel.h) ---
    // File > Install Dictionary... and the dictionaries page's Install button run it.
    DictInstallPanel& dictInstallPanel() { return mInstallPanel; }

protected:
    std::unique_ptr<DocumentWindow> createWindow() override;
    void windowDidLoad() override;
    void updateTitle();

    // One function per page; each fills the page's widget.
    void setUpKanjiPage(QWidget& page);
    void setUpWordPage(QWidget& page);
    void setUpTextPage(QWidget& page);
    void setUpUserDictPage(QWidget& page);
    void setUpWordListPage(QWidget& page);
    void setUpWebPage(QWidget& page);
    void setUpDictionariesPage(QWidget& page);
    void setUpViewerPage(QWidget& page);

    QPointer<TabView> fTabView;
    // The search field the viewers search; the word-search field until the toolbar lands.
    QPointer<SearchField> fSearchFieldOutlet;
    // The set box the word page adds; the window sizing (YomiraDocumentKeys.cpp) skips it
    // while null.
    QPointer<QComboBox> fDictSetCombo;

    YomiraWindow* yomiraWindow() const;
    QWidget* firstResponder() const;

    // --- Set-up, saved state and preference controls (YomiraDocumentSetUp.cpp) ---
    // The set-up's steps after the pages exist, in their order; the rest of windowDidLoad
    // runs between the two.
    void setUpBeforeStartPage();
    void setUpAfterStartPage();
    // Writes what the next window starts from: the kanji shown, the last dictionary with
    // results, the recent-kanji titles.
    void storeStateForNextWindow();

private:
    BrowserPane mWebPage;
    // What the window answers the application through (Document::parts).
    MainWindowBrowser mBrowserPart { *this };
    MainWindowMenuCommands mCommandsPart { *this };
    MainWindowKeys mKeysPart { *this };
    // The dictionary set handed to the window when it was made; its pages search and show it.
    DictCenter& mDictionaries;
    // The sets the dictionaries page and the word page's set menu apply.
    DictSetControls mDictSets { mDictionaries, *this };
    DictInstallPanel mInstallPanel { mDictionaries, *this };
    // In tab order; made after the panes, which the web page uses.
    std::vector<std::unique_ptr<MainWindowPage>> mPages;
    // The word-list page among them.
    WordListPage& mWordListPage;
    // The kanji and word pages among them.
    KanjiPage& mKanjiPage;
    WordSearchPage& mWordPage;
    TextEditorPage& mTextEditorPage;
    UserDictionaryPage& mUserDictPage;
    WebBrowserPage& mWebBrowserPage;
    DictionariesPage& mDictionariesPage;
    // What an index build asks of the dictionaries page and the set controls: the page's
    // unless other hooks were handed in.
    IndexingHooks& mIndexingHooks;
    // The word page's scope selector, which applies the window's sets.
    SearchScopeSelector mScopeSelector { mDictionaries, mWordPage, mDictSets };
    DictViewerPage& mViewerPage;

    // The toolbar of pages replaces the tab bar unless "common:useTabView " is 0; the viewer and
    // the user dictionary then search with its field.
    void installPagesToolbar();
    // The toolbar shown, or hidden with the tab bar in its place.
    void showToolbar(bool shown);
    QPointer<PagesToolbar> mPagesToolbar;

    // The page to open: "common:startPage" 0 or 1 (or below), else the page saved at close.
    int startPage() const;
    // The page showing, which the window asks first about its title, menus, saving, printing
    // and dropped text.
    MainWindowPage& currentPage() const;
};
