// The main window's word-search page: its field, outline and article joined to the dictionary
// set through WordSearch, the speaker, going back, and what the page saves and prints.

#include "mainwindow/WordSearchPage.h"

#include <algorithm>
#include <array>

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QShortcut>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "dictset/DictCenter.h"
#include "dictset/DictOwner.h"
#include "documents/Speech.h"
#include "engine/dict/ZDict.h"
#include "engine/prefs/EngineGlobals.h"
#include "gui/core/Pasteboard.h"
#include "gui/core/ViewHierarchy.h"
#include "japanese/EncodingConversion.h"
#include "japanese/ScriptClasses.h"
#include "mainwindow/ClipboardLookUp.h"
#include "mainwindow/FocusMark.h"
#include "mainwindow/MainWindowPages.h"
#include "mainwindow/PageControls.h"
#include "mainwindow/WordSearch.h"
#include "mainwindow/YomiraDocument.h"
#include "mainwindow/dictionaries/DictListData.h"
#include "util/process/Defaults.h"
#include "util/text/YomiraText.h"
#include "widgets/TableFonts.h"

Q_LOGGING_CATEGORY(lcWordPage, "yomira.mainwindow.wordpage")

namespace {

const QString kLastResultiveDictKey = QStringLiteral("IndexOfLastResultiveDict");
const QString kHeadwordSplitKey = QStringLiteral("splitView:HeadwordSplitView");

// The outline's own light blue behind the dictionaries and headwords.
constexpr QColor kOutlineBackground(231, 237, 246);

// The engine's own Japanese encoding, which the reading look-up takes.
constexpr CFStringEncoding kShiftJIS = Encoding::ShiftJISX0213;
// A word for the look-up: at most 255 bytes.
constexpr int kLongestSoundKey = 255;

// The word-type filter's items, for "search:wordShown" 1 to 9.
constexpr std::array kWordTypes = {
    QT_TRANSLATE_NOOP("Yomira", "All words"),
    QT_TRANSLATE_NOOP("Yomira", "Common words"),
    QT_TRANSLATE_NOOP("Yomira", "Nouns"),
    QT_TRANSLATE_NOOP("Yomira", "Verbs"),
    QT_TRANSLATE_NOOP("Yomira", "Adjectives"),
    QT_TRANSLATE_NOOP("Yomira", "Adverbs"),
    QT_TRANSLATE_NOOP("Yomira", "Kanji only"),
    QT_TRANSLATE_NOOP("Yomira", "Without kanji"),
    QT_TRANSLATE_NOOP("Yomira", "Two kanji"),
};

// The search modes' items, for "search:showCompound" 1 to 6.
constexpr std::array kSearchModes = {
    QT_TRANSLATE_NOOP("Yomira", "Contains"),
    QT_TRANSLATE_NOOP("Yomira", "Begins with"),
    QT_TRANSLATE_NOOP("Yomira", "Ends with"),
    QT_TRANSLATE_NOOP("Yomira", "Whole word"),
    QT_TRANSLATE_NOOP("Yomira", "Whole word in phrases"),
    QT_TRANSLATE_NOOP("Yomira", "Whole text"),
};

// A 1-based setting within the pop-up's items, else 1.
int16_t withinItems(int value, const QComboBox* popUp)
{
    const int items = popUp ? popUp->count() : 0;
    return static_cast<int16_t>(value >= 1 && value <= items ? value : 1);
}

// True when what the speaker plays can be heard; else the info line says why nothing is.
bool audible(QLabel* info)
{
    if (Speaker::shared().hasAudioOutput())
        return true;
    if (info)
        info->setText(yomiraText(QT_TRANSLATE_NOOP("Yomira", "No audio output is available.")));
    return false;
}

} // namespace

WordSearchPage::WordSearchPage(YomiraDocument& window, DictCenter& dictionaries)
    : mWindow(window)
    , mDictionaries(dictionaries)
    , mArticlePane(window)
{
}

WordSearchPage::~WordSearchPage() = default;

QString WordSearchPage::name() const
{
    return yomiraText(QT_TRANSLATE_NOOP("Yomira", "Word Search"));
}

std::optional<bool> WordSearchPage::validateUserInterfaceItem(QAction& item) const
{
    const QString action = item.objectName();
    if (item.data().toInt() == BrowserPane::kBackItemTag)
        return !fSearchField->recentSearches().isEmpty();
    if (action == QLatin1String("getInfo"))
        return offerInformationFile(item, informationFile());
    if (action == QLatin1String("convertStarDict"))
        return offerStarDictExport(item, selectedStarDict());
    return std::nullopt;
}

MainWindowPage::Saving WordSearchPage::saving() const
{
    // The viewer showing in the article's place has nothing to save.
    const MyTextView* article = mArticlePane.textView();
    return { false, article && !article->isHidden() && !article->document()->isEmpty() };
}

std::optional<QByteArray> WordSearchPage::dataOfType(const QString& type) const
{
    return mArticlePane.dataOfType(type);
}

bool WordSearchPage::agreeOnEncodingToWrite(const QString& type)
{
    return mArticlePane.agreeOnEncodingToWrite(type);
}

bool WordSearchPage::print(bool modal)
{
    return mArticlePane.print(modal);
}

std::optional<QString> WordSearchPage::informationFile() const
{
    return DictListData::informationFile(selectedDict());
}

const CDict* WordSearchPage::selectedStarDict() const
{
    const CDict* selected = selectedDict();
    return selected && DictListData::isKind(*selected, DictKind::StarDict) ? selected : nullptr;
}

std::optional<QString> WordSearchPage::starDictShown() const
{
    // The text export names the dictionary by its short name.
    const CDict* dict = selectedStarDict();
    return dict ? std::optional(QString::fromUtf8(dict->GetName())) : std::nullopt;
}

void WordSearchPage::setUp(
    QWidget& page, const std::function<void(QWidget&, QBoxLayout&)>& addScopeRow)
{
    auto* layout = new QVBoxLayout(&page);
    auto* row = new QHBoxLayout;
    fSearchField = new SearchField(&page);
    fSearchField->setObjectName(QStringLiteral("wordSearchField"));
    fSpeaker = new QToolButton(&page);
    fSpeaker->setObjectName(QStringLiteral("speaker"));
    fSpeaker->setIcon(page.style()->standardIcon(QStyle::SP_MediaVolume));
    fSpeaker->setToolTip(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Pronounce")));
    fSpeaker->setAutoRaise(true);
    connect(fSpeaker, &QToolButton::clicked, this, &WordSearchPage::doPronounce);
    auto* back = new QToolButton(&page);
    back->setObjectName(QStringLiteral("goBack"));
    back->setIcon(page.style()->standardIcon(QStyle::SP_ArrowBack));
    back->setToolTip(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Back")));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, &WordSearchPage::goBack);
    row->addWidget(back);
    row->addWidget(fSearchField, 1);
    row->addWidget(fSpeaker);
    // Tab takes the row from its left.
    QWidget::setTabOrder(back, fSearchField);
    QWidget::setTabOrder(fSearchField, fSpeaker);
    addSearchPopUps(page, *row);
    layout->addLayout(row);
    addScopeRow(page, *layout);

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
    markFocus(*fHeadwordView);
    markFocus(*fWordView);
    layout->addWidget(fHeadwordSplit, 1);
    setUpWordSearch();
    setUpDictRowMenu();
    connect(fSearchField, &QLineEdit::textEdited, this, &WordSearchPage::controlTextDidChange);
    // Tab follows the controls in order; F6 goes from the field straight to the results, and
    // from anywhere else on the page back to the field.
    auto* fieldToResults = new QShortcut(QKeySequence(Qt::Key_F6), &page);
    fieldToResults->setContext(Qt::WidgetWithChildrenShortcut);
    connect(fieldToResults, &QShortcut::activated, this, [this] {
        const QWidget* focused = QApplication::focusWidget();
        QWidget* next = isViewOrInside(focused, fSearchField) ? static_cast<QWidget*>(fHeadwordView)
                                                              : fSearchField.data();
        next->setFocus(Qt::ShortcutFocusReason);
    });
}

MainWindowPage::ScrollTarget WordSearchPage::scrollTarget(const QWidget& focused, int key) const
{
    if ((key == Qt::Key_Up || key == Qt::Key_Down)
        && (isViewOrInside(&focused, fSearchField) || isViewOrInside(&focused, fHeadwordView)))
        return {};
    return { fWordView };
}

void WordSearchPage::addSearchPopUps(QWidget& page, QBoxLayout& row)
{
    fWordShown = makePopUp(page, "wordShown", kWordTypes);
    fShowCompound = makePopUp(page, "showCompound", kSearchModes);
    fWordShown->setToolTip(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Words shown")));
    fShowCompound->setToolTip(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Search mode")));
    // The globals are written back with the other preferences when the program ends; the mode
    // at once too, since the command-line search reads it to answer a text as the window does.
    connect(fShowCompound, &QComboBox::activated, this, [](int index) {
        gShowCompound = static_cast<int16_t>(index + 1);
        defaultsSetIntegerForKey(gShowCompound, QStringLiteral("search:showCompound"));
    });
    connect(fWordShown, &QComboBox::activated, this, [this](int index) {
        gWordShown = static_cast<int16_t>(index + 1);
        if (!fSearchField->text().isEmpty())
            doSearch(fSearchField->text());
    });
    row.addWidget(fShowCompound);
    row.addWidget(fWordShown);
    // Tab takes them in the row's order.
    QWidget::setTabOrder(fShowCompound, fWordShown);
}

void WordSearchPage::setUpWordSearch()
{
    mWordSearch = std::make_unique<WordSearch>(mDictionaries, *fHeadwordView, *fWordView, this);
    fHeadwordView->setHeaderHidden(false); // the header names the query
    mWordSearch->setProgress(mWindow.progressBar());
    mWordSearch->setIndexOfLastResultiveDict(fIndexOfLastResultiveDict);
    mWordSearch->setRecents(fSearchField->recentSearches());
    WordSearch& search = *mWordSearch;
    connect(&search, &WordSearch::searchStarted, this, [this](const QString& trimmed) {
        fSpeaker->hide();
        fSearchField->setText(trimmed);
        // The speaker returns for the word now in the field.
        setCanPronounce(QString());
    });
    connect(&search, &WordSearch::infoChanged, this, [this](const QString& info) {
        if (fInfo)
            fInfo->setText(info);
    });
    connect(&search, &WordSearch::busyChanged, this, [this](bool busy) {
        if (QProgressBar* spinner = mWindow.browserPane().spinner())
            spinner->setVisible(busy);
    });
    connect(&search, &WordSearch::pageRequested, &mWindow, &YomiraDocument::setPage);
    connect(&search, &WordSearch::dictViewerHidden, &mWindow,
        [this] { mWindow.dictViewerPage().hideDictViewer(); });
    connect(&search, &WordSearch::wordSearchRequested, this, &WordSearchPage::searchWord);
    connect(&search, &WordSearch::searchFieldFocusRequested, this, [this] {
        fSearchField->setFocus();
        fSearchField->selectAll();
    });
    connect(fSearchField, &SearchField::searchRequested, this, &WordSearchPage::doSearch);
    // The field's menu (made at set-up) lists the recent searches; the word searched last
    // carries the check mark unless it is the newest.
    connect(&search, &WordSearch::recentsChanged, this,
        [this](const QStringList& recents, int wordItem, bool checked) {
            fSearchField->setRecentSearches(recents);
            fSearchField->setCheckedSearch(checked ? recents.value(wordItem) : QString());
        });
    connect(fSearchField, &SearchField::recentSearchesCleared, this, [this] {
        mWordSearch->setRecents({});
        fSearchField->setCheckedSearch({});
    });
    // A dictionary row without results opens the dictionary in the viewer.
    search.setDictViewer(
        [this](CZDict* dict) { return mWindow.dictViewerPage().showDictInViewer(dict); });
}

void WordSearchPage::doSearch(const QString& text)
{
    mSinceTyped.invalidate();
    mWordSearch->doSearch(text);
    // The field puts every search first; the page keeps a word already there in its place.
    fSearchField->setRecentSearches(mWordSearch->recents());
}

CZDict* WordSearchPage::selectedDict() const
{
    const QModelIndexList selected = fHeadwordView->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? nullptr : mWordSearch->model().dict(selected.first());
}

int WordSearchPage::indexOfLastResultiveDict() const
{
    return mWordSearch->indexOfLastResultiveDict();
}

void WordSearchPage::searchWord(const QString& word)
{
    mWordSearch->searchString(word, fWordView);
    fSearchField->setRecentSearches(mWordSearch->recents());
}

void WordSearchPage::searchHeadword(const QString& word)
{
    mWordSearch->searchHeadword(word);
    fSearchField->setRecentSearches(mWordSearch->recents());
}

void WordSearchPage::goBack()
{
    if (mWindow.page() != YomiraDocument::kWordPage) {
        if (QWebEngineView* web = mWindow.browserPane().webEngineView())
            web->back();
        return;
    }
    const QStringList recents = fSearchField->recentSearches();
    if (recents.size() < 2)
        return;
    const qsizetype marked = recents.indexOf(fSearchField->checkedSearch());
    fSearchField->setCheckedSearch({});
    if (marked == recents.size() - 1)
        return;
    searchWord(recents[marked + 1]);
}

void WordSearchPage::controlTextDidChange(const QString& text)
{
    mSinceTyped.start();
    if (!text.isEmpty())
        setCanPronounce(text);
}

bool WordSearchPage::isTypingInSearchField() const
{
    return fSearchField && fSearchField->hasFocus() && mSinceTyped.isValid()
        && mSinceTyped.elapsed() < kTypingPauseMs;
}

void WordSearchPage::sayText(const QString& text)
{
    if (text.isEmpty() || !audible(fInfo))
        return;
    if (mSpeaker.SetEnglishWord(text))
        mSpeaker.Play();
    else if (fWordView)
        fWordView->sayIt(text);
}

void WordSearchPage::doPronounce()
{
    if (!audible(fInfo))
        return;
    if (fWordView && fWordView->textSelection().isEmpty() && mSpeaker.IsLoaded())
        mSpeaker.Play();
    else if (fWordView)
        fWordView->sayIt(fSearchField->text());
}

void WordSearchPage::setCanPronounce(const QString& word)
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
                qCDebug(lcWordPage) << "no recording of" << text;
        }
    } else {
        mSpeaker.SetEnglishWord(text);
    }
    // Shown either way: without a recording the word is spoken by the synthesizer.
    fSpeaker->show();
}

void WordSearchPage::restoreLastResultiveDict()
{
    // Absent, no dictionary had results yet; a number past the list names none.
    if (defaultsObjectForKey(kLastResultiveDictKey).isValid()) {
        fIndexOfLastResultiveDict
            = static_cast<int>(std::max<int64_t>(defaultsIntegerForKey(kLastResultiveDictKey), -1));
        mWordSearch->setIndexOfLastResultiveDict(fIndexOfLastResultiveDict);
    }
}

void WordSearchPage::styleOutline()
{
    // The outline's one column fills its pane; a long headword is cut, never scrolled to.
    fHeadwordView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fHeadwordView->header()->setStretchLastSection(true);
    TableFonts::setDefaultFont(*fHeadwordView);
    QPalette outline = fHeadwordView->palette();
    outline.setColor(QPalette::Base, kOutlineBackground);
    fHeadwordView->setPalette(outline);
    // The division between the outline and the article is the user's.
    const QByteArray split = defaultsObjectForKey(kHeadwordSplitKey).toByteArray();
    if (!split.isEmpty())
        fHeadwordSplit->restoreState(split);
    connect(fHeadwordSplit, &QSplitter::splitterMoved, this,
        [this] { defaultsSetObjectForKey(fHeadwordSplit->saveState(), kHeadwordSplitKey); });
}

void WordSearchPage::initCombos()
{
    if (fSearchField) {
        const ClipboardMonitoring monitoring = clipboardMonitoring();
        if (monitoring != ClipboardMonitoring::Off) {
            if (const std::optional<QString> copied = lookupWordFromPasteboard()) {
                fSearchField->setText(*copied);
                // "Search copied words" looks the word up once the dictionaries are loaded and
                // the window is made, unless the user changed the field meanwhile.
                if (monitoring != ClipboardMonitoring::FillField)
                    mDictionaries.whenLoaded(this, [this, word = *copied] {
                        QMetaObject::invokeMethod(
                            this,
                            [this, word] {
                                if (fSearchField && fSearchField->text() == word)
                                    doSearch(word);
                            },
                            Qt::QueuedConnection);
                    });
            }
        }
        if (fSearchField->text().isEmpty() && !fSearchField->recentSearches().isEmpty())
            fSearchField->setText(fSearchField->recentSearches().first());
    }
    if (fInfo)
        fInfo->clear();
}

void WordSearchPage::setPrefsControls()
{
    gWordShown = withinItems(gWordShown, fWordShown);
    gShowCompound = withinItems(gShowCompound.load(), fShowCompound);
    if (fWordShown)
        fWordShown->setCurrentIndex(gWordShown - 1);
    if (fShowCompound)
        fShowCompound->setCurrentIndex(gShowCompound.load() - 1);
}
