/*
 * Builds the main window with one tab for each page and passes what the window is asked for on to
 * a page. createWindow makes the tabs and the pages' controls; windowDidLoad relies on those
 * controls, so it has to come after, and restores state and picks the start page. Saving, printing
 * and the title go through currentPage, so their outcome depends on the selected tab, while kanji,
 * word and user dictionary requests go to a fixed page whichever tab shows. close stores the page
 * and the state that the next window starts from.
 */
#include "mainwindow/YomiraDocument.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QWebEngineView>

#include "browser/SearchField.h"
#include "dictset/DictCenter.h"
#include "dictset/DictOwner.h"
#include "dictset/DictSetInUse.h"
#include "dictset/KanjiDictOfSet.h"
#include "documents/DocumentWindow.h"
#include "documents/MyTextView.h"
#include "handwriting/gui/HandWriter.h"
#include "japanese/EncodingConversion.h"
#include "japanese/ScriptClasses.h"
#include "mainwindow/ClipboardLookUp.h"
#include "mainwindow/MainWindowPages.h"
#include "mainwindow/WordSearch.h"
#include "study/jlpt/CJLPTList.h"
#include "util/containers/KeyedStrings.h"
#include "util/process/Defaults.h"
#include "util/process/LogFile.h"
#include "util/text/YomiraText.h"
#include "widgets/TabDrop.h"
#include "widgets/tabs/TabBarView.h"
#include "widgets/tabs/TabViewItem.h"

Q_LOGGING_CATEGORY(lcMainWindow, "yomira.mainwindow")

namespace {

// The first key holds the preference for where to start, the second the page that showed when the
// window was last closed. startPage reads both; close writes the second.
const QString kStartPageKey = QStringLiteral("common:startPage");
const QString kLastPageKey = QStringLiteral("common:lastPage");

// The engine's own Japanese encoding, which the reading look-up takes.
constexpr CFStringEncoding kShiftJIS = Encoding::ShiftJISX0213;
// A word for the look-up: at most 255 bytes.
constexpr int kLongestSoundKey = 255;

} // namespace

// With no collaborators given, the window works on the dictionary set in use, the shared JLPT list
// and its own dictionaries page for the indexing hooks.
YomiraDocument::YomiraDocument()
    : YomiraDocument(Collaborators {})
{
}

// The pages are built with references to the dictionaries and the web pane, and the typed page
// references are then taken out of mPages. C++ initialises members in the order the class declares
// them, so that order has to stay in step with this list. Each dynamic_cast to a reference throws
// std::bad_cast if the page at an index is of another type, so a page put in the wrong place shows
// as soon as the window is constructed.
YomiraDocument::YomiraDocument(Collaborators with)
    : Document(QStringLiteral("YomiraType"))
    , mWebPage(*this)
    , mDictionaries(with.dictionaries ? *with.dictionaries : DictSetInUse::current()->center())
    , mPages(makeMainWindowPages(std::make_unique<KanjiPage>(*this, mDictionaries, with.kanjiDict),
          std::make_unique<WordSearchPage>(*this, mDictionaries),
          std::make_unique<TextEditorPage>(*this), std::make_unique<UserDictionaryPage>(*this),
          std::make_unique<WordListPage>(with.studyList ? *with.studyList : sharedJLPTList(),
              mWebPage, mDictionaries, std::move(with.wordList)),
          std::make_unique<WebBrowserPage>(*this, mWebPage),
          std::make_unique<DictionariesPage>(
              *this, mDictionaries, mDictSets, mInstallPanel, mWebPage),
          std::make_unique<DictViewerPage>(*this, mDictionaries)))
    , mWordListPage(dynamic_cast<WordListPage&>(*mPages[kWordListPage]))
    , mKanjiPage(dynamic_cast<KanjiPage&>(*mPages[kKanjiPage]))
    , mWordPage(dynamic_cast<WordSearchPage&>(*mPages[kWordPage]))
    , mTextEditorPage(dynamic_cast<TextEditorPage&>(*mPages[kTextPage]))
    , mUserDictPage(dynamic_cast<UserDictionaryPage&>(*mPages[kUserDictPage]))
    , mWebBrowserPage(dynamic_cast<WebBrowserPage&>(*mPages[kWebPage]))
    , mDictionariesPage(dynamic_cast<DictionariesPage&>(*mPages[kDictionariesPage]))
    , mIndexingHooks(with.indexing ? *with.indexing : mDictionariesPage)
    , mViewerPage(dynamic_cast<DictViewerPage&>(*mPages[kViewerPage]))
{
    addPart(mBrowserPart);
    addPart(mCommandsPart);
    addPart(mKeysPart);
    connect(&mWebPage, &BrowserPane::titleChanged, this, &YomiraDocument::updateTitle);
    // A page that came with another status than 200 is shown, with the sound.
    connect(&mWebPage, &BrowserPane::errorStatusPageShown, this, [] { QApplication::beep(); });
    // The web view is made late, when its page is first shown or something else needs it, so the
    // tab can only be told to follow its loading from here. Without tabs there is nothing to tell.
    connect(&mWebPage, &BrowserPane::webViewCreated, this, [this](QWebEngineView& view) {
        if (fTabView)
            fTabView->itemAtIndex(kWebPage)->followLoadingOf(&view);
    });
    connect(&mInstallPanel, &DictInstallPanel::audioArchiveChosen, this,
        [this](const QString& path) { mWordListPage.installAudioArchive(path); });
}

YomiraDocument::~YomiraDocument()
{
    // windowDidLoad attached these views to this document; they are detached so that a view still
    // alive does not refer to a destroyed one. The article view is null when its page was never
    // set up.
    for (MyTextView* view : { mWordPage.articleView(), mKanjiPage.kanjiInfoView() }) {
        if (view)
            view->attachDocument(nullptr);
    }
}

// --- Window and pages ---

std::unique_ptr<DocumentWindow> YomiraDocument::createWindow()
{
    // In page order; the identifiers and labels are the toolbar's.
    static constexpr void (YomiraDocument::*kSetUps[kPageCount])(QWidget&) = {
        &YomiraDocument::setUpKanjiPage,
        &YomiraDocument::setUpWordPage,
        &YomiraDocument::setUpTextPage,
        &YomiraDocument::setUpUserDictPage,
        &YomiraDocument::setUpWordListPage,
        &YomiraDocument::setUpWebPage,
        &YomiraDocument::setUpDictionariesPage,
        &YomiraDocument::setUpViewerPage,
    };
    // The window is the tab view's parent and so owns it; fTabView only refers to it.
    auto window = std::make_unique<YomiraWindow>();
    fTabView = new TabView(window.get());
    fTabView->setObjectName(QStringLiteral("pages"));
    // One index picks the set-up function, the identifier, the label and the tab's position. The
    // four must agree, since the page constants are used later as tab indexes.
    for (int index = 0; index < kPageCount; ++index) {
        auto* page = new QWidget(fTabView);
        page->setObjectName(PagesToolbar::tabIdentifierForIndex(index));
        // Not (this->*kSetUps[index])(...): GCC's bounds sanitizer misreads that call on a class
        // with several bases and stops sanitizer runs.
        std::invoke(kSetUps[index], this, *page);
        fTabView->addItem(PagesToolbar::tabLabelForIndex(index), page);
    }
    // Text dropped on these pages' tabs is searched there.
    for (const int page : { kKanjiPage, kWordPage, kWebPage })
        fTabView->itemAtIndex(page)->setAcceptDrag(TabDrop::kAcceptsText | TabDrop::kSelectsOnDrag);
    // Pages are addressed by their index: they are neither closed nor moved.
    fTabView->tabBarView().setHasCloseButton(false);
    fTabView->tabBarView().setTabsMovable(false);
    fTabView->tabBarView().setContextMenuTags({ 4221, 4230 });
    window->setCentralWidget(fTabView);
    mWebPage.makeStatusLine(*window);
    // Some lines are long (a file the set does not read is named with the naming rule): they
    // wrap within the window instead of running past its edge.
    mWebPage.statusField()->setWordWrap(true);
    // The word page makes its info line during set-up, so this has to come after the loop above;
    // before it, infoField would give null.
    mWebPage.setInfoField(mWordPage.infoField());
    mWebPage.makeDrawer(*window);
    window->resize(1024, 720);
    // Connected once all tabs are in place, so a selection made while they were being added does
    // not reach the handler. The web view is ensured before pageSelected, so the web page has its
    // view by the time it hears that it is selected.
    connect(fTabView, &TabView::didSelectTabViewItem, this, [this](int index) {
        // The web engine starts when its page is first shown, not with the window.
        if (index == kWebPage)
            mWebPage.ensureWebView();
        pageSelected(index);
        updateTitle();
        memoryStatus();
    });
    // Text dropped on a page's tab is searched as that page decides.
    connect(&TabDropNotifier::instance(), &TabDropNotifier::textDroppedOnTabView, this,
        [this](TabView* tabs, const QString& text) {
            // The notifier is shared and reports drops on other tab views too; those are ignored
            // here.
            if (tabs == fTabView)
                handleDroppedText({ { QStringLiteral("NSStringPboardType"), text } });
        });
    return window;
}

void YomiraDocument::setUpKanjiPage(QWidget& page)
{
    mKanjiPage.setUp(page);
}

void YomiraDocument::doKanjiSearch(const QString& text)
{
    mKanjiPage.doKanjiSearch(text);
}

// The span does not own its numbers: the caller's storage has to stay in place during the call.
void YomiraDocument::initKanjiListNoSorting(std::span<const int32_t> kanji)
{
    mKanjiPage.initKanjiListNoSorting(kanji);
}

void YomiraDocument::displayMenuActions(int tag)
{
    mKanjiPage.displayMenuActions(tag);
}

void YomiraDocument::refreshKanjiList()
{
    mKanjiPage.refreshKanjiList();
}

void YomiraDocument::refreshView()
{
    mKanjiPage.refreshView();
}

void YomiraDocument::setUpWordPage(QWidget& page)
{
    // The word page calls this back in the middle of its own set-up, so the scope row lands
    // between the search row and the info line. The set box is fetched after the row is added and
    // is dereferenced at once, so it must exist by then.
    mWordPage.setUp(page, [this](QWidget& widget, QBoxLayout& column) {
        mScopeSelector.addSearchScopeRow(widget, column);
        fDictSetCombo = mScopeSelector.dictSetCombo();
        mDictSets.attachSetBox(*fDictSetCombo);
    });
    // Read after setUp, which is what creates the field.
    fSearchFieldOutlet = mWordPage.searchField();
}

void YomiraDocument::setUpTextPage(QWidget& page)
{
    mTextEditorPage.setUp(page);
}

void YomiraDocument::setUpUserDictPage(QWidget& page)
{
    mUserDictPage.setUp(page);
}

void YomiraDocument::reloadUserDict(const QObject* sender)
{
    mUserDictPage.reloadUserDict(sender);
}

void YomiraDocument::setUpWordListPage(QWidget& page)
{
    // The word list page gets a function instead of the field itself, so the outlet is read at the
    // time of use.
    mWordListPage.setUp(page, [this]() -> QWidget* { return fSearchFieldOutlet.data(); });
}

void YomiraDocument::setUpWebPage(QWidget& page)
{
    mWebBrowserPage.setUp(page);
}

void YomiraDocument::setUpDictionariesPage(QWidget& page)
{
    mDictionariesPage.setUp(page);
}

void YomiraDocument::setUpViewerPage(QWidget& page)
{
    mViewerPage.setUp(page);
}

void YomiraDocument::windowDidLoad()
{
    // No File menu of its own: the application's asks the page showing what Save, Print and
    // Get Info act on, where a window's own would stand in for it.
    mWebPage.windowDidLoad();
    setUpBeforeStartPage();
    // Loads the recording for text already in the field; with an empty field the speaker is
    // hidden.
    mWordPage.setCanPronounce(mWordPage.searchField()->text());
    mWordPage.articleView()->attachDocument(this);
    mKanjiPage.kanjiInfoView()->attachDocument(this);
    mWebPage.drawerText()->attachDocument(this);
    const int start = startPage();
    setPage(start);
    setUpAfterStartPage();
    installPagesToolbar();
    window()->setFrameAutosaveName(kWindowAutosaveName);
    mWebPage.restoreTextZoom();
    // page() is asked rather than start, because setPage brings the number within the tabs and the
    // two can differ.
    if (page() == kWebPage)
        mWebPage.loadStartPage();
    // A read that was waiting for the window takes precedence over the start page chosen above.
    if (mWebPage.loadPendingRead())
        setPage(kWebPage);
    updateSearchFieldMenus(*this);
    // The focus is set after the last page switch here, so that no later switch in this method can
    // take it away.
    mWordPage.searchField()->setFocus();
    updateTitle();
}

int YomiraDocument::startPage() const
{
    // The stored page is brought within the tabs: with eight tabs a stored 12 becomes 7. The range
    // needs at least one tab, so createWindow must have run.
    const int64_t saved = std::clamp<int64_t>(
        defaultsIntegerForKey(kLastPageKey), 0, fTabView->numberOfItems() - 1);
    const int64_t start = defaultsIntegerForKey(kStartPageKey);
    // 0 and 1 name the start page directly; a larger value means the page shown last. A setting of
    // 1 gives page 1, while a setting of 2 with 5 stored gives page 5. A negative value is
    // returned as it is and becomes 0 in setPage.
    return static_cast<int>(start <= 1 ? start : saved);
}

int YomiraDocument::page() const
{
    // Before the window is made this answers 0, so currentPage then gives the first page.
    return fTabView ? fTabView->selectedIndex() : 0;
}

void YomiraDocument::setPage(int page)
{
    if (!fTabView)
        return;
    const int clamped = std::clamp(page, 0, fTabView->numberOfItems() - 1);
    fTabView->selectItemAtIndex(clamped);
    // The toolbar is given the clamped index, so it marks the page really selected and not the
    // number asked for.
    selectToolBarItem(clamped);
    memoryStatus();
}

void YomiraDocument::pageSelected(int index)
{
    // Pages are told in index order, not the old one first: going from page 5 to page 1, page 1
    // hears that it is selected before page 5 hears that it is not. A page's selectionChanged must
    // not count on the others having been told.
    for (int other = 0; other < kPageCount; ++other)
        mPages[static_cast<size_t>(other)]->selectionChanged(other == index);
    // The info line and the status are emptied, so that messages about the previous page do not
    // stay under the new one.
    clearInfo();
    setStatus(QString());
    selectToolBarItem(index);
}

QWidget* YomiraDocument::pageWidget(int page) const
{
    return fTabView ? fTabView->viewAtIndex(page) : nullptr;
}

MainWindowPage& YomiraDocument::currentPage() const
{
    return *mPages[static_cast<size_t>(std::clamp(page(), 0, kPageCount - 1))];
}

QString YomiraDocument::pageName() const
{
    return currentPage().name();
}

void YomiraDocument::updateTitle()
{
    if (fTabView)
        setDisplayName(pageName());
}

QStringList YomiraDocument::writableTypes() const
{
    return currentPage().writableTypes();
}

std::optional<QByteArray> YomiraDocument::dataOfType(const QString& type) const
{
    return currentPage().dataOfType(type);
}

void YomiraDocument::saveToFile(const QString& path, const QString& type, SaveOperation operation,
    const SaveCompletion& completion)
{
    // Only the text page's file is the window's: what another page saves is a copy, which
    // leaves the window's file, type and edited mark alone.
    const SaveOperation kept = page() == kTextPage ? operation : SaveOperation::SaveTo;
    // Asked before anything is written: a refusal ends the save, and the caller still hears of it
    // through the completion, with false.
    if (!currentPage().agreeOnEncodingToWrite(type)) {
        if (completion)
            completion(*this, false);
        return;
    }
    // The text page's HTML is its text: only a page that writes itself (the web page) is
    // saved by that page.
    const bool written = currentPage().save(
        path, type, [this, path, type, kept, completion](bool saved, const QString& error) {
            // The callback holds copies of the path, type and completion, so it can still run
            // after saveToFile has returned.
            finishSave(path, type, kept, saved, error, completion);
            if (saved)
                updateTitle();
        });
    // A false here means the page does not write itself, not that its save failed; a failure comes
    // through the callback. The document's own save runs only in that case, so the file is not
    // written twice.
    if (!written)
        Document::saveToFile(path, type, kept, completion);
}

bool YomiraDocument::print(bool modal)
{
    return currentPage().print(modal);
}

bool YomiraDocument::readFromURL(const QUrl& url, const QString& type)
{
    return mWebBrowserPage.showAfterRead(mWebPage.readFromURL(url, type));
}

bool YomiraDocument::readFromFile(const QString& path, const QString& type, QString* error)
{
    return mWebBrowserPage.showAfterRead(mWebPage.readFromFile(path, type, error));
}

void YomiraDocument::close()
{
    // Without tabs page() would answer 0 and overwrite the stored last page, so nothing is saved
    // then. The state is read before Document::close, while the pages can still be asked.
    if (fTabView) {
        defaultsSetIntegerForKey(page(), kLastPageKey);
        storeStateForNextWindow();
        userSettings().sync();
    }
    mWebPage.takeOffDuty();
    Document::close();
}

// --- Word-search page ---

void YomiraDocument::stringToUserDict(const QString& line, bool silently)
{
    const QByteArray utf8 = line.toUtf8();
    logPrintf("stringToUserDict: <%s>\n", utf8.constData());
    // A line the page refuses ends here, with no status and no page switch. In the log, such a
    // line has its first entry but no "accepted" one after it.
    if (!mUserDictPage.addLine(line))
        return;
    if (silently)
        mWebPage.setStatus(tr("Line is successfully added to UserDict <%1>").arg(line));
    else
        setPage(kUserDictPage);
    logPrintf("UserDict: new entry is accepted\n");
}

// --- What later pages answer; until then nothing is found ---

ExtTextView* YomiraDocument::wordTextView()
{
    return mWordPage.articleView();
}

void YomiraDocument::loadTempSet(const QString& name)
{
    // A name with no stored set changes nothing. The dictionaries found are moved into the search,
    // and the local is not used again.
    if (auto dicts = mDictSets.dictsOfStoredSet(name))
        mWordPage.wordSearch()->loadTempSet(std::move(*dicts));
}

void YomiraDocument::clipboardDidChanged(const QString& word)
{
    takeCopiedText(*this, word);
}
