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
#include <QVBoxLayout>
#include <QWebEngineView>

#include "browser/SearchField.h"
#include "dictset/DictCenter.h"
#include "dictset/DictOwner.h"
#include "dictset/DictSetInUse.h"
#include "dictset/KanjiDictOfSet.h"
#include "documents/DocumentWindow.h"
#include "documents/MyTextView.h"
#include "documents/viewer/FileController.h"
#include "handwriting/gui/HandWriter.h"
#include "japanese/EncodingConversion.h"
#include "japanese/ScriptClasses.h"
#include "mainwindow/ClipboardLookUp.h"
#include "mainwindow/MainWindowPages.h"
#include "mainwindow/WordSearch.h"
#include "study/UserDictModel.h"
#include "study/gui/UserDictPanel.h"
#include "study/gui/UserDictView.h"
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

const QString kStartPageKey = QStringLiteral("common:startPage");
const QString kLastPageKey = QStringLiteral("common:lastPage");

// The engine's own Japanese encoding, which the reading look-up takes.
constexpr CFStringEncoding kShiftJIS = Encoding::ShiftJISX0213;
// A word for the look-up: at most 255 bytes.
constexpr int kLongestSoundKey = 255;

} // namespace

MyTextView* YomiraDocument::makeTextView(QWidget& parent, int viewTag, bool readOnly)
{
    auto* view = new MyTextView(&parent);
    view->setViewTag(viewTag);
    view->setReadOnly(readOnly);
    return view;
}

YomiraDocument::YomiraDocument()
    : YomiraDocument(Collaborators {})
{
}

YomiraDocument::YomiraDocument(Collaborators with)
    : Document(QStringLiteral("YomiraType"))
    , mWebPage(*this)
    , mTextPage(*this)
    , mDictionaries(with.dictionaries ? *with.dictionaries : DictSetInUse::current()->center())
    , mPages(makeMainWindowPages(*this,
          std::make_unique<WordListPage>(with.studyList ? *with.studyList : sharedJLPTList(),
              mWebPage, mDictionaries, std::move(with.wordList))))
    , mWordListPage(dynamic_cast<WordListPage&>(*mPages[kWordListPage]))
    , mKanjiDict(with.kanjiDict)
{
    connect(&mWebPage, &BrowserPane::titleChanged, this, &YomiraDocument::updateTitle);
    // A page that came with another status than 200 is shown, with the sound.
    connect(&mWebPage, &BrowserPane::errorStatusPageShown, this, [] { QApplication::beep(); });
    connect(&mWebPage, &BrowserPane::webViewCreated, this, [this](QWebEngineView& view) {
        if (fTabView)
            fTabView->itemAtIndex(kWebPage)->followLoadingOf(&view);
    });
}

YomiraDocument::~YomiraDocument()
{
    for (MyTextView* view : { fWordView.data(), fKanjiInfo.data() }) {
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
    auto window = std::make_unique<YomiraWindow>();
    fTabView = new TabView(window.get());
    fTabView->setObjectName(QStringLiteral("pages"));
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
    mWebPage.setInfoField(fInfo);
    mWebPage.makeDrawer(*window);
    window->resize(1024, 720);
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
            if (tabs == fTabView)
                handleDroppedText({ { QStringLiteral("NSStringPboardType"), text } });
        });
    return window;
}

TKanjiDict* YomiraDocument::kanjiDict() const
{
    return mKanjiDict ? mKanjiDict : kanjiDictOf(mDictionaries);
}

HandWriter* YomiraDocument::handWriter() const
{
    return fHandWriter;
}

QWidget* YomiraDocument::makeHandwritingPad(QWidget& parent)
{
    auto* column = new QWidget(&parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    fHandWriter = new HandWriter(column);
    fHandWriter->setMinimumSize(220, 240);
    auto* candidates = new QLineEdit(column);
    candidates->setObjectName(QStringLiteral("handwritingCandidates"));
    candidates->setReadOnly(true);
    fHandWriter->setResultTextField(candidates);
    layout->addWidget(fHandWriter, 1);
    layout->addWidget(candidates);
    return column;
}

void YomiraDocument::setUpWordPage(QWidget& page)
{
    auto* layout = new QVBoxLayout(&page);
    auto* row = new QHBoxLayout;
    fSearchField = new SearchField(&page);
    fSearchField->setObjectName(QStringLiteral("wordSearchField"));
    fSearchFieldOutlet = fSearchField;
    fSpeaker = new QToolButton(&page);
    fSpeaker->setObjectName(QStringLiteral("speaker"));
    fSpeaker->setIcon(page.style()->standardIcon(QStyle::SP_MediaVolume));
    fSpeaker->setToolTip(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Pronounce")));
    fSpeaker->setAutoRaise(true);
    connect(fSpeaker, &QToolButton::clicked, this, &YomiraDocument::doPronounce);
    auto* back = new QToolButton(&page);
    back->setObjectName(QStringLiteral("goBack"));
    back->setIcon(page.style()->standardIcon(QStyle::SP_ArrowBack));
    back->setToolTip(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Back")));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, &YomiraDocument::goBack);
    row->addWidget(back);
    row->addWidget(fSearchField, 1);
    row->addWidget(fSpeaker);
    addSearchPopUps(page, *row);
    layout->addLayout(row);
    addSearchScopeRow(page, *layout);

    fInfo = new QLabel(&page);
    fInfo->setObjectName(QStringLiteral("info"));
    layout->addWidget(fInfo);

    fHeadwordSplit = new QSplitter(Qt::Horizontal, &page);
    fHeadwordSplit->setObjectName(QStringLiteral("HeadwordSplitView"));
    fHeadwordView = new QTreeView(fHeadwordSplit);
    fHeadwordView->setHeaderHidden(true);
    fWordView = makeTextView(*fHeadwordSplit, 0, true);
    mArticlePane.setTextView(fWordView);
    fHeadwordSplit->addWidget(fHeadwordView);
    fHeadwordSplit->addWidget(fWordView);
    fHeadwordSplit->setStretchFactor(1, 3);
    layout->addWidget(fHeadwordSplit, 1);
    setUpWordSearch();
    setUpDictRowMenu();
}

void YomiraDocument::setUpTextPage(QWidget& page)
{
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    fTextView = makeTextView(page, 1, false);
    layout->addWidget(fTextView);
    mTextPage.setTextView(fTextView);
}

void YomiraDocument::setUpUserDictPage(QWidget& page)
{
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    fUserDictPanel = new UserDictPanel(*UserDictModel::sharedInstance(), &page);
    layout->addWidget(fUserDictPanel);
}

void YomiraDocument::reloadUserDict(const QObject* sender)
{
    if (fUserDictPanel)
        fUserDictPanel->view().reloadUserDict(sender);
}

void YomiraDocument::setUpWordListPage(QWidget& page)
{
    mWordListPage.setUp(page, [this]() -> QWidget* { return fSearchFieldOutlet.data(); });
}

void YomiraDocument::setUpWebPage(QWidget& page)
{
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mWebPage.makePane(&page));
}

void YomiraDocument::setUpViewerPage(QWidget& page)
{
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    fDictViewer = new FileController(&mDictionaries, &page);
    layout->addWidget(fDictViewer);
}

FileController* YomiraDocument::dictViewer() const
{
    return qobject_cast<FileController*>(fDictViewer.data());
}

void YomiraDocument::windowDidLoad()
{
    window()->addFileMenu();
    mWebPage.windowDidLoad();
    setUpBeforeStartPage();
    setCanPronounce(fSearchField->text());
    fWordView->attachDocument(this);
    fKanjiInfo->attachDocument(this);
    mWebPage.drawerText()->attachDocument(this);
    const int start = startPage();
    setPage(start);
    setUpAfterStartPage();
    installPagesToolbar();
    window()->setFrameAutosaveName(kWindowAutosaveName);
    mWebPage.restoreTextZoom();
    if (page() == kWebPage)
        mWebPage.loadStartPage();
    if (mWebPage.loadPendingRead())
        setPage(kWebPage);
    updateSearchFieldMenus();
    fSearchField->setFocus();
    updateTitle();
}

int YomiraDocument::startPage() const
{
    const int64_t saved = std::clamp<int64_t>(
        defaultsIntegerForKey(kLastPageKey), 0, fTabView->numberOfItems() - 1);
    const int64_t start = defaultsIntegerForKey(kStartPageKey);
    return static_cast<int>(start <= 1 ? start : saved);
}

int YomiraDocument::page() const
{
    return fTabView ? fTabView->selectedIndex() : 0;
}

void YomiraDocument::setPage(int page)
{
    if (!fTabView)
        return;
    const int clamped = std::clamp(page, 0, fTabView->numberOfItems() - 1);
    fTabView->selectItemAtIndex(clamped);
    selectToolBarItem(clamped);
    memoryStatus();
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
    // The text page's HTML is its text: only a page that writes itself (the web page) is
    // saved by that page.
    const bool written = currentPage().save(
        path, type, [this, path, type, kept, completion](bool saved, const QString& error) {
            finishSave(path, type, kept, saved, error, completion);
            if (saved)
                updateTitle();
        });
    if (!written)
        Document::saveToFile(path, type, kept, completion);
}

bool YomiraDocument::print(bool modal)
{
    return currentPage().print(modal);
}

void YomiraDocument::openLocation()
{
    setPage(kWebPage);
    mWebPage.openLocation();
}

bool YomiraDocument::readFromURL(const QUrl& url, const QString& type)
{
    return showWebPageAfterRead(mWebPage.readFromURL(url, type));
}

bool YomiraDocument::readFromFile(const QString& path, const QString& type, QString* error)
{
    return showWebPageAfterRead(mWebPage.readFromFile(path, type, error));
}

bool YomiraDocument::showWebPageAfterRead(bool read)
{
    // Before the window the read waits for it, which shows the web page then.
    if (read && !mWebPage.pendingRead())
        setPage(kWebPage);
    return read;
}

void YomiraDocument::loadURL(const QUrl& url)
{
    mWebPage.loadURL(url);
    setPage(kWebPage);
}

QWidget* YomiraDocument::openUrl(const QUrl& url)
{
    loadURL(url);
    return mWebPage.webEngineView();
}

void YomiraDocument::openUrlString(const QString& address)
{
    mWebPage.openUrlString(address);
}

bool YomiraDocument::reloadUrlIfExists(const QUrl& url)
{
    return mWebPage.reloadUrlIfExists(url);
}

void YomiraDocument::close()
{
    if (fTabView) {
        defaultsSetIntegerForKey(page(), kLastPageKey);
        storeStateForNextWindow();
        userSettings().sync();
    }
    mWebPage.takeOffDuty();
    Document::close();
}

// --- Word-search page ---

void YomiraDocument::showDictViewer()
{
    if (FileController* viewer = dictViewer()) {
        viewer->stopLoading();
        setPage(kViewerPage);
    }
}

void YomiraDocument::hideDictViewer()
{
    if (fWordView)
        fWordView->show();
    mWebPage.setStatus(QString());
}

void YomiraDocument::setCanPronounce(const QString& word)
{
    const QString text = word.isEmpty() && fSearchField ? fSearchField->text() : word;
    if (text.isEmpty()) {
        fSpeaker->hide();
        return;
    }
    if (scriptOfCFString(text) == 1) {
        char bytes[kLongestSoundKey + 1] = {};
        int64_t converted = 0;
        const int64_t length = fromUnicode(text, bytes, sizeof bytes, kShiftJIS, &converted);
        // A word that does not fit leaves the button as it was.
        if (length <= 0 || length > kLongestSoundKey || converted < text.size())
            return;
        std::string kanji;
        std::string reading;
        if (mDictionaries.owner().KanaLookup(
                std::string(bytes, static_cast<size_t>(length)), kanji, reading)) {
            const std::optional<QString> first = createCFStringFromBytes(
                kanji.data(), static_cast<int64_t>(kanji.size()), kShiftJIS);
            const bool found = mSpeaker.SetWord(text, first && *first != text ? *first : QString())
                || mSpeaker.SetWordFile(kanji.c_str()) || mSpeaker.SetWordFile(reading.c_str());
            if (!found)
                qCDebug(lcMainWindow) << "no recording of" << text;
        }
    } else {
        mSpeaker.SetEnglishWord(text);
    }
    // Shown either way: without a recording the word is spoken by the synthesizer.
    fSpeaker->show();
}

void YomiraDocument::stringToUserDict(const QString& line, bool silently)
{
    const QByteArray utf8 = line.toUtf8();
    logPrintf("stringToUserDict: <%s>\n", utf8.constData());
    if (!fUserDictPanel || !fUserDictPanel->view().addString(line))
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
    return fWordView;
}

void YomiraDocument::clipboardDidChanged(const QString& word)
{
    takeCopiedText(*this, word);
}
