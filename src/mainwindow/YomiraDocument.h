#pragma once

// The document of the main dictionary window. Its window shows eight pages in one tab view: 0
// kanji, 1 word search, 2 text editor, 3 user dictionary, 4 JLPT and word lists, 5 web, 6
// dictionaries, 7 dictionary viewer. The kanji, word-search and word-list pages are objects of
// their own (KanjiPage, WordSearchPage, WordListPage) that own their widgets and state; the web
// page is a browser pane and the text page a text pane, parts the document holds. The window's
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
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QTreeView>

#include "browser/BrowserPane.h"
#include "documents/Document.h"
#include "documents/MainWindowDocument.h"
#include "documents/TextPane.h"
#include "gui/core/WordSound.h"
#include "kanji/gui/DragMatrix.h"
#include "mainwindow/DictViewerPage.h"
#include "mainwindow/DictionariesPageHooks.h"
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
class DictListData;
class DictTableMenu;
class FileController;
class QAbstractButton;
class QAbstractItemView;
class QBoxLayout;
class QComboBox;
class QLineEdit;
class QPushButton;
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
        WordListPage::Collaborators wordList;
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

    // --- Dictionaries page (YomiraDocumentDictionaries.cpp) ---
    QTableView* dictListView() const;
    DictListData* dictListData() const;
    DictTableMenu* dictTableMenu() const;

    // --- Dictionary rows (YomiraDocumentDictRows.cpp) ---
    // A new viewer window with the indexed dictionary at the path; nothing for none.
    void openInYomira(const QString& path);
    // The information file's text: "<br>" as line ends (\r), HTML stripped, at most 1024
    // characters cut at a natural break. Nothing when the file does not read as UTF-8.
    static std::optional<QString> ifoInfoText(const QString& ifoPath);
    // An alert with that text, named after the file; none when it does not read.
    void getInfo(const QString& ifoPath);
    // After a page was selected: each page told whether it is the one, the info and status
    // lines emptied, the page's toolbar item selected.
    void pageSelected(int index);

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
    // The Kanji menu's commands by tag (1401 to 1437), which the kanji page carries out.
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

    // --- Dictionary sets (YomiraDocumentSets.cpp) ---
    // A set is a named snapshot of which dictionaries are active, kept in "dictSet"
    // (DictSets); applying one never changes the order. Built in: "All", "None", the language
    // groups and "Startup set" (the activation at the window's set-up).
    struct LangGroup {
        QString name; // empty past the table
        int first = 0;
        int second = 0;
    };
    // 0 "Japanese" (1, 0), 1 "Names Japanese" (4, 1), 2 "Russian" (7, 0), 3 "rr Russian
    // Explanatory" (7, 7), 4 "ee English Explanatory" (0, 0), 5 "Chinese" (110, 0); the first
    // language's dictionaries, explanatory ones when both are equal.
    static LangGroup langGroupAtIndex(int index);
    // A group name, "All", "None", or a name beginning with "Startup set".
    static bool isReservedSetName(const QString& name);
    // "New set", else "New set 1", "New set 2" ..., the first that names no stored set.
    static QString uniqueSetName();
    // The stored set at that position of the key order; none past the end.
    static std::optional<QByteArray> dictSetDataAtIndex(int index);
    // Stores the current activation as "Startup set" and fills the set pop-up: the built-in
    // names, a separator, the stored sets.
    void loadSetMenu();
    // Stores the current activation under the name typed (nothing for none); the pop-up
    // gains the name once.
    void saveSet();
    // Deletes the set named (not a built-in one) and applies the startup set.
    void deleteSet();
    // Applies the set of that name; nothing for an empty name or a stored name without data.
    void loadSet(const QString& name);
    // loadTempSet (declared with the MainWindowDocument calls): the next search of the main
    // window (the plug-in's look-up) runs over the stored set's dictionaries alone; the active
    // flags and the window's controls stay as they are.
    // The combo box's choice is applied as the pop-up's.
    void chooseDictSet();
    // The set menu and the combo box take the pop-up's names but "None"; the applied set
    // carries the check mark.
    void updateDictSetMenu();
    // The delete button is enabled for a stored name, the set menus rebuilt, and, unless a
    // temporary set is loaded, the change announced.
    void updateSetInfo();
    // The extra dictionary folder: its pop-up's first item shows it, the second chooses
    // another one (a folder dialog); the first item is shown again either way.
    void chooseDictFolder();
    QComboBox* setPopup() const { return fSetPopup; }
    QLineEdit* setNameField() const { return fSetName; }
    QComboBox* dictSetCombo() const { return fDictSetCombo; }
    QMenu* setMenu() const { return fSetMenu.get(); }

    // --- Search-scope selector and language-pair buttons (SearchScopeSelector.h) ---
    SearchScopeSelector& searchScopeSelector() { return mScopeSelector; }
    QWidget* dictSelectorView() const { return fDictSelectorView; }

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

    // --- Installing a dictionary from a file (YomiraDocumentInstall.cpp) ---
    // File > Install Dictionary...: the install panel with the encoding accessory set to Auto
    // detect; the chosen file is installed on a worker (dictionaryInstallFinished tells the
    // end), except that a zip of JLPT recordings goes to the word-list page's installer.
    void newDict();
    // The panel's list: folders and files that sniff as installable dictionaries, inside an
    // EPWING book only its catalog file, nothing of the program's data folder.
    bool shouldShowFilename(const QString& path) const;
    // A file the panel accepts: one that sniffs as an installable dictionary.
    bool isValidFilename(const QString& path) const;
    // Empties the kept sample, then previews the file (not a folder).
    void panelSelectionDidChange(const QString& path);
    // The file's first bytes (an empty path: the kept sample) decoded in the accessory's
    // encoding, detected when automatic, with the flag codes of the languages found; archives
    // show nothing, folders an empty text.
    void setPreview(const QString& path);
    // The accessory's encoding changed: the kept sample shows again in it.
    void encodingChanged();

signals:
    void dictionaryInstallFinished(bool installed);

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
    // The table's behaviour: sorting, dragging, selection, its menu and the indexing hooks.
    void setUpDictList(QTableView& table);
    void setUpViewerPage(QWidget& page);

    QPointer<TabView> fTabView;
    // The search field the viewers search; the word-search field until the toolbar lands.
    QPointer<SearchField> fSearchFieldOutlet;
    // True while the selector's scoped search applies a set, which is announced after it.
    friend class MainWindowScopeSets;
    bool fTempSetLoaded = false;
    // Controls the dictionaries and sets pages add; the keys and window sizing
    // (YomiraDocumentKeys.cpp) skip them while null.
    QPointer<QComboBox> fDictSetCombo;
    QPointer<QAbstractItemView> fDictList;

    // --- Dictionaries page (YomiraDocumentDictionaries.cpp) ---
    // The table's rows and its menu; the table is fDictList.
    QPointer<DictListData> mDictListData;
    QPointer<DictTableMenu> mDictTableMenu;
    // The dictionary sets' controls, filled by the sets: the sets' pop-up, the name to save or
    // delete, its save and delete buttons, and the extra dictionary folder's pop-up.
    QPointer<QComboBox> fSetPopup;
    QPointer<QLineEdit> fSetName;
    QPointer<QPushButton> fSaveSetButton;
    QPointer<QPushButton> fDeleteSetButton;
    QPointer<QComboBox> fDictsFolderPopup;
    // Re-indexes the selected rows; enabled while they can be.
    QPointer<QPushButton> fReindexButton;
    // Room for the language-pair buttons, beside the table.
    QPointer<QWidget> fDictSelectorView;
    // Dictionary sets (YomiraDocumentSets.cpp).
    std::unique_ptr<QMenu> fSetMenu;
    // The set controls' actions, once at set-up.
    void connectSetControls();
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
    // What an index build asks of the dictionaries page and the set controls (the window's
    // own unless others were handed in), and what the table's menu asks of the window.
    friend class DictionariesPageHooks;
    DictionariesPageHooks mPageHooks { *this };
    IndexingHooks& mIndexingHooks;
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
    // The word page's scope selector, which applies the window's sets.
    MainWindowScopeSets mScopeSetsPart { *this };
    SearchScopeSelector mScopeSelector { mDictionaries, mWordPage, mScopeSetsPart };
    DictViewerPage& mViewerPage;

    // The toolbar of pages replaces the tab bar unless "common:useTabView " is 0; the viewer and
    // the user dictionary then search with its field.
    void installPagesToolbar();
    // The toolbar shown, or hidden with the tab bar in its place.
    void showToolbar(bool shown);
    QPointer<PagesToolbar> mPagesToolbar;
    // The first bytes of the file last previewed in the install panel.
    QByteArray mPreviewSample;

    // The page to open: "common:startPage" 0 or 1 (or below), else the page saved at close.
    int startPage() const;
    // The page showing, which the window asks first about its title, menus, saving, printing
    // and dropped text.
    MainWindowPage& currentPage() const;
};
