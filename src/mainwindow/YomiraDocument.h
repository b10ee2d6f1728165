#pragma once

// The document of the main dictionary window. Its window shows eight pages in one tab view: 0
// kanji, 1 word search, 2 text editor, 3 user dictionary, 4 JLPT and word lists, 5 web, 6
// dictionaries, 7 dictionary viewer. The web page is a browser pane and the text page a text pane,
// parts the document holds. The window's title is the selected page's name. Every other part of the
// program reaches it through the document controller (yomira, performForEachYomira) as a
// MainWindowDocument. Each page is set up by a function of its own, which later views extend. Main
// thread only.
//
//   DocumentController::shared().openNewYomira();
//   if (auto* main = dynamic_cast<YomiraDocument*>(DocumentController::shared().yomira()))
//       main->setPage(YomiraDocument::kWordPage);   // titled "Word Search"

#include <cstdint>
#include <span>
#include <vector>

#include <QPointer>
#include <QSplitter>
#include <QTreeView>

#include "browser/BrowserHost.h"
#include "browser/BrowserPane.h"
#include "documents/Document.h"
#include "documents/DocumentInterfaces.h"
#include "documents/MainWindowDocument.h"
#include "documents/TextPane.h"
#include "gui/core/WordSound.h"
#include "mainwindow/IndexingProgress.h"
#include "mainwindow/MainWindowPage.h"
#include "widgets/tabs/TabView.h"

class DictCenter;
class FileController;

class HandWriter;
class UserDictPanel;

class WordSearch;

class YomiraDocument : public Document,
                       public MainWindowDocument,
                       public BrowserDocument,
                       public BrowserHost {
    Q_OBJECT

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

    YomiraDocument();
    ~YomiraDocument() override;

    // The text page's text, which it reads, saves and prints.
    MyTextView* textView() const { return mTextPage.textView(); }
    // The web page's browser.
    BrowserPane& browserPane() override { return mWebPage; }
    const BrowserPane& browserPane() const { return mWebPage; }

    // --- Pages ---
    int page() const override;
    // Clamped to the pages there are: -3 selects 0, 12 the last.
    void setPage(int page) override;
    // The web page first, then its URL field.
    void openLocation() override;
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
    // The tab view's tabs stand in for the toolbar of pages: nothing to select yet.
    void selectToolBarItem(int page);
    // A hook called after each page change.
    void memoryStatus() { }

    // --- Word-search page ---
    // Brings the dictionary viewer (the viewer page's) to the front with its loading stopped;
    // the caller then gives it the dictionary (dictViewer()->setDict).
    void showDictViewer();
    void hideDictViewer();
    FileController* dictViewer() const;
    // Loads the word's recording and shows the speaker; an empty word takes the search
    // field's text, and with none the speaker hides.
    void setCanPronounce(const QString& word);
    SearchField* searchField() const { return fSearchField; }
    QTreeView* headwordView() const { return fHeadwordView; }
    MyTextView* kanjiInfoView() const { return fKanjiInfo; }
    MyTextView* radicalInfoView() const { return fRadicalInfo; }
    HandWriter* handWriter() const;
    QToolButton* speakerButton() const { return fSpeaker; }
    const CSound& speakerSound() const { return mSpeaker; }

    // The word page's search action (YomiraDocumentSearch.cpp): a word with a class digit shows
    // its conjugation, any other text is looked up.
    void doSearch(const QString& text);
    // The dictionary of that short name in the viewer, its loading stopped first; nothing for
    // a name that names no dictionary, and only the stop for one without its index.
    void showInViewer(const QString& shortName);
    WordSearch* wordSearch() const { return mWordSearch.get(); }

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
    void changeKanjiFont() override { }
    void changeKanjiBack() override { }
    void refreshKanjiList() override { }
    void refreshView() override { }
    void initSearchInControl() override { }
    // Until the kanji page's list lands, the numbers handed to it are only recorded.
    void initKanjiListNoSorting(std::span<const int32_t> kanji) override
    {
        fKanjiList.assign(kanji.begin(), kanji.end());
    }
    const std::vector<int32_t>& kanjiList() const { return fKanjiList; }
    void updateHandwriter() override { }

    // The user-dictionary table reloads, unless the sender (a QObject*) is that table.
    void reloadUserDict(const QObject* sender) override;

    // --- Clipboard monitoring (ClipboardLookUp.cpp) ---
    // Every search field takes copied words.
    bool monitorOn(const SearchField* /*field*/) const { return true; }
    // Whether the word-search field takes copies: when the first item of its search menu is
    // titled "search:monitorClipboard", that item's check mark; else whenever the mode is not 0.
    bool wordFieldMonitored() const;
    // The item's check mark switches, and the first item of the word-search field's menu (an
    // item with a tag, QAction::data, not 0) or the kanji search field's (tag 0) takes the same
    // state, enabled. The check marks are not saved.
    void setMonitoring(QAction& item);
    void setMonitorForText(QAction& item);
    void setMonitorForKanji(QAction& item);
    // The field's menu becomes "Recents" (the recent searches), a separator and "Clear"; its
    // font 12 points, its text left-aligned. Null does nothing.
    void updateSearchFieldMenu(SearchField* field);
    // The word-search, kanji and toolbar search fields' menus (set-up).
    void updateSearchFieldMenus();
    // The kanji page's search field; null until that page has one.
    SearchField* kanjiSearchField() const { return fKanjiSearchField; }

    // --- Indexing progress (IndexingProgress.cpp): the status bar's bar and status line ---
    void startProgress(const QString& status) override;
    void updateProgress(int percent) override;
    void setStatus(const QString& status) override;
    void finishProgress() override;
    void updateDictList() override;
    void clearInfo() override;
    void selectDict(int row) override;
    IndexingHooks& indexingHooks() { return mIndexingHooks; }

    // The page showing answers first (MainWindowPages.h): the browser's menu items, printing
    // and saving act while the web page shows, on the other pages the text editor's.
    std::optional<bool> validateUserInterfaceItem(QAction* item) override;
    QStringList writableTypes() const override;
    std::optional<QByteArray> dataOfType(const QString& type) const override;
    // The web page is written by the browser; any other page saves the text page's text.
    void saveToFile(const QString& path, const QString& type, SaveOperation operation,
        const SaveCompletion& completion = {}) override;
    bool print(bool modal) override;
    // The web page shows whatever loads.
    void loadURL(const QUrl& url);

    // --- BrowserDocument ---
    QWidget* openUrl(const QUrl& url) override;
    void openUrlString(const QString& address) override;
    bool reloadUrlIfExists(const QUrl& url) override;
    // Stores the page and the kanji shown for the next window, then closes.
    void close() override;

protected:
    std::unique_ptr<DocumentWindow> createWindow() override;
    void windowDidLoad() override;
    void updateTitle();

    // One function per page; each fills the page's widget.
    void setUpKanjiPage(QWidget& page);
    // The handwriting pad with its candidates field below it.
    QWidget* makeHandwritingPad(QWidget& parent);
    void setUpWordPage(QWidget& page);
    void setUpTextPage(QWidget& page);
    void setUpUserDictPage(QWidget& page);
    void setUpWordListPage(QWidget& page);
    void setUpWebPage(QWidget& page);
    void setUpDictionariesPage(QWidget& page);
    void setUpViewerPage(QWidget& page);
    // The word page's search road over its outline and article.
    void setUpWordSearch();

    QPointer<TabView> fTabView;
    QPointer<SearchField> fSearchField;
    // The word page's info line, which the look-up drawer shares.
    QPointer<QLabel> fInfo;
    QPointer<UserDictPanel> fUserDictPanel;
    // The search field the viewers search; the word-search field until the toolbar lands.
    QPointer<SearchField> fSearchFieldOutlet;
    QPointer<QSplitter> fHeadwordSplit;
    QPointer<QTreeView> fHeadwordView;
    QPointer<MyTextView> fWordView;
    QPointer<QToolButton> fSpeaker;
    QPointer<MyTextView> fTextView;
    QPointer<MyTextView> fKanjiInfo;
    QPointer<MyTextView> fRadicalInfo;
    QPointer<HandWriter> fHandWriter;
    QPointer<QWidget> fDictViewer;
    int fSelKanjiNum = -1;
    int fIndexOfLastResultiveDict = -1;
    int fSelRadNum = -1;
    bool fFilterOn = false;
    bool fTempSetLoaded = false;
    CSound mSpeaker;
    CSound mJLPTPlayer;
    QString fFoundString;
    std::vector<int32_t> fKanjiList;
    std::unique_ptr<WordSearch> mWordSearch;
    // Indexing progress: the pages that come later act through these.
    IndexingHooks mIndexingHooks;
    // Clipboard monitoring: the kanji page's search field, which copies also fill.
    QPointer<SearchField> fKanjiSearchField;

private:
    BrowserPane mWebPage;
    TextPane mTextPage;
    // In tab order; made after the panes, which the web page uses.
    std::vector<std::unique_ptr<MainWindowPage>> mPages;
    // The dictionary set handed to the window when it was made; its pages search and show it.
    DictCenter& mDictionaries;

    // The page to open: "common:startPage" 0 or 1 (or below), else the page saved at close.
    int startPage() const;
    // The web page shown after a read that loaded; the read's answer.
    bool showWebPageAfterRead(bool read);
    // An indexed dictionary shown in the viewer: true when it was.
    bool showDictInViewer(CZDict* dict);
    // The page showing, which the window asks first about its title, menus, saving, printing
    // and dropped text.
    MainWindowPage& currentPage() const;
};
